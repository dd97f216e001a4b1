// Do-nothing stand-ins for the main window handlers of this subsystem, until they are built.
// Each is removed from here when its real definition lands.
#include "app/main_form.h"

namespace vm {

void MainForm::ComboDesignNM_Click() {}
void MainForm::ComboDesignNM_Validate(int16_t&) {}
void MainForm::MenuViewOptionsCadmiumBlue_Click(int16_t) {}
void MainForm::MenuViewOptionsHydrogenRed_Click(int16_t) {}

}  // namespace vm
