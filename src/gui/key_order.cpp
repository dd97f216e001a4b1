#include "gui/key_order.h"

#include <QCoreApplication>
#include <QEvent>

namespace vm::gui {

void KeyOrder::watch(QWindow* window) {
  if (window == window_) return;
  if (window_) window_->removeEventFilter(this);
  window_ = window;
  if (window_) window_->installEventFilter(this);
}

bool KeyOrder::eventFilter(QObject* watched, QEvent* e) {
  if (watched != window_ || e == passing_) return false;
  if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
  if (busy_) {
    waiting_.emplace_back(e->clone());
    return true;
  }
  deliver(e);
  while (!waiting_.empty() && window_) {
    std::unique_ptr<QEvent> next = std::move(waiting_.front());
    waiting_.pop_front();
    deliver(next.get());
  }
  waiting_.clear();  // the window is gone
  return true;
}

void KeyOrder::deliver(QEvent* e) {
  // The window passes the key to its focus widget as it would have; whether one took it stays
  // on the event, for the window system's own use of an unused key.
  busy_ = true;
  passing_ = e;
  QCoreApplication::instance()->notify(window_, e);
  passing_ = nullptr;
  busy_ = false;
}

}  // namespace vm::gui
