#pragma once
// The list's pop-up menu's items as a narrow view, in menu order (its dividers left out): code that
// reads or chooses these items and nothing else of the window takes this view instead of
// main_form.h, which changes with every command; a MainForm converts to it.
#include "app/app_state_fwd.h"
#include "platform/forms/menu.h"

namespace vm::app {

struct PopupMenuItems {
  PopupMenuItems(MainForm& form);  // implicit: the window is passed where its items are read

  forms::MenuItem& MenuPopupFilter;
  forms::MenuItem& MenuPopupFilterSelection;
  forms::MenuItem& MenuPopupFilterExclude;
  forms::MenuItem& MenuPopupFilterDelete;
  forms::MenuItem& MenuPopupFilterReset;
  forms::MenuItem& MenuPopupFilterHyperlink;
  forms::MenuItem& MenuPopupFilterHyperlinkGoTo;
  forms::MenuItem& MenuPopupFilterHyperlinkEdit;
  forms::MenuItem& MenuPopupFilterCancel;
};

}  // namespace vm::app
