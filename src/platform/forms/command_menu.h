#pragma once
// One menu of a window as an object of its own: it makes its items from a table of rows, each
// naming its item, what the item shows, the menu it sits in, its design state and the command
// its Click runs. A command is a plain function of the window (`void(W&)`), so a new command is
// its row and its function; an item is named in code only where code reads or sets it.
#include <QString>
#include <cstdint>
#include <deque>
#include <span>
#include <string_view>

#include "platform/forms/menu.h"
#include "platform/forms/menu_table.h"

namespace vm::forms {

template <class W>
struct CommandRow {
  const char* name;      // the item's name, as the form knows it ("MenuFileSave")
  const char* caption;   // "-" for a separator; & marks the access key, && shows an &
  const char* shortcut;  // as shown beside the caption ("Ctrl+S", "F3", "Shift+F1"); "" for none
  const char* parent;    // the name of the menu the item belongs to (a row above it); nullptr for
                         // a menu of the menu bar
  uint8_t design;        // MenuDesign flags
  // What the item's Click runs on the window: a command when chosen, a menu when opened (to set
  // up its items first); nullptr for none.
  void (*command)(W&);
};

class CommandMenu {
 public:
  // Makes an item on `form` for each row, in the order of the rows, gives it its caption,
  // shortcut and state, puts it into its menu and connects its Click to its command on `window`.
  template <class W>
  CommandMenu(Form& form, W& window, std::span<const CommandRow<W>> rows) {
    for (const CommandRow<W>& row : rows) {
      MenuItem& item = items_.emplace_back(&form, QString::fromLatin1(row.name));
      setUp(item, row.caption, row.shortcut, row.parent, row.design);
      if (row.command) item.Click.connect([&window, command = row.command] { command(window); });
    }
  }
  CommandMenu(const CommandMenu&) = delete;
  CommandMenu& operator=(const CommandMenu&) = delete;

  // The item of that name; a name no row gives is a fault of the program (std::logic_error).
  MenuItem& operator[](std::string_view name);

 private:
  void setUp(MenuItem& item, const char* caption, const char* shortcut, const char* parent, uint8_t design);

  std::deque<MenuItem> items_;  // a deque: the items keep their addresses as rows are added
};

}  // namespace vm::forms
