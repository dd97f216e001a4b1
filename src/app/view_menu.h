#pragma once
// The View menu of the main window: its items, made from its table of commands
// (app/view_menu.cpp).
#include <span>

#include "app/app_state_fwd.h"
#include "platform/forms/command_menu.h"

namespace vm::app {

class ViewMenu {
 public:
  explicit ViewMenu(MainForm& window);
  ViewMenu(const ViewMenu&) = delete;
  ViewMenu& operator=(const ViewMenu&) = delete;

  // One row per item, in menu order.
  static std::span<const forms::CommandRow<MainForm>> rows();

 private:
  forms::CommandMenu items_;  // made first: the names below are its items

 public:
  // The items by name, for code that reads or sets them. A new item needs a line here only if
  // code names it; a typo in a name fails as the window is made.
  forms::MenuItem& MenuView = items_["MenuView"];
  forms::MenuItem& MenuViewvlView = items_["MenuViewvlView"];
  forms::MenuItem& MenuViewRefresh = items_["MenuViewRefresh"];
  forms::MenuItem& MenuViewMove = items_["MenuViewMove"];
  forms::MenuItem& MenuViewZoomIn = items_["MenuViewZoomIn"];
  forms::MenuItem& MenuViewZoomOut = items_["MenuViewZoomOut"];
  forms::MenuItem& MenuViewOptionsReset = items_["MenuViewOptionsReset"];
  forms::MenuItem& MenuViewDiv2 = items_["MenuViewDiv2"];
  forms::MenuItem& MenuViewFilter = items_["MenuViewFilter"];
  forms::MenuItem& MenuViewFilterReset = items_["MenuViewFilterReset"];
  forms::MenuItem& MenuViewFilterSelection = items_["MenuViewFilterSelection"];
  forms::MenuItem& MenuViewFilterExclude = items_["MenuViewFilterExclude"];
  forms::MenuItem& MenuViewSort = items_["MenuViewSort"];
  forms::MenuItem& MenuViewSortRxName = items_["MenuViewSortRxName"];
  forms::MenuItem& MenuViewSortDescrip = items_["MenuViewSortDescrip"];
  forms::MenuItem& MenuViewSortMfg = items_["MenuViewSortMfg"];
  forms::MenuItem& MenuViewSortFL = items_["MenuViewSortFL"];
  forms::MenuItem& MenuViewSortDia = items_["MenuViewSortDia"];
  forms::MenuItem& MenuViewSortDivider = items_["MenuViewSortDivider"];
  forms::MenuItem& MenuViewSortDesc = items_["MenuViewSortDesc"];
};

// The window's View menu, for code that knows the window by no more than its name.
ViewMenu& ViewMenuOf(MainForm& window);

}  // namespace vm::app
