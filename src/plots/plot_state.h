#pragma once
// The XY plot's share of the program state. The sweep inputs the trace reads (PlotXParam,
// XRangeFrac, XMin, XMax, XCurrent, PlotSurf, the holds) live in optics::TraceState; the plot
// limits and PlotColor in display::DrawingState.
#include <QString>
#include <cstdint>

namespace vm::plots {

struct PlotState {
  QString PlotXCaption;  // caption of the swept parameter, the X-axis caption ("Radius R(3)")
  QString PlotYName;     // the Y quantity shown: "LA'", "LZA'", "OSC", "Chr'", ...
  int16_t YIndex = 1;    // its column of PlotData
  float YCurrent = 0;    // its value in the current design (the marker's Y)
  // Set by the last drawing of the plot when its Y quantity had no valid point in the sweep (the
  // message said so and nothing was drawn): Next Y then draws the next one in the cycle.
  bool NoValidPoint = false;
};

}  // namespace vm::plots
