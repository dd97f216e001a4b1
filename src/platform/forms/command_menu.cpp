/*
 * Finds menu items by name, and gives a new item its row's caption, shortcut and design flags
 * before putting it into its parent menu's item.
 */
#include "platform/forms/command_menu.h"

#include <stdexcept>
#include <string>

namespace vm::forms {

MenuItem& CommandMenu::operator[](std::string_view name) {
  for (MenuItem& item : items_)
    if (item.name() == QLatin1String(name.data(), static_cast<qsizetype>(name.size()))) return item;
  throw std::logic_error("no menu item " + std::string(name));
}

void CommandMenu::setUp(MenuItem& item, const char* caption, const char* shortcut, const char* parent,
                        uint8_t design) {
  item.setCaption(QString::fromUtf8(caption));
  item.setShortcut(QString::fromLatin1(shortcut));
  item.setEnabled((design & kDisabled) == 0);
  item.setChecked((design & kChecked) != 0);
  item.setVisible((design & kHidden) == 0);
  // The parent's row must come earlier in the table, since a name not yet made throws
  // std::logic_error.
  if (parent) (*this)[parent].addItem(&item);
}

}  // namespace vm::forms
