#pragma once
// A small multicast event: the form models raise the events the program handles (Click,
// Change, Validate, RowColChange, ...) through it, and the gui binder subscribes to the
// property notifications through it too. Arguments the handler may change (Cancel, KeyAscii,
// KeyCode, Response) are passed as references, so that what the handler sets reaches the
// control that raised the event.
#include <functional>
#include <utility>
#include <vector>

namespace vm::forms {

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  // Handlers run in the order they were connected. Returns an id for disconnect().
  int connect(Handler h) {
    handlers_.push_back({++lastId_, std::move(h)});
    return lastId_;
  }
  void disconnect(int id) {
    std::erase_if(handlers_, [id](const Slot& s) { return s.id == id; });
  }
  bool connected() const { return !handlers_.empty(); }

  // Runs every handler. Handlers connected or disconnected while the event runs take effect
  // from the next raise; a handler may raise the same event again (nested, as VB does).
  void raise(Args... args) const {
    const std::vector<Slot> snapshot = handlers_;
    for (const Slot& s : snapshot) s.fn(args...);
  }
  void operator()(Args... args) const { raise(args...); }

 private:
  struct Slot {
    int id;
    Handler fn;
  };
  std::vector<Slot> handlers_;
  int lastId_ = 0;
};

}  // namespace vm::forms
