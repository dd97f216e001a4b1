#pragma once
// The Help menu of the main window: its items, made from its table of commands
// (app/help_menu.cpp).
#include <span>

#include "app/app_state_fwd.h"
#include "platform/forms/command_menu.h"

namespace vm::app {

class HelpMenu {
 public:
  explicit HelpMenu(MainForm& window);
  HelpMenu(const HelpMenu&) = delete;
  HelpMenu& operator=(const HelpMenu&) = delete;

  // One row per item, in menu order.
  static std::span<const forms::CommandRow<MainForm>> rows();

 private:
  forms::CommandMenu items_;  // made first: the names below are its items

 public:
  // The items by name, for code that reads or sets them. A new item needs a line here only if
  // code names it; a typo in a name fails as the window is made.
  forms::MenuItem& MenuHelp = items_["MenuHelp"];
  forms::MenuItem& MenuHelpAbout = items_["MenuHelpAbout"];
  forms::MenuItem& MenuHelpPrimer = items_["MenuHelpPrimer"];
  forms::MenuItem& MenuHelpTutorial = items_["MenuHelpTutorial"];
  forms::MenuItem& MenuHelpDocumentation = items_["MenuHelpDocumentation"];
};

// The window's Help menu, for code that knows the window by no more than its name.
HelpMenu& HelpMenuOf(MainForm& window);

}  // namespace vm::app
