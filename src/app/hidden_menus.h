#pragma once
// The menus the menu bar does not show: the list's popup menu and the caption an import shows
// in the bar while it runs. Their items are made from the table in app/hidden_menus.cpp.
#include <span>

#include "app/app_state_fwd.h"
#include "platform/forms/command_menu.h"

namespace vm::app {

class HiddenMenus {
 public:
  explicit HiddenMenus(MainForm& window);
  HiddenMenus(const HiddenMenus&) = delete;
  HiddenMenus& operator=(const HiddenMenus&) = delete;

  // One row per item, in menu order.
  static std::span<const forms::CommandRow<MainForm>> rows();

 private:
  forms::CommandMenu items_;  // made first: the names below are its items

 public:
  // The items by name, for code that reads or sets them. A new item needs a line here only if
  // code names it; a typo in a name fails as the window is made.
  forms::MenuItem& MenuPopupFilter = items_["MenuPopupFilter"];
  forms::MenuItem& MenuPopupFilterSelection = items_["MenuPopupFilterSelection"];
  forms::MenuItem& MenuPopupFilterExclude = items_["MenuPopupFilterExclude"];
  forms::MenuItem& MenuPopupFilterDelete = items_["MenuPopupFilterDelete"];
  forms::MenuItem& MenuPopupFilterReset = items_["MenuPopupFilterReset"];
  forms::MenuItem& MenuPopupFilterHyperlink = items_["MenuPopupFilterHyperlink"];
  forms::MenuItem& MenuPopupFilterHyperlinkGoTo = items_["MenuPopupFilterHyperlinkGoTo"];
  forms::MenuItem& MenuPopupFilterHyperlinkEdit = items_["MenuPopupFilterHyperlinkEdit"];
  forms::MenuItem& MenuPopupFilterCancel = items_["MenuPopupFilterCancel"];
  forms::MenuItem& MenuImport = items_["MenuImport"];
};

// The window's hidden menus, for code that knows the window by no more than its name.
HiddenMenus& PopupMenuOf(MainForm& window);

}  // namespace vm::app
