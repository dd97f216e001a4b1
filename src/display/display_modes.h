#pragma once
// The two display modes of the main window's Plot: the white vlView (the to-scale lens drawing
// that is edited) and the trace display (black, or white with Trace > Options > White
// Background Color), where the rays are drawn and the read-outs filled. The mode is kept in
// DrawingState::Screen; Plot's background colour shows it.
#include <cstdint>
#include <optional>

#include "app/app_state_fwd.h"
#include "app/layout_preset.h"
#include "display/drawing_state.h"
#include "platform/colors.h"
#include "platform/value.h"

namespace vm::display {

// The Plot's mode, and its background colour to show it (white, black, white) on the model and
// its drawing (which the change clears).
void SetPlotMode(MainForm& form, PlotMode mode);

// The height in twips of the surface table on the trace display: one row per surface of the
// working copy, at most the layout's number, and one row for the column heads.
float TraceGridHeight(const app::LayoutPreset& preset, int rows);

// View > Zoom In and Zoom Out: the new SFactor of the prescription from its value; none leaves
// it as it is (Zoom Out of a value that is no number). Zoom In multiplies by 0.75, Zoom Out by
// 4 and then divides by 3.
std::optional<Value> ZoomedSFactor(const Value& sFactor, bool zoomIn);

}  // namespace vm::display
