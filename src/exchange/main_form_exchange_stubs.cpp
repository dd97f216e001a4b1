// Do-nothing stand-ins for the main window handlers of this subsystem, until they are built.
// Each is removed from here when its real definition lands.
#include "app/main_form.h"

namespace vm {

void MainForm::MenuFileLink_Click() {}
void MainForm::MenuFileExport_Click() {}
void MainForm::MenuFileUnlockLibrary_Click() {}

}  // namespace vm
