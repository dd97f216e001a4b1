#pragma once
// The spot trace: a grid of skew rays through the working copy onto an image plane, drawn as a
// spot diagram, an encircled-energy plot or a double-point resolution test on the black Plot.
#include <QString>
#include <cstdint>

#include "app/app_state_fwd.h"

namespace vm::imaging {

// imagePlane: "Parax", "DLC", "Midpoint", a text beginning with "@" (a typed image distance), or
// "EE" for the encircled energy; fields: 3, or 5 for the encircled energy of the three named
// planes. It first runs the full trace with its read-outs and rays, then the skew rays. While
// Printing is -1 it draws on the printer too and, when its passes are done, ends the printer
// document and clears Printing.
void TraceSpot(AppState& state, MainForm& form, const QString& imagePlane, int16_t fields);

}  // namespace vm::imaging
