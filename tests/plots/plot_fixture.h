#pragma once
// A main window with a PlotData of the test's own making, and what DrawXYPlot drew of it.
#include <QString>
#include <functional>
#include <vector>

#include "app/main_form.h"
#include "app/program_control.h"
#include "optics/trace_state.h"
#include "plots/xy_plot.h"
#include "plots/y_quantities.h"
#include "platform/canvas.h"
#include "support/main_window.h"

namespace vm::test {

// The X axis of the XY plot of a sweep of param, with its caption.
inline plots::XAxis SweptAxis(engine::Sweep param, const QString& caption) {
  return {display::ScreenShows::XYPlot, param, optics::PlotColumn::X, caption};
}
inline const plots::XAxis kRadiusAxis = SweptAxis(engine::Sweep::R, QStringLiteral("Radius R(1)"));

struct PlotWindow : MainWindow {
  PlotWindow() {
    state.trace.PlotData.redim();
    state.app.printer = std::make_unique<Printer>();
    // The black plot shows the axis boxes; a plot is recognised by them.
    form.YAxisLabel.setVisible(false);
  }
  // Row p of PlotData: X in the X axis's column and y in column `col`.
  void row(int p, float x, float y, optics::PlotColumn col = optics::PlotColumn::MarginalSpherical) {
    state.trace.PlotData.at(p, optics::PlotColumn::X) = x;
    state.trace.PlotData.at(p, col) = y;
  }
  // Rows 1..101 from functions of p.
  void rows(const std::function<float(int)>& x, const std::function<float(int)>& y,
            optics::PlotColumn col = optics::PlotColumn::MarginalSpherical) {
    for (int p = 1; p <= 101; ++p) row(p, x(p), y(p), col);
  }
  // The quantity y, whose column the rows were written into.
  void draw(const plots::XAxis& x = kRadiusAxis, plots::YQuantity y = plots::YQuantity::MarginalSpherical,
            float xCur = 0, float yCur = 0) {
    plots::DrawXYPlot(state, form, x, y, xCur, yCur);
  }
  // What the plot drew in one colour, of one kind.
  std::vector<DrawnItem> drawnIn(OleColor colour, DrawnItem::Kind kind, const Surface* s = nullptr) const {
    std::vector<DrawnItem> out;
    for (const DrawnItem& d : (s ? s : &plot)->drawn())
      if (d.colour == colour && d.kind == kind) out.push_back(d);
    return out;
  }
  const display::DrawingState& lim() const { return state.drawing; }
};

}  // namespace vm::test
