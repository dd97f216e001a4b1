#pragma once
// A plot on the screen whose inputs are no longer current taken off the Plot: the picture
// cleared on its background, the axis boxes and spot legends emptied and hidden, and the screen
// state showing no plot (app::EndWhatIsStale runs it); rays drawn over the lens likewise go.
#include "app/app_state_fwd.h"
#include "app/plot_boxes.h"

namespace vm::display {

void BlankPlot(AppState& state, const app::PlotBoxes& form);

// Rays drawn over the lens whose inputs are no longer current: the lens is drawn again, on the
// display it is on, without them (app::EndWhatIsStale runs it).
void DropStaleRays(AppState& state, MainForm& form);

}  // namespace vm::display
