// Do-nothing stand-ins for the main window handlers of this subsystem, until they are built.
// Each is removed from here when its real definition lands.
#include "app/main_form.h"

namespace vm {

void MainForm::GridListing_HeadClick(int) {}
void MainForm::TextObjectMedium_KeyDown(int16_t&, int16_t) {}
void MainForm::TextObjectMedium_LostFocus() {}
void MainForm::TextObjectDistance_Validate(int16_t&) {}
void MainForm::TextObjectAngle_Validate(int16_t&) {}
void MainForm::TextUnits_Click() {}
void MainForm::TextUnits_Validate(int16_t&) {}
void MainForm::TextZone_Validate(int16_t&) {}
void MainForm::MenuFileFind_Click() {}
void MainForm::MenuViewFilter_Click() {}
void MainForm::MenuViewFilterReset_Click() {}
void MainForm::MenuViewFilterSelection_Click() {}
void MainForm::MenuViewFilterExclude_Click() {}
void MainForm::MenuViewSort_Click() {}
void MainForm::MenuViewSortRxName_Click() {}
void MainForm::MenuViewSortDescrip_Click() {}
void MainForm::MenuViewSortMfg_Click() {}
void MainForm::MenuViewSortFL_Click() {}
void MainForm::MenuViewSortDia_Click() {}
void MainForm::MenuViewSortDesc_Click() {}
void MainForm::MenuPopupFilterSelection_Click() {}
void MainForm::MenuPopupFilterExclude_Click() {}
void MainForm::MenuPopupFilterDelete_Click() {}
void MainForm::MenuPopupFilterReset_Click() {}
void MainForm::MenuPopupFilterHyperlinkGoTo_Click() {}
void MainForm::MenuPopupFilterHyperlinkEdit_Click() {}
void MainForm::MenuPopupFilterCancel_Click() {}

}  // namespace vm
