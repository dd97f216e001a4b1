// Do-nothing stand-ins for the main window handlers of this subsystem, until they are built.
// Each is removed from here when its real definition lands.
#include "app/main_form.h"

namespace vm {

int16_t MainForm::zmxImport(const QString&) { return 1; }
bool MainForm::zmxFindMedia(double) { return false; }
void MainForm::MenuFileImport_Click() {}

}  // namespace vm
