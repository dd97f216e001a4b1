// The Y quantities of a sweep (their PlotData columns and read-outs) and the printed copy of the
// XY plot on the screen.
#include "app/app_state.h"
#include "app/program_db.h"
#include "optics/trace_state.h"
#include "plots/plot_state.h"
#include "plots/xy_plot.h"
#include "platform/vb.h"

namespace vm::plots {

YQuantity QuantityOf(const QString& yName) {
  struct Row {
    const char* name;
    YQuantity q;
  };
  static const Row rows[] = {{"LA'", {1, ReadOut::MarginalSpherical, false}},
                             {"LZA'", {2, ReadOut::ZonalSpherical, true}},
                             {"OSC", {3, ReadOut::Osc, false}},
                             {"Chr'", {6, ReadOut::Chromatic, true}},
                             {"Coma", {7, ReadOut::TangentialComa, false}},
                             {"Dst %", {8, ReadOut::Distortion, false}},
                             {"FldCurv", {9, ReadOut::FieldCurvature, false}},
                             {"L'", {4, ReadOut::MarginalL, false}},
                             {"Lz'", {5, ReadOut::ZonalL, false}}};
  for (const Row& r : rows)
    if (yName == QLatin1String(r.name)) return r.q;
  return {};
}

std::optional<float> CurrentValueOf(AppState& state, const YQuantity& q) {
  const QString text = state.trace.readOuts.text(q.readout);
  if (q.viaNzNum) return static_cast<float>(app::NzNum(Value(text)));
  double v = 0;
  if (parseNumber(text, &v) != NumberParse::Ok) return std::nullopt;
  return static_cast<float>(v);
}

void DrawShownXYPlot(AppState& state, MainForm& form) {
  PlotState& p = state.plots;
  const YQuantity q = QuantityOf(p.PlotYName);
  if (q.column == 0) return;
  p.YIndex = q.column;
  if (auto v = CurrentValueOf(state, q)) p.YCurrent = *v;
  DrawXYPlot(state, form, 0, p.YIndex, p.PlotXCaption, p.PlotYName, state.trace.XCurrent, p.YCurrent);
}

}  // namespace vm::plots
