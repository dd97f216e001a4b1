#pragma once
// Trace > Axial & Oblique: the full trace of the current prescription on the trace display.
// A scan of the entrance aperture with 101 pupil-scan rays finds where light from the off-axis
// object point gets through; its first and last passing points start the oblique top and bottom
// rays, their middle the chief ray; then every ray code is traced, which fills the read-outs and
// draws the rays, and the menus that need a finished trace are enabled.
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "app/app_state_fwd.h"
#include "optics/trace_state.h"

namespace vm::display {

extern const QString kMsgNoObliqueRays;

// The text of a box read as a number; none for an empty box or text that is not a number.
std::optional<double> NumberInBox(const QString& text);

// The pupil points of the oblique rays (1 to 101; 0 when no scan ray passed).
struct ObliquePoints {
  int16_t top = 0, bot = 0, chief = 0;
};

// From the pupil scan's slopes (HTanUData of the pupil-scan ray at point p): the first and the last point whose slope is not
// 0, and their middle (whole-number division), moved one point towards the upper rim for a
// positive object angle and towards the lower rim for a negative one. An angle that is no
// number leaves the middle where it is.
ObliquePoints ObliquePointsFrom(const optics::CodePointTable& htanu,
                                std::optional<double> objectAngle);

// The scan: traces pupil points 1 to 101 with traceAt, which returns the trace status, and stops
// at the first -4 (an index missing, or the marginal ray totally reflected). Returns the number
// of points traced.
int PupilScan(const std::function<int16_t(int16_t point)>& traceAt);

// What a run did: the scan points traced, and the last ray of the trace that followed (the last
// chief ray with the oblique rays, the stop-imaging ray without, the paraxial ray when the scan
// ended the run).
struct AxialObliqueRun {
  int scanPoints = 0;
  engine::RayCode lastRay = engine::RayCode::Paraxial;
};

// The whole operation on the main window `form` (MenuTraceAxialOblique_Click).
AxialObliqueRun AxialObliqueTrace(AppState& state, MainForm& form);

}  // namespace vm::display
