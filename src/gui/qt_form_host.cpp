#include "gui/qt_form_host.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <algorithm>

#include "gui/form_window.h"

namespace vm::gui {
namespace {

forms::CommandButton* buttonWhere(forms::Form& form, bool (forms::CommandButton::*test)() const) {
  for (forms::Control* c : form.controls()) {
    if (c->kind() != forms::ControlKind::CommandButton) continue;
    auto* b = static_cast<forms::CommandButton*>(c);
    if ((b->*test)() && b->visible() && b->enabled()) return b;
  }
  return nullptr;
}

// Enter and Esc anywhere in the dialog press its default and cancel buttons.
class DialogKeys : public QObject {
 public:
  DialogKeys(forms::Form& form, ErrorBarrier& barrier, QObject* parent)
      : QObject(parent), form_(form), barrier_(barrier) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    forms::CommandButton* b = nullptr;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) b = buttonWhere(form_, &forms::CommandButton::isDefault);
    if (key == Qt::Key_Escape) b = buttonWhere(form_, &forms::CommandButton::isCancel);
    if (!b) return false;
    if (e->type() == QEvent::KeyPress) barrier_.run([b] { b->press(); });
    e->accept();
    return true;
  }

 private:
  forms::Form& form_;
  ErrorBarrier& barrier_;
};

// The window a dialog stands over: the active one; when none is (a box that just closed leaves
// none until the window manager hands the focus back), the owner form's window. A dialog of no
// owner would go under the main window when one of its own boxes raises that window.
QWidget* ownerWindow(forms::Form* owner) {
  if (QWidget* active = QApplication::activeWindow()) return active;
  if (!owner) return nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    auto* window = qobject_cast<FormWindow*>(top);
    if (window && window->isVisible() && &window->form() == owner) return window;
  }
  return nullptr;
}

// The frame a window manager puts round the window: its title bar and borders (none on a bare
// X server).
QMargins FrameOf(const QWidget& w) {
  const QRect frame = w.frameGeometry(), inner = w.geometry();
  return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                  frame.bottom() - inner.bottom());
}

// Places the dialog's frame centred on the owner window's frame as both stand on the screen now,
// kept on the screen's left and top. The dialog's frame is its window with the margins the
// window manager gives it, or, before it has framed the dialog, those it gives the owner.
void CentreOn(forms::Form& form, const QWidget& dialog, const QWidget& owner) {
  const QRect on = owner.frameGeometry();
  const QMargins m = dialog.frameGeometry() != dialog.geometry() ? FrameOf(dialog) : FrameOf(owner);
  const QSize outer = dialog.size().grownBy(m);
  QRect room(0, 0, on.right() + 1, on.bottom() + 1);
  if (const QScreen* screen = owner.screen()) room = screen->availableGeometry();
  const int left = std::max(room.left(), on.x() + (on.width() - outer.width()) / 2);
  const int top = std::max(room.top(), on.y() + (on.height() - outer.height()) / 2);
  form.move(static_cast<float>(left * kTwipsPerPixel), static_cast<float>(top * kTwipsPerPixel), form.width(),
            form.height());
}

// A window manager frames a dialog once it is shown, and its frame may differ from the owner's
// (a fixed dialog has no resizing handle): the dialog is centred once more as soon as its own
// frame is known, before the user can have moved it.
class CentreWhenFramed : public QObject {
 public:
  CentreWhenFramed(forms::Form& form, QWidget& dialog, QWidget& owner, ErrorBarrier& barrier)
      : QObject(&dialog), form_(form), dialog_(dialog), owner_(&owner), barrier_(barrier) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != &dialog_) return false;
    switch (e->type()) {
      case QEvent::Show:
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::WindowActivate:
        if (dialog_.isVisible() && dialog_.frameGeometry() != dialog_.geometry() && owner_) {
          dialog_.removeEventFilter(this);
          barrier_.run([this] { CentreOn(form_, dialog_, *owner_); });
          deleteLater();
        }
        break;
      case QEvent::MouseButtonPress:
      case QEvent::NonClientAreaMouseButtonPress:
      case QEvent::KeyPress:
      case QEvent::Hide:  // the user's own: the place stays as it is
        dialog_.removeEventFilter(this);
        deleteLater();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  forms::Form& form_;
  QWidget& dialog_;
  QPointer<QWidget> owner_;
  ErrorBarrier& barrier_;
};

}  // namespace

void QtFormHost::showModal(forms::Form& form, forms::Form* ownerForm) {
  QPointer<QWidget> owner = ownerWindow(ownerForm);
  auto* window = new FormWindow(form, barrier_, owner);
  window->setWindowFlag(Qt::Dialog, true);
  window->setWindowModality(Qt::ApplicationModal);
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  auto* keys = new DialogKeys(form, barrier_, window);
  window->installEventFilter(keys);
  for (QWidget* w : window->findChildren<QWidget*>()) w->installEventFilter(keys);

  QEventLoop loop;
  const int id = form.changed.connect([&](forms::Prop p) {
    if (p == forms::Prop::Visible && !form.visible()) loop.quit();
  });
  KeepShownWhileModal(*window);
  // A form centred on its owner is placed once loaded, when its size is known, and again once
  // the window manager has framed it.
  const bool centred = owner && form.startUpPosition() == forms::vbStartUpOwner;
  if (centred) {
    form.load();
    if (form.loaded()) CentreOn(form, *window, *owner);
  }
  form.show();
  if (form.loaded() && form.visible()) {
    if (centred) window->installEventFilter(new CentreWhenFramed(form, *window, *owner, barrier_));
    window->show();
    loop.exec();
  }
  form.changed.disconnect(id);
  window->hide();
  delete window;
  if (owner) owner->activateWindow();
}

}  // namespace vm::gui
