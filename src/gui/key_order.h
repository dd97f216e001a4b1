#pragma once
// The keys of a window in the order they were typed. A handler of a key may let pending events
// run (the program's DoEvents); the keys typed after it would then be handled inside it, before
// it ends: a cell that the first key is opening loses that key, or the characters arrive
// shuffled ("55.5" stored as 5.5). KeyOrder watches the window's platform window, where every
// key of the window system arrives: it hands each key to the window whole, and a key that
// arrives while one is still being handled waits, then follows it to whatever widget has the
// window's focus by then. Keys of other windows (a message box or dialog a handler opened)
// pass at once.
//
// A key whose handling opened a modal window (a message refusing the key, a question) takes the
// keys typed behind it with it: they were typed before the user could see the message, and
// would otherwise land wherever the refusal left the cursor (the next cell, with an editor open
// on them). The window system drops the keys typed while the modal window is up in the same way.
#include <QObject>
#include <QPointer>
#include <QWindow>
#include <deque>
#include <memory>

class QEvent;

namespace vm::gui {

class KeyOrder : public QObject {
 public:
  using QObject::QObject;
  // Watches this platform window (again when the widget's window was made anew).
  void watch(QWindow* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void deliver(QEvent* e);

  QPointer<QWindow> window_;
  bool busy_ = false;
  bool blocked_ = false;     // a modal window opened while the key was handled
  QEvent* passing_ = nullptr;  // the key being handed on, seen again on its way
  std::deque<std::unique_ptr<QEvent>> waiting_;
};

}  // namespace vm::gui
