// The current-design value of a Y quantity, the X axis of a sweep's plot and the printed copy of
// the XY plot on the screen.
#include "app/app_state.h"
#include "app/program_db.h"
#include "optics/trace_state.h"
#include "plots/plot_state.h"
#include "plots/xy_plot.h"
#include "plots/y_quantities.h"
#include "platform/vb.h"

namespace vm::plots {

std::optional<float> CurrentValueOf(AppState& state, YQuantity q) {
  const YQuantityRow& row = RowOf(q);
  if (!row.value) return std::nullopt;
  const QString text = state.trace.readOuts.text(*row.value);
  if (row.valueViaNzNum) return static_cast<float>(app::NzNum(Value(text)));
  double v = 0;
  if (parseNumber(text, &v) != NumberParse::Ok) return std::nullopt;
  return static_cast<float>(v);
}

XAxis SweepXAxis(const AppState& state) {
  const PlotState& p = state.plots;
  return {display::ScreenShows::XYPlot, p.PlotXCaptionParam, optics::PlotColumn::X, p.PlotXCaption,
          state.trace.PlotSurf};
}

void DrawShownXYPlot(AppState& state, MainForm& form) {
  PlotState& p = state.plots;
  if (!p.PlotYName) return;
  if (auto v = CurrentValueOf(state, *p.PlotYName)) p.YCurrent = *v;
  DrawXYPlot(state, form, SweepXAxis(state), *p.PlotYName, state.trace.XCurrent, p.YCurrent);
}

}  // namespace vm::plots
