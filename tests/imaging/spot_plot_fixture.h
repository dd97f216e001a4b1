#pragma once
// The main window of the spot and encircled-energy plot tests: the reference plano-convex lens
// on the list's row (units mm, 587.6 nm), hits made by the test, and the printer on demand.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <memory>
#include <vector>

#include "imaging/spot_hits.h"
#include "imaging/spot_plot_view.h"
#include "optics/trace_state.h"
#include "platform/canvas.h"
#include "support/main_window.h"
#include "support/qt_print.h"
#include "support/temp_folder.h"

namespace vm::test {

class SpotPlotTest : public testing::Test {
 protected:
  SpotPlotTest() {
    w_.show(ReferencePlanoConvex());
    form_.TextUnits.setText("mm");
    form_.MenuTraceSpotAutoscale.setChecked(true);
  }

  // One pass on `planes` planes; each point is (x, y) on every plane; `incident` rays entered.
  void SetHits(const std::vector<std::array<double, 2>>& points, int planes = 1, int incident = -1) {
    hits_.reserve(static_cast<int>(points.size()) + 1);
    hits_.startPass(planes);
    for (const auto& p : points) {
      const double x[3] = {p[0], p[0], p[0]}, y[3] = {p[1], p[1], p[1]};
      hits_.add(x, y);
    }
    hits_.IncidentRays = static_cast<int16_t>(incident < 0 ? hits_.SpotCount : incident);
  }

  // A copy in progress on the program's printer.
  Printer& StartPrinting(int16_t orientation = vbPRORPortrait) {
    state_.app.printer = std::make_unique<Printer>();
    state_.app.printer->setOutputFolder(out_.path());
    state_.app.printer->setOrientation(orientation);
    state_.trace.Printing = -1;
    return *state_.app.printer;
  }

  static std::vector<DrawnItem> Of(const Surface& s, DrawnItem::Kind kind) {
    std::vector<DrawnItem> out;
    for (const DrawnItem& it : s.drawn())
      if (it.kind == kind) out.push_back(it);
    return out;
  }
  static std::vector<QString> Texts(const Surface& s) {
    std::vector<QString> out;
    for (const DrawnItem& it : Of(s, DrawnItem::Kind::Text))
      if (!it.text.isEmpty()) out.push_back(it.text);
    return out;
  }
  static bool IsCredit(const QString& text) {
    return QRegularExpression("^Velmora [A-Z][a-z]{2}-\\d\\d-\\d{4}$").match(text).hasMatch();
  }

  MainWindow w_;
  AppState& state_ = w_.state;
  imaging::SpotPlotView form_{w_.form};
  Canvas& plot_ = w_.plot;
  ScriptedDialogs& dialogs_ = w_.dialogs;
  imaging::SpotHits hits_;
  TempFolder out_;
};

}  // namespace vm::test
