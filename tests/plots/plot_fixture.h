#pragma once
// A main window with a PlotData of the test's own making, and what DrawXYPlot drew of it.
#include <QString>
#include <functional>
#include <vector>

#include "app/main_form.h"
#include "app/program_control.h"
#include "optics/trace_state.h"
#include "plots/xy_plot.h"
#include "platform/canvas.h"
#include "support/main_window.h"

namespace vm::test {

struct PlotWindow : MainWindow {
  PlotWindow() {
    state.trace.PlotData.redim(0, 101, 0, 13);
    state.app.printer = std::make_unique<Printer>();
    // The black plot shows the axis boxes; a plot is recognised by them.
    form.YAxisLabel.setVisible(false);
  }
  // Row p of PlotData: X in column 0 and y in column `col`.
  void row(int p, float x, float y, int col = 1) {
    state.trace.PlotData.at(p, 0) = x;
    state.trace.PlotData.at(p, col) = y;
  }
  // Rows 1..101 from functions of p.
  void rows(const std::function<float(int)>& x, const std::function<float(int)>& y, int col = 1) {
    for (int p = 1; p <= 101; ++p) row(p, x(p), y(p), col);
  }
  void draw(const QString& xName = QStringLiteral("Radius R(1)"), const QString& yName = QStringLiteral("LA'"),
            float xCur = 0, float yCur = 0, int16_t yCol = 1) {
    plots::DrawXYPlot(state, form, 0, yCol, xName, yName, xCur, yCur);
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
