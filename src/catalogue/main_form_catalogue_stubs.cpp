// Do-nothing stand-ins for the main window handlers of this subsystem, until they are built.
// Each is removed from here when its real definition lands.
#include "app/main_form.h"

namespace vm {

void MainForm::TextObjectMedium_KeyDown(int16_t&, int16_t) {}
void MainForm::TextObjectMedium_LostFocus() {}
void MainForm::TextObjectDistance_Validate(int16_t&) {}
void MainForm::TextObjectAngle_Validate(int16_t&) {}
void MainForm::TextUnits_Click() {}
void MainForm::TextUnits_Validate(int16_t&) {}
void MainForm::TextZone_Validate(int16_t&) {}

}  // namespace vm
