// The frame, band, axes, curve and marker of the XY plot, and its printed copy.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <cmath>

#include "app/program_db.h"
#include "display/drawing_state.h"
#include "optics/trace_state.h"
#include "plots/plot_fixture.h"
#include "platform/fonts.h"
#include "platform/format.h"
#include "support/read_outs.h"

namespace vm::test {
namespace {

const OleColor kBlack = QBColor(0), kRed = QBColor(12), kYellow = QBColor(14), kGreen = QBColor(2), kGrey = QBColor(8);
using Kind = DrawnItem::Kind;
using plots::YQuantity;

// A rising curve Y = p / 100 over X = p, rows 1..101.
void Rising(PlotWindow& w) {
  w.rows([](int p) { return 1.0f * p; }, [](int p) { return p / 100.0f; });
}

TEST(XYFrame, YellowFrameWithNineTicksEachWayOnTheUserScale) {
  PlotWindow w;
  Rising(w);
  w.draw();
  // X 1..200 (101 rounded up), Y 0..2: the Single .01 lies just below .01, so it rounds down
  // to 0; 1.01 rounds up to 2. dx 199, dy 2.
  const double dx = 199, dy = 2;
  EXPECT_NEAR(w.plot.ScaleLeft(), 1 - 0.1 * dx, 1e-4);
  EXPECT_NEAR(w.plot.ScaleLeft() + w.plot.ScaleWidth(), 200 + 0.1 * dx, 1e-4);
  EXPECT_NEAR(w.plot.ScaleTop(), 2 + 0.05 * dy, 1e-6);
  EXPECT_NEAR(w.plot.ScaleTop() + w.plot.ScaleHeight(), 0 - 0.15 * dy, 1e-6);
  const auto box = w.drawnIn(kYellow, Kind::Box);
  ASSERT_EQ(box.size(), 1u);
  EXPECT_FLOAT_EQ(box[0].x1, 1);
  EXPECT_FLOAT_EQ(box[0].y2, 0);
  const auto ticks = w.drawnIn(kYellow, Kind::Line);
  ASSERT_EQ(ticks.size(), 18u);
  // The fifth X tick is the long one: 0.04 dy against 0.02 dy.
  EXPECT_NEAR(ticks[8].y2 - ticks[8].y1, 0.04 * dy, 1e-6);
  EXPECT_NEAR(ticks[0].y2 - ticks[0].y1, 0.02 * dy, 1e-6);
  EXPECT_NEAR(ticks[9].x2 - ticks[9].x1, 0.02 * dx, 1e-4);  // the fifth Y tick
}

TEST(XYCurve, OnePieceThroughEveryRowInRange) {
  PlotWindow w;
  Rising(w);
  w.draw();
  const auto points = w.drawnIn(kRed, Kind::Point);
  const auto lines = w.drawnIn(kRed, Kind::Line);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(lines.size(), 100u);
  EXPECT_FLOAT_EQ(lines.back().x2, 101);
  EXPECT_FLOAT_EQ(lines.back().y2, 1.01f);
}

TEST(XYCurve, AFailedPointLeavesAGap) {
  PlotWindow w;
  // -1 .. 1 in steps of .02: row 51 is X = 0, a failed point.
  w.rows([](int p) { return (p - 51) / 50.0f; }, [](int p) { return 1.0f + p; });
  w.draw();
  const auto points = w.drawnIn(kRed, Kind::Point);
  const auto lines = w.drawnIn(kRed, Kind::Line);
  ASSERT_EQ(points.size(), 2u);  // row 1 and row 52 start a piece
  EXPECT_FLOAT_EQ(points[1].x1, 0.02f);
  EXPECT_EQ(lines.size(), 98u);  // 2..50 and 53..101
  for (const DrawnItem& l : lines) EXPECT_FALSE(l.x1 < 0 && l.x2 > 0) << "a line across the gap";
}

TEST(XYCurve, AJumpFromMinimumToMaximumLiftsThePen) {
  PlotWindow w;
  // A sawtooth: rows 1..50 rise from 1 to 2, row 51 drops to 1 again (a jump from the maximum
  // to the minimum), then rises.
  w.rows([](int p) { return 1.0f * p; }, [](int p) { return p <= 50 ? 1 + (p - 1) / 49.0f : 1 + (p - 51) / 50.0f; });
  w.draw();
  const auto points = w.drawnIn(kRed, Kind::Point);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_FLOAT_EQ(points[1].x1, 51);
  // A range of .0001 or less has no jump test.
  PlotWindow flat;
  flat.rows([](int p) { return 1.0f * p; }, [](int p) { return p % 2 ? 5.0f : 5.00005f; });
  flat.draw();
  EXPECT_EQ(flat.drawnIn(kRed, Kind::Point).size(), 1u);
}

TEST(XYCurve, HugeValuesClampedPointsOutsideSkippedOrReachedUnseen) {
  PlotWindow w;
  Rising(w);
  w.row(30, 30, 5e6f);  // clamped to 1e6
  w.draw();
  const auto lines = w.drawnIn(kRed, Kind::Line);
  bool clamped = false;
  for (const DrawnItem& l : lines) clamped = clamped || (l.x2 == 30 && l.y2 == 1e6);
  // Y autoscale puts 5e6 inside the Y range, so the clamped point is drawn at 1e6.
  EXPECT_TRUE(clamped);

  PlotWindow typed;
  Rising(typed);
  typed.row(40, 40, 7.0f);  // above the typed Y range
  typed.form.MenuPlotXScale.setChecked(false);
  typed.form.MenuPlotYScale.setChecked(false);
  typed.form.LoXAxisLabel.setText("10");
  typed.form.HiXAxisLabel.setText("90");
  typed.form.LoYAxisLabel.setText("0");
  typed.form.HiYAxisLabel.setText("1");
  typed.draw();
  const auto drawn = typed.drawnIn(kRed, Kind::Line);
  // Rows 1..9 lie left of X 10: skipped, the first line runs from row 1's point to row 10.
  EXPECT_FLOAT_EQ(drawn.front().x1, 1);
  EXPECT_FLOAT_EQ(drawn.front().x2, 10);
  // Row 40 is reached without a visible line, row 41 drawn from there; rows past 90 skipped.
  bool to40 = false, from40 = false;
  for (const DrawnItem& l : drawn) {
    to40 = to40 || l.x2 == 40;
    from40 = from40 || (l.x1 == 40 && l.y1 == 7 && l.x2 == 41);
  }
  EXPECT_FALSE(to40);
  EXPECT_TRUE(from40);
  EXPECT_FLOAT_EQ(drawn.back().x2, 90);
  for (const DrawnItem& d : typed.plot.drawn()) EXPECT_NE(d.colour, vbBlack) << "nothing drawn in black";
}

TEST(XYCurve, OnlyTheLastRowValidGivesOnePointAndNothingElse) {
  PlotWindow w;
  w.row(101, 4, 2);
  w.draw(kRadiusAxis, YQuantity::MarginalSpherical, 4, 2);
  EXPECT_EQ(w.drawnIn(kRed, Kind::Point).size(), 1u);
  EXPECT_TRUE(w.drawnIn(kRed, Kind::Line).empty());  // no marker
  EXPECT_TRUE(w.dialogs.calls().empty());
  EXPECT_EQ(w.state.app.MousePointer, app::vbArrow);
}

TEST(XYCurve, NoPointWithinTheXLimitsWarnsUnderAutoscale) {
  PlotWindow w;
  Rising(w);
  w.form.MenuPlotXScale.setChecked(false);
  w.form.LoXAxisLabel.setText("500");
  w.form.HiXAxisLabel.setText("600");
  w.draw(kRadiusAxis, YQuantity::MarginalSpherical, 550, 0.5f);
  // (View > Refresh then redraws the lens view, which has its own say without a prescription.)
  ASSERT_FALSE(w.dialogs.calls().empty());
  EXPECT_EQ(w.dialogs.calls()[0].prompt, "No data points are located within the X- and Y-axis scale ranges.");
  EXPECT_EQ(w.dialogs.calls()[0].title, "Possible Autoscale Error");
  EXPECT_TRUE(w.drawnIn(kRed, Kind::Line).empty());  // the drawing ended before the marker

  // Y typed: no message; the marker only while Next Y is disabled.
  for (bool nextY : {true, false}) {
    PlotWindow t;
    Rising(t);
    t.form.MenuPlotXScale.setChecked(false);
    t.form.MenuPlotYScale.setChecked(false);
    t.form.LoXAxisLabel.setText("500");
    t.form.HiXAxisLabel.setText("600");
    t.form.LoYAxisLabel.setText("0");
    t.form.HiYAxisLabel.setText("1");
    t.form.MenuPlotNextY.setEnabled(nextY);
    t.draw(kRadiusAxis, YQuantity::MarginalSpherical, 550, 0.5f);
    EXPECT_TRUE(t.dialogs.calls().empty());
    EXPECT_EQ(t.drawnIn(kRed, Kind::Line).size(), nextY ? 0u : 1u);
  }
}

TEST(XYMarker, AShortLineAtTheCurrentDesignWithinTheXLimits) {
  struct Case {
    float xCur, yCur;
    bool drawn;
  } cases[] = {{50, 0.5f, true}, {1, 0.5f, true}, {200, 3, true}, {201, 0.5f, false}, {50, 0, false},
               {std::nanf(""), 0.5f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xCur);
    PlotWindow w;
    Rising(w);
    w.draw(kRadiusAxis, YQuantity::MarginalSpherical, c.xCur, c.yCur);
    const auto lines = w.drawnIn(kRed, Kind::Line);
    ASSERT_EQ(lines.size(), c.drawn ? 101u : 100u);
    if (!c.drawn) continue;
    const double dy = 2;
    EXPECT_FLOAT_EQ(lines.back().x1, c.xCur);
    EXPECT_NEAR(lines.back().y1, c.yCur + 0.05 * dy, 1e-6);
    EXPECT_NEAR(lines.back().y2, c.yCur - 0.05 * dy, 1e-6);
  }
}

TEST(XYBandAndAxes, ToleranceLinesAndZeroAxesStrictlyInside) {
  struct Case {
    YQuantity y;
    plots::XAxis x;
    const char* tolText;  // the read-out of its tolerance
    std::optional<ReadOut> readout;
    float yLo, yHi;        // the data's Y range
    std::vector<double> lines;  // green lines expected at
  } cases[] = {
      {YQuantity::Osc, kRadiusAxis, "", {}, -0.01f, 0.01f, {-0.0025, 0.0025}},
      {YQuantity::MarginalSpherical, kRadiusAxis, "0.05", ReadOut::MarginalSphericalTolerance, -0.2f, 0.2f,
       {-0.05, 0.05}},
      {YQuantity::MarginalSpherical, kRadiusAxis, "0.05", ReadOut::MarginalSphericalTolerance, 0.1f, 0.2f,
       {}},  // both outside
      {YQuantity::TangentialComa, kRadiusAxis, "0.3", ReadOut::ComaTolerance, -0.2f, 0.4f, {0.3}},  // -0.3 lies below
      // No band on a zone sweep, but for Chr', even at 0.
      {YQuantity::ZonalSpherical, SweptAxis(engine::Sweep::Z, "Zone"), "0.05", ReadOut::ZonalSphericalTolerance,
       -0.2f, 0.2f, {}},
      {YQuantity::Chromatic, SweptAxis(engine::Sweep::Z, "Zone"), "0", ReadOut::ChromaticTolerance, -0.2f, 0.2f,
       {0, 0}},
      {YQuantity::FieldCurvature, kRadiusAxis, "", {}, -0.2f, 0.2f, {}},
      {YQuantity::Distortion, kRadiusAxis, "INF", ReadOut::DistortionTolerance, -0.2f, 0.2f, {}},  // no number: 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(plots::CaptionOf(c.y).toStdString() + " " + c.x.caption.toStdString());
    PlotWindow w;
    w.form.MenuPlotShowTol.setChecked(true);
    if (c.readout) test::ShowReadOut(w.state, *c.readout, c.tolText);
    w.rows([](int p) { return p - 51.5f; }, [&](int p) { return c.yLo + (c.yHi - c.yLo) * (p - 1) / 100.0f; },
           plots::ColumnOf(c.y));
    w.draw(c.x, c.y);
    std::vector<double> at;
    for (const DrawnItem& l : w.drawnIn(kGreen, Kind::Line)) at.push_back(l.y1);
    std::sort(at.begin(), at.end());
    ASSERT_EQ(at.size(), c.lines.size());
    for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], c.lines[i], 1e-7);
    // The grey zero axes, each only when its range spans 0.
    const bool ySpans = w.lim().PlotYLo < 0 && w.lim().PlotYHi > 0;
    const bool xSpans = w.lim().PlotXLo < 0 && w.lim().PlotXHi > 0;
    EXPECT_EQ(w.drawnIn(kGrey, Kind::Line).size(), size_t(ySpans) + size_t(xSpans));
  }
  PlotWindow off;
  off.form.MenuPlotShowTol.setChecked(false);
  off.rows([](int p) { return p - 51.5f; }, [](int p) { return p / 1000.0f - 0.05f; },
           optics::PlotColumn::Osc);
  off.draw(kRadiusAxis, YQuantity::Osc);
  EXPECT_TRUE(off.drawnIn(kGreen, Kind::Line).empty());
}

// The printed copy: frame and caption block on the page, then the curve and the marker's value.
TEST(XYPrintedCopy, FrameAndCaptionBlockOnThePage) {
  PlotWindow w;
  w.showStored("Cooke Triplet f/4 50mm");
  w.form.TextObjectAngle.setText("20");
  Rising(w);
  w.state.trace.Printing = -1;
  const QString pdf = QDir(QStringLiteral(VELMORA_TEST_OUTPUT_DIR)).filePath("xy-plot/printed-copy.pdf");
  QDir().mkpath(QFileInfo(pdf).path());
  Printer& page = *w.state.app.printer;
  page.setOutputFile(pdf);
  w.draw(kRadiusAxis, YQuantity::MarginalSpherical, 50, 0.5f);
  const double dx = 199, dy = 2;
  EXPECT_NEAR(page.ScaleLeft(), 1 - 0.15 * dx, 1e-4);
  EXPECT_NEAR(page.ScaleTop(), 2 + 0.3 * dy, 1e-6);
  EXPECT_NEAR(page.ScaleTop() + page.ScaleHeight(), 0 - 0.3 * dy, 1e-6);
  QStringList texts;
  for (const DrawnItem& d : page.drawn())
    if (d.kind == Kind::Text) texts << d.text;
  const QString date = FormatDate(QDate::currentDate(), "mmm-dd-yyyy");
  const QStringList expected = {
      " 2", " 0", "LA'", "", "1", "200", "Radius R(1)", "", "", "",
      "Cooke Triplet f/4 50mm",
      "Wavelength  587.6 Helium d      Red nm: 656.3      Blue nm: 486.1",
      "Object Distance = -INF", "Object Angle = 20 Deg", "", "Velmora " + date,
      "Radius R(1) = 50"};
  EXPECT_EQ(texts, expected);
  // Black frame with 11 ticks each way; the curve and marker in red on the page too.
  EXPECT_EQ(w.drawnIn(kBlack, Kind::Box, &page).size(), 1u);
  EXPECT_EQ(w.drawnIn(kBlack, Kind::Line, &page).size(), 22u);
  EXPECT_EQ(w.drawnIn(kRed, Kind::Line, &page).size(), 101u);
  EXPECT_EQ(page.DrawWidth(), 6);
  page.EndDoc();
  EXPECT_TRUE(QFileInfo::exists(pdf));
}

// The texts left of the printed frame (the Y limits and the quantity's name) end before its left
// side and start on the page, in the printer's font of the program defaults and in a larger one.
TEST(XYPrintedCopy, TheYTextsKeepClearOfTheFrame) {
  for (const double size : {0.0, 12.0}) {
    for (int k = 0; k < plots::kYQuantityCount; ++k) {
      const auto y = static_cast<YQuantity>(k);
      SCOPED_TRACE(plots::CaptionOf(y).toStdString() + " at " + std::to_string(size));
      PlotWindow w;
      w.showStored("Cooke Triplet f/4 50mm");
      Printer& page = *w.state.app.printer;
      page.setFontName(installedFontFamily(app::DLookup(w.state, "FontName", "Program Defaults", "", "").toString()));
      page.setFontSize(size > 0 ? size : app::NzNum(app::DLookup(w.state, "FontSize", "Program Defaults", "", 0)));
      // Y from -0.0123 to 0.0456: limit texts of several digits.
      w.rows([](int p) { return 1.0f * p; }, [](int p) { return -0.0123f + 0.0579f * (p - 1) / 100.0f; },
             plots::ColumnOf(y));
      w.state.trace.Printing = -1;
      page.setOutputFile(QDir::temp().filePath("velmora-xy-y-texts.pdf"));
      w.draw(kRadiusAxis, y, 50, 0.01f);
      const double frameLeft = w.lim().PlotXLo;
      int texts = 0;
      for (const DrawnItem& d : page.drawn()) {
        if (d.kind != Kind::Text || d.text.isEmpty() || d.x1 >= frameLeft) continue;
        SCOPED_TRACE(d.text.toStdString());
        ++texts;
        EXPECT_LT(d.x1 + page.TextWidth(d.text), frameLeft);
        EXPECT_GE(d.x1, page.ScaleLeft());
      }
      EXPECT_EQ(texts, 3);
      page.KillDoc();
    }
  }
}

TEST(XYPrintedCopy, AFiniteObjectPrintsItsHeightAndAPupilPlotNoValueLine) {
  PlotWindow w;
  w.show(PrescriptionBuilder("Near").object(-500, 3).surface(Spherical("N-BK7", 20, 50, 0)).surface(
      Spherical("AIR", 20, -50, 5)));
  Rising(w);
  w.state.trace.Printing = -1;
  w.state.app.printer->setOutputFile(QDir::temp().filePath("velmora-xy-near.pdf"));
  w.form.XAxisLabel.setText("L");
  w.rows([](int p) { return 1.0f * p; }, [](int p) { return p / 100.0f; }, optics::PlotColumn::PupilH);
  w.draw({display::ScreenShows::PlotHL, engine::Sweep::HTanU, optics::PlotColumn::X, "L"}, YQuantity::PupilH, 50,
         0.5f);
  QStringList texts;
  for (const DrawnItem& d : w.state.app.printer->drawn())
    if (d.kind == Kind::Text) texts << d.text;
  EXPECT_TRUE(texts.contains("Object Height = 3 mm"));
  EXPECT_EQ(texts.back(), "Velmora " + FormatDate(QDate::currentDate(), "mmm-dd-yyyy"));
  w.state.app.printer->KillDoc();
}

}  // namespace
}  // namespace vm::test
