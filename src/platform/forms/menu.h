#pragma once
// A menu item: a top-level menu, a submenu head, a command or a separator (caption "-").
// Items hold their submenu as an ordered list of children. A menu that has items raises
// Click when it is opened, before its items are shown, so its handler can enable and check
// them first, as VB does.
#include <QString>
#include <vector>

#include "platform/forms/control.h"

namespace vm::forms {

class MenuItem : public Control {
 public:
  MenuItem(Form* form, QString name, int16_t index = -1);

  const QString& caption() const { return caption_; }
  void setCaption(const QString& c) { assign(caption_, c, Prop::Caption); }
  // The caption without its accelerator marks: "&Axial && Oblique" -> "Axial & Oblique".
  QString plainCaption() const;
  // The accelerator letter (the character after a single &), or a null QChar.
  QChar accelerator() const;
  bool isSeparator() const { return caption_ == QLatin1String("-"); }

  // Shortcut text as shown beside the caption: "Ctrl+S", "F5", "Shift+F1"; empty for none.
  const QString& shortcut() const { return shortcut_; }
  void setShortcut(const QString& s) { assign(shortcut_, s, Prop::Shortcut); }
  bool checked() const { return checked_; }
  void setChecked(bool v) { assign(checked_, v, Prop::Checked); }

  MenuItem* parentMenu() const { return parent_; }
  bool isTopLevel() const { return parent_ == nullptr; }
  const std::vector<MenuItem*>& items() const { return items_; }
  bool hasItems() const { return !items_.empty(); }
  // Appends an item to this menu's list (it must not belong to another menu yet).
  void addItem(MenuItem* item);

  // The user opened this menu (top-level or submenu head): Click when enabled. Returns
  // whether the menu may be shown (it is enabled and visible).
  bool open();
  // The user chose this command: Click when it and every menu above it are enabled and
  // visible (a hidden top-level menu is a popup menu and counts as visible) and it is no
  // separator. Returns whether Click ran.
  bool choose();

 private:
  QString caption_;
  QString shortcut_;
  bool checked_ = false;
  MenuItem* parent_ = nullptr;
  std::vector<MenuItem*> items_;
};

}  // namespace vm::forms
