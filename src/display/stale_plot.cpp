/*
 * Clears a plot whose inputs changed, and redraws the lens without stale rays. Both reset the
 * made-from records, so nothing later treats the old plot or rays as current.
 */
#include "display/stale_plot.h"

#include "app/app_state.h"
#include "app/main_form.h"
#include "catalogue/catalogue_state.h"
#include "display/axial_oblique.h"
#include "display/drawing_state.h"
#include "platform/canvas.h"
#include "platform/vb.h"

namespace vm::display {

void BlankPlot(AppState& state, const app::PlotBoxes& form) {
  // A Plot with no canvas is not cleared, but its boxes and the screen state are still reset.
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
  // Empty made-from records mark that no plot and no rays are on show.
  screen.plotMadeFrom = {};
  screen.raysMadeFrom = {};
}

void DropStaleRays(AppState& state, MainForm& form) {
  state.drawing.Screen.raysMadeFrom = {};
  // A redraw that fails goes to SkipFailedStep instead of stopping the step; with no current
  // surface, 0 is passed.
  SkipFailedStep(state.skippedSteps, [&] {
    form.DrawRx(static_cast<int16_t>(state.catalogue.CurSurf.value_or(0)));
  });
}

}  // namespace vm::display
