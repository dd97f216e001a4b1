// Do-nothing stand-ins for the main window handlers of this subsystem, until they are built.
// Each is removed from here when its real definition lands.
#include "app/main_form.h"

namespace vm {

void MainForm::MenuView_Click() {}
void MainForm::MenuViewvlView_Click() {}
void MainForm::MenuViewRefresh_Click() {}
void MainForm::MenuViewZoomIn_Click() {}
void MainForm::MenuViewZoomOut_Click() {}
void MainForm::MenuTrace_Click() {}
void MainForm::MenuTraceAxialOblique_Click() {}
void MainForm::MenuTraceDrawMarginal_Click() {}
void MainForm::MenuTraceDrawZonal_Click() {}
void MainForm::MenuTraceDrawChromatic_Click() {}
void MainForm::MenuTraceDrawOblique_Click() {}
void MainForm::MenuTraceDrawFan_Click() {}
void MainForm::MenuTraceDrawMultiple_Click() {}
void MainForm::MenuTraceDrawParaxial_Click() {}
void MainForm::MenuTraceWhiteBackground_Click() {}

}  // namespace vm
