#pragma once
// A plot on the screen whose inputs are no longer current taken off the Plot: the picture
// cleared on its background, the axis boxes and spot legends emptied and hidden, and the screen
// state showing no plot (app::EndWhatIsStale runs it).
#include "app/app_state_fwd.h"
#include "app/plot_boxes.h"

namespace vm::display {

void BlankPlot(AppState& state, const app::PlotBoxes& form);

}  // namespace vm::display
