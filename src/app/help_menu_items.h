#pragma once
// The Help menu's items as a narrow view, in menu order (its dividers left out): code that
// reads or chooses these items and nothing else of the window takes this view instead of
// main_form.h, which changes with every command; a MainForm converts to it.
#include "app/app_state_fwd.h"
#include "platform/forms/menu.h"

namespace vm::app {

struct HelpMenuItems {
  HelpMenuItems(MainForm& form);  // implicit: the window is passed where its items are read

  forms::MenuItem& MenuHelp;
  forms::MenuItem& MenuHelpAbout;
  forms::MenuItem& MenuHelpPrimer;
  forms::MenuItem& MenuHelpTutorial;
  forms::MenuItem& MenuHelpDocumentation;
};

}  // namespace vm::app
