#include "platform/forms/menu.h"

#include <algorithm>

#include "platform/forms/form.h"

namespace vm::forms {

MenuItem::MenuItem(Form* form, QString name, int16_t index)
    : Control(form, ControlKind::Menu, std::move(name), index) {
  setBackColor(vbButtonFace);
  setForeColor(vbButtonText);
}

QString MenuItem::plainCaption() const { return withoutAccessKeys(caption_); }

QChar MenuItem::accelerator() const {
  for (qsizetype i = 0; i + 1 < caption_.size(); ++i) {
    if (caption_[i] != '&') continue;
    if (caption_[i + 1] == '&') {
      ++i;
      continue;
    }
    return caption_[i + 1];
  }
  return {};
}

void MenuItem::addItem(MenuItem* item) {
  if (!item || item->parent_ || std::find(items_.begin(), items_.end(), item) != items_.end())
    return;
  item->parent_ = this;
  items_.push_back(item);
  notify(Prop::MenuItems);
}

bool MenuItem::open() {
  if (!enabled() || !visible()) return false;
  Click.raise();
  return true;
}

bool MenuItem::choose() {
  if (isSeparator()) return false;
  // A hidden top-level menu is a popup menu (PopupMenu shows it): its items can be chosen.
  for (const MenuItem* m = this; m; m = m->parent_)
    if (!m->enabled() || (!m->visible() && !m->isTopLevel())) return false;
  // A menu takes no focus: the box being typed into is checked as if it were left, so that a
  // command never stores or uses a value its check would refuse.
  if (Form* f = form(); f && !f->validateActive()) return false;
  Click.raise();
  return true;
}

}  // namespace vm::forms
