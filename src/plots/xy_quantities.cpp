// The Y quantities of a sweep (their PlotData columns and read-outs) and the printed copy of the
// XY plot on the screen.
#include "app/main_form.h"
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
  static const Row rows[] = {{"LA'", {1, 6, false}},    {"LZA'", {2, 7, true}},     {"OSC", {3, 8, false}},
                             {"Chr'", {6, 9, true}},    {"Coma", {7, 10, false}},   {"Dst %", {8, 11, false}},
                             {"FldCurv", {9, 19, false}}, {"L'", {4, 1, false}},     {"Lz'", {5, 2, false}}};
  for (const Row& r : rows)
    if (yName == QLatin1String(r.name)) return r.q;
  return {};
}

std::optional<float> CurrentValueOf(MainForm& form, const YQuantity& q) {
  const QString text = form.TextD[q.readout].text();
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
  if (auto v = CurrentValueOf(form, q)) p.YCurrent = *v;
  DrawXYPlot(state, form, 0, p.YIndex, p.PlotXCaption, p.PlotYName, state.trace.XCurrent, p.YCurrent);
}

}  // namespace vm::plots
