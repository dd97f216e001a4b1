#pragma once
// Where a box inside the main window's drawing stands (an axis box or a legend), wide enough for
// its whole text on one line.
#include "app/plot_boxes.h"

namespace vm::app {

// Puts box, one of the boxes of boxes, where the layout puts it: a longer text widens it by the
// side it keeps (the Y boxes and the low X box their left edge, the X title its centre, the high
// X box and the legends their right edge).
void PlacePlotBox(const PlotBoxes& boxes, forms::TextBox& box);

}  // namespace vm::app
