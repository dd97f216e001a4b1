#pragma once
// The Help menu's commands: the About box and the help pages beside the program.
#include "app/app_state_fwd.h"

namespace vm::app {

void ShowAboutBox(MainForm& window);
void OpenPrimer(MainForm& window);
void OpenTutorial(MainForm& window);
void OpenDocumentation(MainForm& window);

}  // namespace vm::app
