#pragma once
// What the first half of DrawXYPlot (the limits and boxes, xy_scale.cpp) hands to the second
// (frame, band, axes, curve and marker, xy_frame.cpp).
#include <QString>
#include <cstdint>

#include "app/app_state_fwd.h"
#include "plots/xy_plot.h"

namespace vm::plots {

struct XYDrawing {
  XAxis x;
  YQuantity y = YQuantity::MarginalSpherical;
  float xCur = 0, yCur = 0;
  float dx = 0, dy = 0;  // |PlotXHi - PlotXLo|, |PlotYHi - PlotYLo|, both nonzero
  ColumnExtremes yExtremes;  // of the nonzero Y values
  QString yHiText, yLoText, xHiText, xLoText;  // the limit texts
};

// The second half of the drawing, on the limits in state.drawing.
void DrawFrameAndCurve(AppState& state, MainForm& form, const XYDrawing& d);

}  // namespace vm::plots
