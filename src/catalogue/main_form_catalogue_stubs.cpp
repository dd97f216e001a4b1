// Do-nothing stand-ins for the main window handlers of this subsystem, until they are built.
// Each is removed from here when its real definition lands.
#include "app/main_form.h"

namespace vm {

void MainForm::GridDetail_DblClick() {}
void MainForm::GridDetail_HeadClick(int) {}
void MainForm::GridDetail_RowColChange(int, int) {}
void MainForm::GridDetail_KeyDown(int16_t&, int16_t) {}
void MainForm::GridDetail_KeyPress(int16_t&) {}
void MainForm::GridDetail_Change() {}
void MainForm::GridDetail_Error(int16_t, int16_t&) {}
void MainForm::TextObjectMedium_Change() {}
void MainForm::TextObjectMedium_KeyDown(int16_t&, int16_t) {}
void MainForm::TextObjectMedium_LostFocus() {}
void MainForm::TextObjectDistance_Change() {}
void MainForm::TextObjectDistance_Validate(int16_t&) {}
void MainForm::TextObjectAngle_Change() {}
void MainForm::TextObjectAngle_Validate(int16_t&) {}
void MainForm::TextObjectHeight_Change() {}
void MainForm::TextUnits_Click() {}
void MainForm::TextUnits_Validate(int16_t&) {}
void MainForm::TextZone_Validate(int16_t&) {}
void MainForm::MenuFile_Click() {}
void MainForm::MenuFileNewRx_Click() {}
void MainForm::MenuFileCopy_Click() {}
void MainForm::MenuFileDelete_Click() {}

}  // namespace vm
