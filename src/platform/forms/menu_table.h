#pragma once
// A form's menus as one table: each row names a menu item (a member of the form), what it shows,
// the menu it belongs to, its design state and the member function its Click runs. A new menu
// command is a row and its handler; nothing else wires it.
#include <QString>
#include <cstdint>
#include <span>

#include "platform/forms/menu.h"

namespace vm::forms {

// An item's state at design time, combined with |: shown enabled and unchecked unless marked.
enum MenuDesign : uint8_t { kPlain = 0, kDisabled = 1, kChecked = 2, kHidden = 4 };

template <class F>
struct MenuRow {
  MenuItem F::*item;
  const char* caption;   // "-" for a separator; & marks the access key, && shows an &
  const char* shortcut;  // as shown beside the caption ("Ctrl+S", "F3", "Shift+F1"); "" for none
  MenuItem F::*parent;   // the menu the item belongs to; nullptr for a menu of the menu bar
  uint8_t design;        // MenuDesign flags
  // What the item's Click runs: a command when chosen, a menu when opened (to set up its
  // items first); nullptr for none.
  void (F::*click)();
};

// Gives the items of `form` their captions, shortcuts and states, puts each into its menu in
// the order of the rows (a menu's row comes before its items) and connects each Click to its
// handler.
template <class F>
void BuildMenus(F& form, std::span<const MenuRow<F>> rows) {
  for (const MenuRow<F>& row : rows) {
    MenuItem& item = form.*row.item;
    item.setCaption(QString::fromUtf8(row.caption));
    item.setShortcut(QString::fromLatin1(row.shortcut));
    item.setEnabled((row.design & kDisabled) == 0);
    item.setChecked((row.design & kChecked) != 0);
    item.setVisible((row.design & kHidden) == 0);
    if (row.parent) (form.*row.parent).addItem(&item);
    if (row.click) item.Click.connect([&form, click = row.click] { (form.*click)(); });
  }
}

}  // namespace vm::forms
