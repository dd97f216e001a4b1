// Do-nothing stand-ins for the main window handlers of this subsystem, until they are built.
// Each is removed from here when its real definition lands.
#include "app/main_form.h"

namespace vm {

void MainForm::MenuTraceDrawMarginal_Click() {}
void MainForm::MenuTraceDrawZonal_Click() {}
void MainForm::MenuTraceDrawChromatic_Click() {}
void MainForm::MenuTraceDrawOblique_Click() {}
void MainForm::MenuTraceDrawFan_Click() {}
void MainForm::MenuTraceDrawMultiple_Click() {}
void MainForm::MenuTraceDrawParaxial_Click() {}

}  // namespace vm
