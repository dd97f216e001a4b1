// XY Plot > Next Y: the cycle of the quantities of the last sweep, the groups it skips, the
// quantities without a valid point, and the printed copy that does not advance.
#include <gtest/gtest.h>

#include "catalogue/catalogue_state.h"
#include "display/axial_oblique.h"
#include "display/drawing_state.h"
#include "plots/next_y.h"
#include "platform/vb.h"
#include "plots/plot_fixture.h"
#include "plots/plot_state.h"
#include "plots/xy_plot.h"
#include "plots/y_quantities.h"

namespace vm::test {
namespace {

using optics::PlotColumn;
using plots::YQuantity;

const QString kCooke = QStringLiteral("Cooke Triplet f/4 50mm");

// The Cooke triplet (20 degrees off the axis) traced, then LA' swept against R(1) over 10 %.
struct NextYWindow : MainWindow {
  explicit NextYWindow(void (MainForm::*x)() = &MainForm::MenuPlotXR_Click) {
    state.app.printer = std::make_unique<Printer>();
    showStored(kCooke);
    form.MenuTrace_Click();
    display::AxialObliqueTrace(state, form);
    catalogue::SetCurrentSurface(form, 1);
    form.MenuPlot_Click();
    (form.*x)();
    form.MenuPlotRange10_Click();
    dialogs.queueMsgBox(vbNo);  // no constant element curvature
    form.MenuPlotPlot_Click();
    dialogs.clear();
  }
  // The names shown by n presses of Next Y.
  QStringList press(int n) {
    QStringList shown;
    for (int k = 0; k < n; ++k) {
      form.MenuPlotNextY_Click();
      shown << form.YAxisLabel.text();
    }
    return shown;
  }
};

TEST(NextY, TheCycleOfTheQuantitiesWithEveryGroupOnAndTheObjectOffTheAxis) {
  NextYWindow w;
  ASSERT_EQ(w.form.YAxisLabel.text(), "LA'");
  ASSERT_TRUE(w.form.MenuPlotYDst.checked());
  w.form.MenuPlotYL_Click();
  EXPECT_EQ(w.press(9), (QStringList{"LZA'", "OSC", "Chr'", "Coma", "Dst %", "FldCurv", "L'", "Lz'", "LA'"}));
  EXPECT_TRUE(w.dialogs.messages().isEmpty());
  // Each quantity is its column of the sweep, and the marker its read-out of the design.
  w.press(4);
  EXPECT_EQ(w.state.plots.PlotYName, YQuantity::TangentialComa);
  EXPECT_FLOAT_EQ(w.state.plots.YCurrent, static_cast<float>(Val(w.form.TextD(10).text())));
  // The Y limits enclose the Coma column's extremes.
  float lo = 1e30f, hi = -1e30f;
  for (int p = 1; p <= 101; ++p) {
    const float v = w.state.trace.PlotData.get(p, PlotColumn::TangentialComa);
    if (v == 0) continue;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LE(w.state.drawing.PlotYLo, lo);
  EXPECT_GE(w.state.drawing.PlotYHi, hi);
  EXPECT_TRUE(w.state.skippedSteps.empty());
}

TEST(NextY, GroupsSwitchedOffAreSkipped) {
  NextYWindow w;
  w.form.MenuPlotYDst_Click();  // off: Coma, Dst %, FldCurv
  EXPECT_EQ(w.press(4), (QStringList{"LZA'", "OSC", "Chr'", "LA'"}));
  w.form.MenuPlotYL_Click();  // on
  EXPECT_EQ(w.press(6), (QStringList{"LZA'", "OSC", "Chr'", "L'", "Lz'", "LA'"}));
}

TEST(NextY, AZoneSweepNeverShowsTheQuantitiesOfTheFullAperture) {
  NextYWindow w(&MainForm::MenuPlotXZone_Click);
  ASSERT_EQ(w.form.XAxisLabel.text(), "Zone");
  ASSERT_EQ(w.form.YAxisLabel.text(), "LZA'");
  EXPECT_EQ(w.press(3), (QStringList{"Chr'", "LZA'", "Chr'"}));
  w.form.MenuPlotYL_Click();
  EXPECT_EQ(w.press(3), (QStringList{"Lz'", "LZA'", "Chr'"}));
}

TEST(NextY, TheTableOfSuccessors) {
  using Q = YQuantity;
  struct Case {
    std::optional<Q> current;
    bool zone, onAxis, lGroup;
    Q next;
  };
  const Case cases[] = {
      {Q::Chromatic, false, true, true, Q::MarginalL},   {Q::Chromatic, false, true, false, Q::MarginalSpherical},
      {Q::Chromatic, false, false, false, Q::TangentialComa}, {Q::Chromatic, true, false, false, Q::ZonalL},
      {Q::ZonalSpherical, true, false, false, Q::Chromatic},  {Q::ZonalSpherical, false, false, false, Q::Osc},
      {Q::ZonalL, true, false, false, Q::ZonalSpherical},   {Q::ZonalL, false, false, false, Q::MarginalSpherical},
      {Q::FieldCurvature, false, false, true, Q::MarginalL}, {Q::FieldCurvature, true, false, false, Q::MarginalSpherical},
      {Q::Osc, true, false, false, Q::Chromatic},   {std::nullopt, false, false, false, Q::MarginalSpherical},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current ? plots::CaptionOf(*c.current).toStdString() : std::string("none"));
    EXPECT_EQ(plots::NextYQuantity(c.current, {c.zone, c.onAxis, c.lGroup}), c.next);
  }
}

TEST(NextY, AQuantityWithoutValidPointsIsReportedOnceAndSkipped) {
  NextYWindow w;
  // LZA' and OSC have no valid point.
  for (int p = 1; p <= 101; ++p) {
    w.state.trace.PlotData.at(p, PlotColumn::ZonalSpherical) = 0;
    w.state.trace.PlotData.at(p, PlotColumn::Osc) = 0;
  }
  const int16_t swept = w.state.trace.TraceStatus();  // how the sweep's last trace ended
  EXPECT_EQ(w.press(1), QStringList{"Chr'"});
  ASSERT_EQ(w.dialogs.messages().size(), 1);
  EXPECT_TRUE(w.dialogs.messages()[0].startsWith("There are no valid data points for the LZA' plot."));
  // The plot keeps its flag to itself: the trace's status is as the sweep left it.
  EXPECT_FALSE(w.state.plots.NoValidPoint);
  EXPECT_EQ(w.state.trace.TraceStatus(), swept);
}

// The plot's "no valid point" belongs to the drawing it came from: after a plot of LA' without a
// valid point (the sweep's own drawing), Next Y draws LZA', the next quantity, and stops there.
TEST(NextY, AfterAPlotWithoutValidPointTheNextQuantityIsDrawnAndKept) {
  NextYWindow w;
  for (int p = 1; p <= 101; ++p) w.state.trace.PlotData.at(p, PlotColumn::MarginalSpherical) = 0;
  plots::DrawXYPlot(w.state, w.form, plots::SweepXAxis(w.state), YQuantity::MarginalSpherical,
                    w.state.trace.XCurrent, w.state.plots.YCurrent);
  ASSERT_EQ(w.dialogs.messages().size(), 1);
  ASSERT_TRUE(w.dialogs.messages()[0].startsWith("There are no valid data points for the LA' plot."));
  EXPECT_EQ(w.press(1), QStringList{"LZA'"});
  EXPECT_EQ(w.state.plots.PlotYName, YQuantity::ZonalSpherical);
  EXPECT_EQ(w.dialogs.messages().size(), 1);
}

TEST(NextY, WithNoValidPointAnywhereItStopsAfterOneCycleWithOneMessage) {
  NextYWindow w;
  for (int p = 1; p <= 101; ++p)
    for (PlotColumn c : {PlotColumn::MarginalSpherical, PlotColumn::ZonalSpherical, PlotColumn::Osc,
                         PlotColumn::MarginalL, PlotColumn::ZonalL, PlotColumn::Chromatic,
                         PlotColumn::TangentialComa, PlotColumn::Distortion, PlotColumn::FieldCurvature})
      w.state.trace.PlotData.at(p, c) = 0;
  w.form.MenuPlotYL_Click();
  w.form.MenuPlotNextY_Click();
  ASSERT_EQ(w.dialogs.messages().size(), 1);
  EXPECT_TRUE(w.dialogs.messages()[0].startsWith("There are no valid data points for the LZA' plot."));
  EXPECT_TRUE(w.form.YAxisLabel.text().isEmpty());
  // Only LA' left with points: the cycle comes back to it and draws it.
  w.dialogs.clear();
  w.state.trace.PlotData.at(60, PlotColumn::MarginalSpherical) = 0.5f;
  w.state.trace.PlotData.at(61, PlotColumn::MarginalSpherical) = 0.6f;
  w.state.plots.PlotYName = YQuantity::MarginalSpherical;
  w.form.MenuPlotNextY_Click();
  EXPECT_EQ(w.dialogs.messages().size(), 1);
  EXPECT_EQ(w.form.YAxisLabel.text(), "LA'");
}

TEST(NextY, APrintedCopyDrawsTheQuantityShownWithoutAdvancing) {
  NextYWindow w;
  w.press(2);
  ASSERT_EQ(w.form.YAxisLabel.text(), "OSC");
  w.state.trace.Printing = -1;
  w.form.MenuPlotNextY_Click();
  w.state.trace.Printing = 0;
  EXPECT_EQ(w.form.YAxisLabel.text(), "OSC");
  EXPECT_EQ(w.state.plots.PlotYName, YQuantity::Osc);
  bool printedName = false;
  for (const DrawnItem& d : w.state.app.printer->drawn()) printedName |= d.text == "OSC";
  EXPECT_TRUE(printedName);
}

}  // namespace
}  // namespace vm::test
