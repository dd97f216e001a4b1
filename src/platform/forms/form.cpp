/*
 * Runs a form's lifecycle and focus in VB's order of events. load, show, hide and unload move
 * loaded_ and visible_ and raise Load, Activate, Unload and changed(Prop::Visible), rechecking
 * state where a handler may undo a step. moveFocus and validateActive run Validate before focus
 * leaves, letting Cancel keep it. Controls add and remove themselves through registerControl and
 * unregisterControl; the form keeps plain pointers it does not own.
 */
#include "platform/forms/form.h"

#include <algorithm>

#include "platform/forms/menu.h"

namespace vm::forms {

Form::Form(QString name) : Appearance(vbButtonFace, vbButtonText), name_(std::move(name)) {}

Form::~Form() {
  // The controls are members of the derived form and are gone by now; they unregister
  // themselves, so nothing is left to do but forget them.
  controls_.clear();
}

void Form::load() {
  if (loaded_) return;
  // loaded_ is set before Load runs, so a load() nested in the handler returns at once.
  loaded_ = true;
  Load.raise();
}

void Form::show() {
  load();
  if (!loaded_) return;  // the Load handler unloaded the form
  if (visible_) return;
  visible_ = true;
  changed.raise(Prop::Visible);
  // Activate follows only the change from hidden to visible, not a show() of a form already shown.
  Activate.raise();
}

void Form::hide() {
  if (!visible_) return;
  visible_ = false;
  changed.raise(Prop::Visible);
}

bool Form::unload() {
  // Unloading a form that is not loaded counts as success.
  if (!loaded_) return true;
  int16_t cancel = 0;
  Unload.raise(cancel);
  if (cancel != 0) return false;
  hide();
  loaded_ = false;
  // The focus is dropped along with the load state.
  active_ = nullptr;
  return true;
}

Control* Form::control(const QString& name, int index) const {
  for (Control* c : controls_)
    if (c->index() == index && c->name().compare(name, Qt::CaseInsensitive) == 0) return c;
  return nullptr;
}

std::vector<MenuItem*> Form::menuBar() const {
  std::vector<MenuItem*> out;
  for (Control* c : controls_) {
    if (c->kind() != ControlKind::Menu) continue;
    auto* m = static_cast<MenuItem*>(c);
    if (m->isTopLevel()) out.push_back(m);
  }
  return out;
}

bool Form::moveFocus(Control* to) {
  if (to == active_) return true;
  // A null target is allowed and simply removes the focus.
  if (to && (!to->enabled() || !to->visible())) return false;
  if (Control* from = active_) {
    int16_t cancel = 0;
    from->Validate.raise(cancel);
    if (cancel != 0) return false;
    // Cleared before LostFocus, so its handler sees no active control.
    active_ = nullptr;
    from->LostFocus.raise();
  }
  active_ = to;
  if (to) to->GotFocus.raise();
  return true;
}

bool Form::validateActive() {
  if (!active_) return true;
  int16_t cancel = 0;
  active_->Validate.raise(cancel);
  return cancel == 0;
}

void Form::popupMenu(MenuItem& menu) {
  lastPopup_ = &menu;
  PopupRequested.raise(&menu);
}

void Form::registerControl(Control* c) { controls_.push_back(c); }

void Form::unregisterControl(Control* c) {
  std::erase(controls_, c);
  // Keeps active_ from pointing at a control that is being destroyed.
  if (active_ == c) active_ = nullptr;
}

}  // namespace vm::forms
