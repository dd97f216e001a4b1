// Do-nothing stand-ins for the main window handlers of this subsystem, until they are built.
// Each is removed from here when its real definition lands.
#include "app/main_form.h"

namespace vm {

void MainForm::MenuEdit_Click() {}
void MainForm::MenuEditUndo_Click() {}
void MainForm::MenuEditInsert_Click() {}
void MainForm::MenuEditInsertSurface_Click() {}
void MainForm::MenuEditInsertLibrary_Click() {}
void MainForm::MenuEditDelete_Click() {}
void MainForm::MenuEditDeleteSurface_Click() {}
void MainForm::MenuEditDeleteElement_Click() {}
void MainForm::MenuEditDeleteTrain_Click() {}
void MainForm::MenuEditFlip_Click() {}
void MainForm::MenuEditFlipSurface_Click() {}
void MainForm::MenuEditFlipElement_Click() {}
void MainForm::MenuEditFlipRx_Click() {}
void MainForm::MenuEditRescale_Click() {}
void MainForm::MenuEditRescaleDiameter_Click() {}
void MainForm::MenuEditRescaleFL_Click() {}
void MainForm::MenuEditRescaleBoth_Click() {}

}  // namespace vm
