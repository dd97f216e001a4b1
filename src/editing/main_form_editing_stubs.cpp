// Do-nothing stand-ins for the main window handlers of this subsystem, until they are built.
// Each is removed from here when its real definition lands.
#include "app/main_form.h"

namespace vm {

void MainForm::Form_MouseMove(int16_t, int16_t, float, float) {}
void MainForm::Plot_MouseDown(int16_t, int16_t, float, float) {}
void MainForm::Plot_MouseMove(int16_t, int16_t, float, float) {}
void MainForm::Plot_LostFocus() {}
void MainForm::TextThisY_KeyDown(int16_t&, int16_t) {}
void MainForm::Timer1_Timer() {}
void MainForm::MenuEditMove_Click() {}
void MainForm::MenuEditMoveSurface_Click() {}
void MainForm::MenuEditMoveElement_Click() {}
void MainForm::MenuEditMoveTrain_Click() {}
void MainForm::MenuEditMoveRx_Click() {}
void MainForm::MenuEditMoveVertex_Click() {}
void MainForm::MenuEditMoveCursor_Click() {}
void MainForm::MenuViewMove_Click() {}

}  // namespace vm
