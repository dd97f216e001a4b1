#pragma once
// The clicks on the drawing (Plot_MouseDown): the right button's tools (cursor_tools.cpp), the
// left click that applies an armed move (plot_click.cpp) and the steps of a click while a new
// prescription is built (new_rx_clicks.cpp).
#include "app/app_state_fwd.h"

namespace vm::editing {

void PlotRightClick(AppState& s, MainForm& f, float X, float Y);
void PlotLeftClick(AppState& s, MainForm& f, float X, float Y);

// While a new prescription is built. NewRxPlaceSurfaceOne takes the place of Move Rx: the first
// click sizes the view and starts the replay timer (returns false: the click ends there), a
// later one places the vertex of surface 1 where the read-outs say; then the redraw on surface
// `cur`. X, Y: the click.
bool NewRxPlaceSurfaceOne(AppState& s, MainForm& f, float X, float Y, int cur);
// After the click's move: the next row of type "New" when none is left, the cell cursor in it.
void NewRxAppendSurface(AppState& s, MainForm& f);

}  // namespace vm::editing
