#include "gui/key_order.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

namespace vm::gui {

void KeyOrder::watch(QWindow* window) {
  if (window == window_) return;
  if (window_) window_->removeEventFilter(this);
  window_ = window;
  if (window_) window_->installEventFilter(this);
}

bool KeyOrder::eventFilter(QObject* watched, QEvent* e) {
  if (watched != window_ || e == passing_) return false;
  if (e->type() == QEvent::WindowBlocked && busy_) {
    blocked_ = true;
    return false;
  }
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
  blocked_ = false;
  passing_ = e;
  QCoreApplication::instance()->notify(window_, e);
  passing_ = nullptr;
  busy_ = false;
  if (blocked_ && e->type() == QEvent::KeyPress) {
    // The keys typed behind it go with it; the releases of keys still held pass, so that no key
    // stays down for the widgets.
    std::erase_if(waiting_, [](const std::unique_ptr<QEvent>& w) { return w->type() == QEvent::KeyPress; });
  }
  blocked_ = false;
}

}  // namespace vm::gui
