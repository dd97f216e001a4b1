// Do-nothing stand-ins for the main window handlers of this subsystem, until they are built.
// Each is removed from here when its real definition lands.
#include "app/main_form.h"

namespace vm {

void MainForm::MenuHelpAbout_Click() {}
void MainForm::MenuHelpPrimer_Click() {}
void MainForm::MenuHelpTutorial_Click() {}
void MainForm::MenuHelpDocumentation_Click() {}

}  // namespace vm
