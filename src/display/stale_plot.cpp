#include "display/stale_plot.h"

#include "app/app_state.h"
#include "display/drawing_state.h"
#include "platform/canvas.h"

namespace vm::display {

void BlankPlot(AppState& state, const app::PlotBoxes& form) {
  if (Canvas* canvas = form.Plot.canvas()) canvas->Cls();
  for (forms::TextBox* box : {&form.HiYAxisLabel, &form.LoYAxisLabel, &form.YAxisLabel, &form.HiXAxisLabel,
                              &form.LoXAxisLabel, &form.XAxisLabel}) {
    box->setText(QString());
    box->setVisible(false);
  }
  for (forms::TextBox* legend : {&form.LegendParaxial, &form.LegendDLC, &form.LegendMidPoint}) legend->setVisible(false);
  ScreenState& screen = state.drawing.Screen;
  screen.setTopY(ScreenShows::Lens);
  screen.yCaption.clear();
  screen.xCaption.clear();
  screen.hideBoxes();
  screen.xLimitsInArcsec = false;
  screen.plotMadeFrom = {};
}

}  // namespace vm::display
