// The axis limits of the XY plot: autoscale, typed limits, fixed ranges, the limit texts, the
// two failures before drawing, and the entry checks of the limit boxes.
#include <gtest/gtest.h>

#include "display/drawing_state.h"
#include "optics/trace_state.h"
#include "plots/plot_state.h"
#include "plots/plot_fixture.h"
#include "support/read_outs.h"

namespace vm::test {
namespace {

const QString kNoValid =
    "There are no valid data points for the LA' plot.\r\n\r\nPossible reasons include . . . \r\n\r\n"
    "- Missing index data\r\n- Oblique angles too large\r\n- No real or virtual image formed\r\n"
    "- Physically inadmissible distances or curvatures\r\n- Y-value is constant over the range of X";

TEST(XYLimitTexts, YCutToEightKeepingTheExponentXWithoutBlanks) {
  struct Case {
    float v;
    const char* y;
    const char* x;
  } cases[] = {
      {6, " 6", "6"},
      {0.5f, " .5", ".5"},
      {-0.9f, "-.9", "-.9"},
      {123.4567f, " 123.456", "123.4567"},  // Str " 123.4567" is 9 characters
      {-3.456789f, "-3.45678", "-3.456789"},
      {-1.23456e-5f, "-1.2E-05", "-1.23456E-05"},  // the exponent is kept, not cut away
      {1.23456e-5f, " 1.2E-05", "1.23456E-05"},
      {2e-5f, " 2E-05", "2E-05"},
      {1.5e12f, " 1.5E+12", "1.5E+12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(plots::YLimitText(c.v), c.y);
    EXPECT_EQ(plots::XLimitText(c.v), c.x);
  }
}

TEST(XYAutoscale, LimitsRoundedToOneDigitAndShownInTheBoxes) {
  struct Case {
    float y1, y2, y3;
    float lo, hi;
  } cases[] = {
      {2, 3.456f, 5, 2, 6},             // a whole maximum goes one unit up: 5 gives 6
      {-3.456f, -2, -1, -4, -0.9f},     // below zero the same digits: -3.456 down to -4, -1 up to -0.9
      {0.0234f, 0.05f, 0.5f, 0.02f, 0.6f},
      {123.4f, 150, 999, 100, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y1);
    PlotWindow w;
    w.row(1, 3.456f, c.y1);
    w.row(2, 9.99f, c.y2);
    w.row(3, 5, c.y3);
    w.draw();
    EXPECT_FLOAT_EQ(w.lim().PlotYLo, c.lo);
    EXPECT_FLOAT_EQ(w.lim().PlotYHi, c.hi);
    EXPECT_FLOAT_EQ(w.lim().PlotXLo, 3);
    EXPECT_FLOAT_EQ(w.lim().PlotXHi, 10);
    EXPECT_EQ(w.form.LoYAxisLabel.text(), plots::YLimitText(c.lo));
    EXPECT_EQ(w.form.HiYAxisLabel.text(), plots::YLimitText(c.hi));
    EXPECT_EQ(w.form.LoXAxisLabel.text(), "3.");  // "0.######" keeps the point of a whole number
    EXPECT_EQ(w.form.HiXAxisLabel.text(), "10.");
    EXPECT_EQ(w.form.XAxisLabel.text(), "Radius R(1)");
    EXPECT_EQ(w.form.YAxisLabel.text(), "LA'");
    EXPECT_TRUE(w.form.YAxisLabel.visible());
    EXPECT_TRUE(w.dialogs.calls().empty());
  }
}

TEST(XYAutoscale, RowsWithXZeroAreLeftOutOfTheXRange) {
  PlotWindow w;
  w.rows([](int p) { return (p - 51) / 50.0f; }, [](int p) { return 1.0f + p; });
  w.draw();
  // -1 .. 1 without row 51 (X = 0); the upper limit of 1 is raised by one unit of its leading
  // digit's next place, to 1.1, as a maximum of exactly one significant digit always is.
  EXPECT_FLOAT_EQ(w.lim().PlotXLo, -1);
  EXPECT_FLOAT_EQ(w.lim().PlotXHi, 1.1f);
}

TEST(XYAutoscale, ZoneAndIndexHaveFixedXRangesObjectDistanceTheSweepRange) {
  struct Case {
    const char* xName;
    engine::Sweep param;
    float lo, hi;
  } cases[] = {{"Zone", engine::Sweep::Z, 0, 1},
               {"Index(2)", engine::Sweep::I, 1, 2.5f},
               {"Object Distance", engine::Sweep::O, -1234.5f, -234.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xName);
    PlotWindow w;
    w.state.trace.PlotXParam = c.param;
    w.state.trace.XMin = -1234.5f;
    w.state.trace.XMax = -234.5f;
    w.form.MenuPlotXScale.setChecked(false);  // typed limits are replaced all the same
    w.form.LoXAxisLabel.setText("7");
    w.form.HiXAxisLabel.setText("8");
    w.rows([](int p) { return -1234.5f + 10.0f * (p - 1); }, [](int p) { return 0.01f * p; });
    w.draw(SweptAxis(c.param, c.xName));
    if (c.param == engine::Sweep::O) {
      // Under X autoscale the sweep range, unrounded.
      w.form.MenuPlotXScale.setChecked(true);
      w.draw(SweptAxis(c.param, c.xName));
    }
    EXPECT_FLOAT_EQ(w.lim().PlotXLo, c.lo);
    EXPECT_FLOAT_EQ(w.lim().PlotXHi, c.hi);
  }
}

// What the X axis is decides the drawing, not the caption that shows it: a zone sweep's window is
// 0 to 1 and has no tolerance band, an index sweep's window 1 to 2.5, and a pupil plot is the
// plot its caller names, whatever their captions read; a radius sweep captioned "Zone", "Index",
// "TAN U'" or "L" is drawn as any radius sweep is. (The caption's text once decided all three.)
TEST(XYAxis, TheParameterAndThePlotDecideNotTheCaption) {
  using display::ScreenShows;
  using engine::Sweep;
  constexpr float kAuto = -1;  // the window of a radius sweep of the same rows
  struct Case {
    plots::XAxis x;
    float lo, hi;
    bool band;
    ScreenShows shown;
  } cases[] = {
      {SweptAxis(Sweep::Z, "Zone"), 0, 1, false, ScreenShows::XYPlot},
      {SweptAxis(Sweep::Z, "Zonal height"), 0, 1, false, ScreenShows::XYPlot},
      {SweptAxis(Sweep::I, "Index(2)"), 1, 2.5f, true, ScreenShows::XYPlot},
      {SweptAxis(Sweep::I, "n(2)"), 1, 2.5f, true, ScreenShows::XYPlot},
      {SweptAxis(Sweep::R, "Zone"), kAuto, kAuto, true, ScreenShows::XYPlot},
      {SweptAxis(Sweep::R, "Index(2)"), kAuto, kAuto, true, ScreenShows::XYPlot},
      {SweptAxis(Sweep::R, "TAN U'"), kAuto, kAuto, true, ScreenShows::XYPlot},
      {SweptAxis(Sweep::R, "L"), kAuto, kAuto, true, ScreenShows::XYPlot},
      {{ScreenShows::PlotHTanU, Sweep::HTanU, optics::PlotColumn::X, "tan U' of the ray"}, kAuto, kAuto, true,
       ScreenShows::PlotHTanU},
      {{ScreenShows::PlotHL, Sweep::HTanU, optics::PlotColumn::X, "L of the entering ray"}, kAuto, kAuto, true,
       ScreenShows::PlotHL},
  };
  // X from 0.2 to 2.2, LA' from -0.49 to 0.51 under typed Y limits, its tolerance 0.05.
  const auto drawn = [](PlotWindow& w, const plots::XAxis& x) {
    w.form.MenuPlotShowTol.setChecked(true);
    w.form.MenuPlotYScale.setChecked(false);
    w.form.LoYAxisLabel.setText("-0.5");
    w.form.HiYAxisLabel.setText("0.6");
    test::ShowReadOut(w.state, ReadOut::MarginalSphericalTolerance, "0.05");
    w.rows([](int p) { return 0.2f + 0.02f * (p - 1); }, [](int p) { return 0.01f * p - 0.5f; });
    w.draw(x);
  };
  PlotWindow radius;
  drawn(radius, SweptAxis(Sweep::R, "Radius R(2)"));
  // Autoscaled: 0.2 and 2.2 rounded outwards to one digit.
  ASSERT_FLOAT_EQ(radius.lim().PlotXLo, 0.2f);
  ASSERT_FLOAT_EQ(radius.lim().PlotXHi, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x.caption.toStdString());
    PlotWindow w;
    drawn(w, c.x);
    EXPECT_FLOAT_EQ(w.lim().PlotXLo, c.lo == kAuto ? 0.2f : c.lo);
    EXPECT_FLOAT_EQ(w.lim().PlotXHi, c.hi == kAuto ? 3 : c.hi);
    EXPECT_EQ(w.drawnIn(kGreen, DrawnItem::Kind::Line).size(), c.band ? 2u : 0u);
    EXPECT_EQ(w.state.drawing.Screen.xCaption.plot, c.shown);
    EXPECT_EQ(w.form.XAxisLabel.text(), c.x.caption);
    EXPECT_EQ(w.dialogs.messages(), QStringList{});
  }
}

TEST(XYTypedLimits, TakenFromTheBoxesOrAutoscaledWhenEqual) {
  PlotWindow w;
  w.rows([](int p) { return 1.0f * p; }, [](int p) { return 0.1f * p; });
  w.form.MenuPlotXScale.setChecked(false);
  w.form.MenuPlotYScale.setChecked(false);
  w.form.LoXAxisLabel.setText("20");
  w.form.HiXAxisLabel.setText("80");
  w.form.LoYAxisLabel.setText("5");
  w.form.HiYAxisLabel.setText("5");  // equal: autoscaled
  w.draw();
  EXPECT_FLOAT_EQ(w.lim().PlotXLo, 20);
  EXPECT_FLOAT_EQ(w.lim().PlotXHi, 80);
  EXPECT_FLOAT_EQ(w.lim().PlotYLo, 0.1f);
  EXPECT_FLOAT_EQ(w.lim().PlotYHi, 20);
  // Two empty boxes count as equal too; a typed Y limit with a long exponent keeps it.
  w.form.LoXAxisLabel.setText("");
  w.form.HiXAxisLabel.setText("");
  w.form.LoYAxisLabel.setText("-1.23456E-05");
  w.form.HiYAxisLabel.setText("11");
  w.draw();
  EXPECT_FLOAT_EQ(w.lim().PlotXLo, 1);
  EXPECT_FLOAT_EQ(w.lim().PlotXHi, 200);
  EXPECT_EQ(w.form.LoYAxisLabel.text(), "-1.2E-05");
  EXPECT_EQ(w.form.HiYAxisLabel.text(), " 11");
}

TEST(XYFailures, NoValidYEndsWithItsMessageAndStatus) {
  PlotWindow w;
  w.rows([](int p) { return 1.0f * p; }, [](int) { return 0.0f; });
  w.form.XAxisLabel.setText("old");
  app::SetMousePointer(w.state, app::vbHourglass);
  w.draw();
  EXPECT_EQ(w.dialogs.messages(), QStringList{kNoValid});
  EXPECT_EQ(w.dialogs.lastTitle(), "Velmora");
  // The plot says so in its own state; how the last trace ended is the trace's.
  EXPECT_TRUE(w.state.plots.NoValidPoint);
  EXPECT_EQ(w.state.trace.TraceStatus(), 0);
  for (auto* box : {&w.form.HiYAxisLabel, &w.form.LoYAxisLabel, &w.form.XAxisLabel, &w.form.YAxisLabel})
    EXPECT_EQ(box->text(), "");
  EXPECT_TRUE(w.plot.drawn().empty());
  EXPECT_EQ(w.plot.BackColor(), vbBlack);
  EXPECT_EQ(w.state.app.MousePointer, app::vbArrow);  // an early end gives the pointer back
}

TEST(XYFailures, AnEmptyRangeEmptiesTheBoxesAndDrawsNothing) {
  PlotWindow w;
  w.state.trace.PlotXParam = engine::Sweep::O;
  w.state.trace.XMin = w.state.trace.XMax = 5;
  w.rows([](int) { return 5.0f; }, [](int p) { return 1.0f * p; });
  w.draw(SweptAxis(engine::Sweep::O, "Object Distance"));
  EXPECT_EQ(w.dialogs.messages(), QStringList{"The requested process could not be completed."});
  for (auto* box : {&w.form.HiYAxisLabel, &w.form.LoYAxisLabel, &w.form.XAxisLabel, &w.form.YAxisLabel,
                    &w.form.HiXAxisLabel, &w.form.LoXAxisLabel})
    EXPECT_EQ(box->text(), "");
  EXPECT_TRUE(w.plot.drawn().empty());
  EXPECT_FALSE(w.state.plots.NoValidPoint);
  EXPECT_EQ(w.state.trace.TraceStatus(), 0);
}

TEST(XYLimitBoxes, ALowerLimitMustStayBelowTheUpperOne) {
  struct Case {
    const char* box;
    const char *lo, *hi;
    const char* message;  // "" accepted
  } cases[] = {
      {"HiX", "1", "abc", "This value must be greater than 1"},  // no number: refused
      {"HiX", "1", "0.5", "This value must be greater than 1"},
      {"LoX", "3", "2", "This value must be less than 2"},
      {"LoX", "1", "2", ""},
      {"HiX", "", "", ""},  // both empty
      {"HiY", "-1", "abc", ""},  // counts as 0
      {"HiY", "0", "abc", "This value must be greater than 0"},
      {"LoY", "5", "5", "This value must be less than 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " " + c.lo + " " + c.hi);
    PlotWindow w;
    const bool x = QString(c.box).endsWith('X');
    (x ? w.form.LoXAxisLabel : w.form.LoYAxisLabel).setText(c.lo);
    (x ? w.form.HiXAxisLabel : w.form.HiYAxisLabel).setText(c.hi);
    int16_t cancel = 0;
    const QString box = c.box;
    if (box == "HiX") w.form.HiXAxisLabel_Validate(cancel);
    if (box == "LoX") w.form.LoXAxisLabel_Validate(cancel);
    if (box == "HiY") w.form.HiYAxisLabel_Validate(cancel);
    if (box == "LoY") w.form.LoYAxisLabel_Validate(cancel);
    if (QString(c.message).isEmpty()) {
      EXPECT_EQ(cancel, 0);
      EXPECT_TRUE(w.dialogs.calls().empty());
    } else {
      EXPECT_EQ(cancel, -1);
      EXPECT_EQ(w.dialogs.messages(), QStringList{c.message});
    }
  }
}

// The limits are Singles the plot scales by and the value pick writes: a typed limit beyond
// them, or one too small for them (1E400 gave an Infinity, and a pick under it wrote Infinity
// into the working copy), is refused with its message before the order is judged; the box keeps
// the focus.
TEST(XYLimitBoxes, ALimitBeyondASingleIsRefused) {
  const QString message = "Please enter 0 or a number from 1E-37 to 1E+38 in size for this limit.";
  struct Case {
    const char* box;
    const char *lo, *hi;
    bool refused;
  } cases[] = {
      {"HiX", "0", "1e400", true},    {"HiX", "0", "1e39", true},      {"LoX", "-1e39", "1", true},
      {"LoX", "1e-400", "1", true},   {"HiY", "0", "1e-308", true},    {"LoY", "-1e300", "5", true},
      {"HiX", "0", "1e38", false},    {"LoY", "-1e-37", "0", false},  {"HiX", "-1", "0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " " + c.lo + " " + c.hi);
    PlotWindow w;
    w.state.drawing.Screen.setTopY(display::ScreenShows::XYPlot);
    const bool x = QString(c.box).endsWith('X');
    (x ? w.form.LoXAxisLabel : w.form.LoYAxisLabel).setText(c.lo);
    (x ? w.form.HiXAxisLabel : w.form.HiYAxisLabel).setText(c.hi);
    int16_t cancel = 0;
    const QString box = c.box;
    if (box == "HiX") w.form.HiXAxisLabel_Validate(cancel);
    if (box == "LoX") w.form.LoXAxisLabel_Validate(cancel);
    if (box == "HiY") w.form.HiYAxisLabel_Validate(cancel);
    if (box == "LoY") w.form.LoYAxisLabel_Validate(cancel);
    EXPECT_EQ(cancel, c.refused ? -1 : 0);
    EXPECT_EQ(w.dialogs.messages(), c.refused ? QStringList{message} : QStringList{});
  }
}

TEST(XYLimitBoxes, AnyTextPassesWhileASpotDiagramIsShown) {
  for (const char* plane : {"Parax", "DLC", "Midpoint", "@ 41.2 mm"}) {
    PlotWindow w;
    w.form.HiYAxisLabel.setText(plane);
    w.state.drawing.Screen.setTopY(display::ScreenShows::SpotDiagram, plane);  // as the diagram writes it
    w.form.LoYAxisLabel.setText("zz");
    w.form.LoXAxisLabel.setText("9");
    w.form.HiXAxisLabel.setText("1");
    int16_t cancel = 0;
    w.form.HiXAxisLabel_Validate(cancel);
    w.form.LoYAxisLabel_Validate(cancel);
    EXPECT_EQ(cancel, 0) << plane;
    EXPECT_TRUE(w.dialogs.calls().empty());
  }
}

// On an XY plot the same texts typed into its top Y box are a limit like any other, checked
// against the lower one.
TEST(XYLimitBoxes, APlaneNameTypedIntoAnXYPlotsTopYBoxIsChecked) {
  for (const char* typed : {"Parax", "@ 41.2 mm"}) {
    SCOPED_TRACE(typed);
    PlotWindow w;
    w.state.drawing.Screen.setTopY(display::ScreenShows::XYPlot);
    w.form.HiYAxisLabel.setText(typed);
    w.form.LoYAxisLabel.setText("0.5");
    int16_t cancel = 0;
    w.form.HiYAxisLabel_Validate(cancel);
    EXPECT_EQ(cancel, -1);
    EXPECT_EQ(w.dialogs.messages(), QStringList{"This value must be greater than 0.5"});
  }
}

}  // namespace
}  // namespace vm::test
