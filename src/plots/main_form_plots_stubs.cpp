// Do-nothing stand-ins for the main window handlers of this subsystem, until they are built.
// Each is removed from here when its real definition lands.
#include "app/main_form.h"
#include "plots/xy_plot.h"

namespace vm {

void MainForm::Plot_MouseUp(int16_t, int16_t, float, float) {}
// Only the printed copy so far: while Printing, the quantity shown is drawn once more; the
// advance to the next quantity is not built yet.
void MainForm::MenuPlotNextY_Click() {
  if (state.trace.Printing != 0) plots::DrawShownXYPlot(state, *this);
}
void MainForm::MenuPlotHTanU_Click() {}
void MainForm::MenuPlotHL_Click() {}

}  // namespace vm
