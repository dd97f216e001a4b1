// Do-nothing stand-ins for the main window handlers of this subsystem, until they are built.
// Each is removed from here when its real definition lands.
#include "app/main_form.h"
#include "imaging/trace_spot.h"

namespace vm {

void imaging::TraceSpot(AppState&, MainForm&, const QString&, int16_t) {}

void MainForm::MenuTraceSpot_Click() {}
void MainForm::MenuTraceSpotParaxial_Click() {}
void MainForm::MenuTraceSpotDLC_Click() {}
void MainForm::MenuTraceSpotMidpoint_Click() {}
void MainForm::MenuTraceSpotOther_Click() {}
void MainForm::MenuTraceSpotArcsec_Click() {}
void MainForm::MenuTraceSpotEncircled_Click() {}
void MainForm::MenuTraceSpotDouble_Click() {}
void MainForm::MenuTraceSpotPoly_Click() {}
void MainForm::MenuTraceSpotAiry_Click() {}
void MainForm::MenuTraceSpotAutoscale_Click() {}

}  // namespace vm
