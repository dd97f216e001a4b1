#include "gui/error_barrier.h"

#include "platform/runtime_error.h"

namespace vm::gui {

QString ErrorBarrierText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const RuntimeError& e) {
    return QStringLiteral("Run-time error '%1':\r\n\r\n%2").arg(e.number()).arg(e.message());
  } catch (const std::exception& e) {
    return QStringLiteral("Velmora met an internal error and did not finish the last action:\r\n\r\n%1")
        .arg(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    return QStringLiteral("Velmora met an internal error and did not finish the last action.");
  }
}

void ErrorBarrier::run(const std::function<void()>& call) noexcept {
  ++depth_;
  runGuarded(call);
  if (depth_ == 1 && afterOutermost_) runGuarded(afterOutermost_);
  --depth_;
}

void ErrorBarrier::runGuarded(const std::function<void()>& call) noexcept {
  std::exception_ptr error;
  try {
    call();
    return;
  } catch (...) {
    error = std::current_exception();
  }
  // Shown after the handler's frames are gone; a failure to show it must not end the program.
  try {
    dialogs_.msgBox(ErrorBarrierText(error), vbOKOnly | vbCritical);
  } catch (...) {
    // The barrier's last resort: the box itself failed, and there is nowhere left to report it.
  }
}

}  // namespace vm::gui
