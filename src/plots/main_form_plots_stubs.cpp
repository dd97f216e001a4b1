// Do-nothing stand-ins for the main window handlers of this subsystem, until they are built.
// Each is removed from here when its real definition lands.
#include "app/main_form.h"

namespace vm {

void MainForm::Plot_MouseUp(int16_t, int16_t, float, float) {}
void MainForm::HiYAxisLabel_Validate(int16_t&) {}
void MainForm::LoYAxisLabel_Validate(int16_t&) {}
void MainForm::HiXAxisLabel_Validate(int16_t&) {}
void MainForm::LoXAxisLabel_Validate(int16_t&) {}
void MainForm::MenuPlot_Click() {}
void MainForm::MenuPlotYDst_Click() {}
void MainForm::MenuPlotYL_Click() {}
void MainForm::MenuPlotYScale_Click() {}
void MainForm::MenuPlotXR_Click() {}
void MainForm::MenuPlotXEcc_Click() {}
void MainForm::MenuPlotXB_Click() {}
void MainForm::MenuPlotXC_Click() {}
void MainForm::MenuPlotXD_Click() {}
void MainForm::MenuPlotXThick_Click() {}
void MainForm::MenuPlotXIndex_Click() {}
void MainForm::MenuPlotXObject_Click() {}
void MainForm::MenuPlotXZone_Click() {}
void MainForm::MenuPlotXScale_Click() {}
void MainForm::MenuPlotRange_Click() {}
void MainForm::MenuPlotRange1_Click() {}
void MainForm::MenuPlotRange2_Click() {}
void MainForm::MenuPlotRange5_Click() {}
void MainForm::MenuPlotRange10_Click() {}
void MainForm::MenuPlotRange25_Click() {}
void MainForm::MenuPlotRange50_Click() {}
void MainForm::MenuPlotRangeMinMax_Click() {}
void MainForm::MenuPlotPlot_Click() {}
void MainForm::MenuPlotNextY_Click() {}
void MainForm::MenuPlotResetX_Click() {}
void MainForm::MenuPlotShowTol_Click() {}
void MainForm::MenuPlotHTanU_Click() {}
void MainForm::MenuPlotHL_Click() {}

}  // namespace vm
