// The Y quantities of a sweep (their PlotData columns and read-outs), the X axis of its plot and
// the printed copy of the XY plot on the screen.
#include "app/app_state.h"
#include "app/program_db.h"
#include "optics/trace_state.h"
#include "plots/plot_state.h"
#include "plots/xy_plot.h"
#include "platform/vb.h"

namespace vm::plots {

std::optional<YQuantity> QuantityOf(const QString& yName) {
  using optics::PlotColumn;
  struct Row {
    const char* name;
    YQuantity q;
  };
  static const Row rows[] = {{"LA'", {PlotColumn::MarginalSpherical, ReadOut::MarginalSpherical, false}},
                             {"LZA'", {PlotColumn::ZonalSpherical, ReadOut::ZonalSpherical, true}},
                             {"OSC", {PlotColumn::Osc, ReadOut::Osc, false}},
                             {"Chr'", {PlotColumn::Chromatic, ReadOut::Chromatic, true}},
                             {"Coma", {PlotColumn::TangentialComa, ReadOut::TangentialComa, false}},
                             {"Dst %", {PlotColumn::Distortion, ReadOut::Distortion, false}},
                             {"FldCurv", {PlotColumn::FieldCurvature, ReadOut::FieldCurvature, false}},
                             {"L'", {PlotColumn::MarginalL, ReadOut::MarginalL, false}},
                             {"Lz'", {PlotColumn::ZonalL, ReadOut::ZonalL, false}}};
  for (const Row& r : rows)
    if (yName == QLatin1String(r.name)) return r.q;
  return std::nullopt;
}

std::optional<float> CurrentValueOf(AppState& state, const YQuantity& q) {
  const QString text = state.trace.readOuts.text(q.readout);
  if (q.viaNzNum) return static_cast<float>(app::NzNum(Value(text)));
  double v = 0;
  if (parseNumber(text, &v) != NumberParse::Ok) return std::nullopt;
  return static_cast<float>(v);
}

XAxis SweepXAxis(const AppState& state) {
  const PlotState& p = state.plots;
  return {display::ScreenShows::XYPlot, p.PlotXCaptionParam, optics::PlotColumn::X, p.PlotXCaption};
}

void DrawShownXYPlot(AppState& state, MainForm& form) {
  PlotState& p = state.plots;
  const std::optional<YQuantity> q = QuantityOf(p.PlotYName);
  if (!q) return;
  p.YIndex = q->column;
  if (auto v = CurrentValueOf(state, *q)) p.YCurrent = *v;
  DrawXYPlot(state, form, SweepXAxis(state), p.YIndex, p.PlotYName, state.trace.XCurrent, p.YCurrent);
}

}  // namespace vm::plots
