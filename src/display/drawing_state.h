#pragma once
// What the lens drawing keeps between calls and shares with the ray drawing, the editing, the
// plots and the printing: the scale of the plot, the vertices of the last drawing, the
// restore-tilt hint. One member of AppState. The flags the trace reads as well (Printing,
// TiltedRefractor) and the axis (AxisAngle, Direction) live in optics::TraceState.
#include <QString>
#include <array>
#include <cstdint>

#include "optics/engine/trace_status.h"
#include "platform/colors.h"
#include "platform/value.h"

namespace vm::display {

struct DrawingState {
  // Height of the plot in prescription units (a Single): SFactor in an inch prescription,
  // SFactor x 25.4 in a millimetre one, 4 or 10 when that is 0.
  float PlotSpan = 4.0f;
  // Vertex of surface s on the drawing, index = Surf; element 0 is the reference point (Xo, Yo).
  // Entries beyond the last surface drawn stay from earlier drawings.
  std::array<double, engine::kMaxSurf + 1> VertexX{}, VertexY{};
  // Number of the last surface drawn (a Variant holding an Integer; Empty before the first
  // drawing).
  Value SurfCount;
  // For surface s, the tilt in degrees that restores the axis behind the glass in front of it
  // (Empty where never computed).
  std::array<Value, engine::kMaxSurf + 1> RestoreTiltDeg{};
  // -1 once the restore-tilt hint was shown for the current prescription.
  int16_t TiltHintShown = 0;
  // The window of the plot on the screen (the XY plot, the spot diagram, the encircled energy),
  // in the plot's own units, as the limit boxes show it; the spot trace places its printed hits
  // by PlotYHi. PlotColor: the pen colour of the curve being drawn.
  float PlotXLo = 0, PlotXHi = 0, PlotYLo = 0, PlotYHi = 0;
  OleColor PlotColor = 0;
  // Text origin of the printed report on the page.
  float PrintX0 = 0, PrintY0 = 0;
  // The printed report's decimal tabs: for each table column 0 to 12, the page x of its
  // decimal point, 0 while the column has none yet (display/report_columns.h).
  std::array<float, 13> DecimalTabs{};
  // Cleared by every drawing that gets past its first trace.
  int16_t SkipRowRedraw = 0;
  // The prescription whose saved copy itself has surface 1 tilted, once the refusal of it was
  // shown: later drawings of it stop before surface 1 without refusing again (undoing would
  // only bring the same rows back), until surface 1 is mended.
  QString TiltedFirstRx;
  bool InTiltRefusal = false;
};

}  // namespace vm::display
