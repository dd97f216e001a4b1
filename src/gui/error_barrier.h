#pragma once
// The one place where errors stop: everything the gui asks of the form models (a click, a key,
// a menu command, a timer, an edit) runs through ErrorBarrier. An error that leaves a handler
// is shown through Dialogs and the program goes on with the next event, instead of ending
// without a word. The program's run-time errors show their number and text; any other error is
// a fault of the program and says so.
#include <QString>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/dialogs.h"

namespace vm::gui {

class ErrorBarrier {
 public:
  explicit ErrorBarrier(Dialogs& dialogs) : dialogs_(dialogs) {}

  // Runs the call; shows an error that leaves it. Never throws. When the call was the outermost
  // one (not one of the event loop a handler opens, a message box's), the hook runs after it.
  void run(const std::function<void()>& call) noexcept;

  // What runs after each outermost call, under the same barrier: the program's comparison of
  // what is shown or armed with what is current (app/stale_things.h).
  void setAfterOutermost(std::function<void()> hook) { afterOutermost_ = std::move(hook); }

  // The call's result, or onError when an error left it (after showing it).
  template <typename F, typename R>
  R call(F&& f, R onError) noexcept {
    R out = onError;
    run([&] { out = std::forward<F>(f)(); });
    return out;
  }

  // A slot for connect() that runs f through the barrier, with the signal's arguments when f
  // takes them (Qt hands a variadic slot every argument of the signal).
  template <typename F>
  auto guard(F f) {
    return [this, f](auto&&... args) {
      run([&] {
        if constexpr (std::is_invocable_v<const F&, decltype(args)...>)
          f(std::forward<decltype(args)>(args)...);
        else
          f();
      });
    };
  }

 private:
  void runGuarded(const std::function<void()>& call) noexcept;

  Dialogs& dialogs_;
  int depth_ = 0;  // calls running, the outermost one included
  std::function<void()> afterOutermost_;
};

// The text shown for an error that reached the barrier.
QString ErrorBarrierText(const std::exception_ptr& error);

}  // namespace vm::gui
