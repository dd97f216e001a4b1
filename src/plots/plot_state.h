#pragma once
// The XY plot's share of the program state. The sweep inputs the trace reads (PlotXParam,
// XRangeFrac, XMin, XMax, XCurrent, PlotSurf, the holds) live in optics::TraceState; the plot
// limits and PlotColor in display::DrawingState.
#include <QString>
#include <cstdint>
#include <optional>

#include "optics/engine/trace_engine.h"
#include "plots/y_quantity.h"

namespace vm::plots {

struct PlotState {
  QString PlotXCaption;  // caption of the swept parameter, the X-axis caption ("Radius R(3)")
  // The parameter that caption names, chosen with it. A cancelled range question clears the
  // trace's PlotXParam and leaves these two.
  engine::Sweep PlotXCaptionParam = engine::Sweep::None;
  // The Y quantity shown (its column of PlotData, YIndex, is its row's); none before the first
  // Plot.
  std::optional<YQuantity> PlotYName;
  float YCurrent = 0;    // its value in the current design (the marker's Y)
  // Set by the last drawing of the plot when its Y quantity had no valid point in the sweep (the
  // message said so and nothing was drawn): Next Y then draws the next one in the cycle.
  bool NoValidPoint = false;
};

}  // namespace vm::plots
