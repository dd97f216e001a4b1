#pragma once
// The XY plot: one aberration of the current prescription against one design parameter swept
// over 101 points. The XY Plot menu takes a surface snapshot and offers the parameters of the
// current surface (xy_plot_menu.cpp); Plot asks the coupling questions and the range, sweeps
// through TraceRx into PlotData (xy_sweep.cpp), and DrawXYPlot draws one column against
// another: the axis limits and boxes (xy_scale.cpp), then the frame, band, axes, curve and
// marker, on the printer page as well while a copy is printed (xy_frame.cpp).
#include <QString>
#include <cstdint>
#include <optional>

#include "app/app_state_fwd.h"
#include "display/drawing_state.h"
#include "optics/engine/trace_engine.h"
#include "optics/plot_table.h"
#include "optics/read_outs.h"
#include "plots/y_quantity.h"

namespace vm::app {
struct ObjectBoxes;
struct PlotBoxes;
}  // namespace vm::app

namespace vm::plots {

// ---- the menu ----

// The surface snapshot of the XY Plot menu from the working copy (state.trace.surfaces); entries
// past the last surface read are 0. It stops before the Type of the first row with a missing
// index (-2).
void TakeSurfaceSnapshot(AppState& state);

// ---- the sweep ----

// XY Plot > Plot: the swept parameter with its coupling questions, the range, the 101 traces of
// the sweep, then the first quantity drawn on the window `form`.
void PlotSweep(AppState& state, MainForm& form);

// The element curvature of surfaces s and s + 1 from the snapshot (0 while the element-curvature
// hold is clear).
float ElementCurvature(AppState& state, int16_t s);
// Sets XCurrent to the value of the parameter param at surface s (O: the object distance text,
// which leaves no current value, NaN, for an object at infinity; Z: the zone box).
void GetXParamValue(AppState& state, const app::ObjectBoxes& boxes, engine::Sweep param, int16_t s,
                    const QString& objectDistance);
// Asks the Min-to-Max range and shows it in the X axis boxes; sets param to None when the user
// cancels.
void AskXRange(AppState& state, const app::PlotBoxes& boxes, float current, engine::Sweep& param);
// The 101 traces of the sweep set up in state.trace into PlotData (dimensioned afresh); the
// oblique rays too when the object boxes put the object off the axis.
void SweepPlotData(AppState& state, const app::ObjectBoxes& boxes);

// ---- the drawing ----

// The X axis of a drawing: the plot it belongs to (the XY plot, or H' against tan U' or L), the
// parameter an XY plot swept (a zone's and an index's fixed window, no tolerance band for a zone),
// its column of PlotData, the caption, which shows them and decides nothing, and the surface
// whose parameter was swept (the trace's PlotSurf).
struct XAxis {
  display::ScreenShows plot = display::ScreenShows::XYPlot;
  engine::Sweep param = engine::Sweep::None;
  optics::PlotColumn column = optics::PlotColumn::X;
  QString caption;
  int16_t surface = 0;
};
// The X axis of the last sweep's plot.
XAxis SweepXAxis(const AppState& state);

// Draws the quantity y (its column of PlotData) against the X axis's column: limits, axis boxes,
// frame, tolerance band, zero axes, curve and a marker at (xCur, yCur) (none when yCur is 0 or
// xCur is NaN); on the printer page as well while state.trace.Printing is set.
void DrawXYPlot(AppState& state, MainForm& form, const XAxis& x, YQuantity y, float xCur, float yCur);

// The printed copy of the XY plot on the screen: the quantity shown (PlotYName) drawn once more
// with Printing set by the print command, without moving on to the next quantity.
void DrawShownXYPlot(AppState& state, MainForm& form);

// ---- number texts and limits (pure) ----

// The axis-box text of a Y limit: the Str form cut to 8 characters, trailing blanks and a final
// point dropped; an exponent is kept by shortening the mantissa ("-1.2E-05").
QString YLimitText(float v);
// The axis-box text of an X limit: the Str form without blanks or a final point.
QString XLimitText(float v);

// The extremes of the nonzero values of one column of PlotData, rows 1 to 101.
struct ColumnExtremes {
  float min = 3e10f, max = -3e10f;
  bool anyNonzero = false;
};
ColumnExtremes ExtremesOf(AppState& state, optics::PlotColumn col);

// The value of the quantity in the current design, or none when its read-out holds no number
// (and the quantity is not read through NzNum) or it has no read-out (H').
std::optional<float> CurrentValueOf(AppState& state, YQuantity q);

}  // namespace vm::plots
