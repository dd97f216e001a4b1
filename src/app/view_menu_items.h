#pragma once
// The View menu's items as a narrow view, in menu order (its dividers left out): code that
// reads or chooses these items and nothing else of the window takes this view instead of
// main_form.h, which changes with every command; a MainForm converts to it.
#include "app/app_state_fwd.h"
#include "platform/forms/menu.h"

namespace vm::app {

struct ViewMenuItems {
  ViewMenuItems(MainForm& form);  // implicit: the window is passed where its items are read

  forms::MenuItem& MenuView;
  forms::MenuItem& MenuViewvlView;
  forms::MenuItem& MenuViewRefresh;
  forms::MenuItem& MenuViewMove;
  forms::MenuItem& MenuViewZoomIn;
  forms::MenuItem& MenuViewZoomOut;
  forms::MenuItem& MenuViewOptionsReset;
  forms::MenuItem& MenuViewFilter;
  forms::MenuItem& MenuViewFilterReset;
  forms::MenuItem& MenuViewFilterSelection;
  forms::MenuItem& MenuViewFilterExclude;
  forms::MenuItem& MenuViewSort;
  forms::MenuItem& MenuViewSortRxName;
  forms::MenuItem& MenuViewSortDescrip;
  forms::MenuItem& MenuViewSortMfg;
  forms::MenuItem& MenuViewSortFL;
  forms::MenuItem& MenuViewSortDia;
  forms::MenuItem& MenuViewSortDesc;
};

}  // namespace vm::app
