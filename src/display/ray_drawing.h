#pragma once
// The rays of the last trace drawn over the lens drawing.
#include <cstdint>

#include "optics/working_copy.h"
#include "platform/colors.h"
#include "app/app_state_fwd.h"

namespace vm::display {

// What the ray drawing keeps between calls.
struct RayDrawingState {
  float PenX = 0, PenY = 0;  // end of the last segment drawn
  OleColor RayColor = 0;     // colour of the family being drawn
};

// Draws the traced rays on Plot of the active main window by the Trace > Options > Draw Rays
// check marks, with the object and image pins and the paraxial image-plane mark; while
// Printing is -1 a second copy goes to the program's printer with y negated. It draws on the
// scale the lens drawing set, from the ray columns of the snapshot the trace handed on (what
// the trace also wrote to [Rx Detail Temp]). Nothing is drawn while a spot diagram or the
// encircled-energy curve is on show. AppState registers it as TraceState::drawRays.
void DrawRays(AppState& state, const optics::WorkingCopy& copy);

}  // namespace vm::display
