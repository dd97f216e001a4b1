#include "gui/qt_form_host.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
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

// The form's place centred on the owner window's frame, kept on the screen's left and top.
void CentreOn(forms::Form& form, const QWidget& owner) {
  const QRect frame = owner.frameGeometry();
  const double left = std::max(0.0, (frame.x() + frame.width() / 2.0) * kTwipsPerPixel - form.width() / 2.0);
  const double top = std::max(0.0, (frame.y() + frame.height() / 2.0) * kTwipsPerPixel - form.height() / 2.0);
  form.move(static_cast<float>(left), static_cast<float>(top), form.width(), form.height());
}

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
  // A form centred on its owner is placed once loaded, when its size is known.
  if (owner && form.startUpPosition() == forms::vbStartUpOwner) {
    form.load();
    if (form.loaded()) CentreOn(form, *owner);
  }
  form.show();
  if (form.loaded() && form.visible()) {
    window->show();
    loop.exec();
  }
  form.changed.disconnect(id);
  window->hide();
  delete window;
  if (owner) owner->activateWindow();
}

}  // namespace vm::gui
