// Do-nothing stand-ins for the main window handlers of this subsystem, until they are built.
// Each is removed from here when its real definition lands.
#include "app/main_form.h"

namespace vm {

void MainForm::Form_Load() {}
void MainForm::Form_Unload(int16_t&) {}
void MainForm::LockControls(int16_t) {}

}  // namespace vm
