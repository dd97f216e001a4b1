// XY Plot > Plot: the menu's choices, the coupling questions, the range and the sweep values, each
// checked against the working copy traced plainly with the rows changed the way the sweep changes
// them (the swept value, and the coupled surface's value where a coupling holds).
#include <gtest/gtest.h>

#include <cmath>

#include "app/program_db.h"
#include "catalogue/catalogue_state.h"
#include "display/axial_oblique.h"
#include "display/drawing_state.h"
#include "optics/trace_rx.h"
#include "plots/plot_fixture.h"
#include "platform/vb.h"

namespace vm::test {
namespace {

using optics::PlotColumn;

const QString kCooke = QStringLiteral("Cooke Triplet f/4 50mm");

RowIndices Glass() { return {1.5168, 1.51432, 1.52238}; }  // N-BK7 at d, C and F (Schott)
RowIndices Air() { return {1, 1, 1}; }
RowIndices Mirror() { return {-1, -1, -1}; }

SurfaceSpec Surf(const QString& type, const QString& medium, double r, double xdist, RowIndices n,
                 double dia = 40) {
  SurfaceSpec s = Spherical(medium, dia, r, xdist);
  s.type = type;
  s.indices = n;
  return s;
}

// A window whose prescription has had its Axial & Oblique trace, as the XY Plot menu needs.
struct SweepWindow : MainWindow {
  explicit SweepWindow(const PrescriptionBuilder* rx = nullptr) {
    state.app.printer = std::make_unique<Printer>();
    if (rx)
      show(*rx);
    else
      showStored(kCooke);
    form.MenuTrace_Click();
    display::AxialObliqueTrace(state, form);
    dialogs.clear();
  }
  // Opens the menu with surface s current, ticks the X item and the range item, plots.
  void sweep(const QString& s, void (MainForm::*x)(), void (MainForm::*range)()) {
    catalogue::SetCurrentSurface(form, s.toInt());
    form.MenuPlot_Click();
    (form.*x)();
    (form.*range)();
    form.MenuPlotPlot_Click();
  }
  float X(int p) const { return state.trace.PlotData.get(p, PlotColumn::X); }
  float col(int p, PlotColumn c) const { return state.trace.PlotData.get(p, c); }
  // The marginal image distance L' of a plain trace after the rows were changed; the working
  // copy is put back afterwards.
  double plainTraceLPrime(const std::vector<std::tuple<int, QString, double>>& changes) {
    std::vector<std::tuple<int, QString, double>> old;
    for (const auto& [surf, field, value] : changes) {
      old.emplace_back(surf, field,
                       state.app.ProgramDb->scalar("SELECT [" + field + "] FROM [Rx Detail Temp] WHERE Surf = ?", {surf})
                           .toDouble());
      app::RunSQL(state, "UPDATE [Rx Detail Temp] SET [" + field + "] = ? WHERE Surf = ?", {value, surf});
    }
    optics::TraceRx(state, RayCode::Paraxial, RayCode::StopImaging);
    const double l = state.trace.results().rayResult(RayCode::Marginal, 0);
    for (const auto& [surf, field, value] : old)
      app::RunSQL(state, "UPDATE [Rx Detail Temp] SET [" + field + "] = ? WHERE Surf = ?", {value, surf});
    return l;
  }
};

TEST(XYPlotMenu, TheItemsOfTheCurrentSurface) {
  SweepWindow w;
  catalogue::SetCurrentSurface(w.form, 1);
  w.form.MenuPlotXThick.setChecked(true);
  w.form.MenuPlotXEcc.setChecked(true);
  w.form.MenuPlot_Click();
  EXPECT_EQ(w.form.MenuPlotXR.caption(), "R(1)");
  EXPECT_EQ(w.form.MenuPlotXThick.caption(), "Thick or Dist(0 to 1)");
  EXPECT_TRUE(w.form.MenuPlotXR.enabled());
  EXPECT_FALSE(w.form.MenuPlotXThick.enabled());  // surface 1
  EXPECT_FALSE(w.form.MenuPlotXThick.checked());
  EXPECT_FALSE(w.form.MenuPlotXEcc.enabled());  // a Sphere
  EXPECT_FALSE(w.form.MenuPlotXEcc.checked());
  for (auto* item : {&w.form.MenuPlotXB, &w.form.MenuPlotXC, &w.form.MenuPlotXD}) EXPECT_FALSE(item->enabled());
  EXPECT_TRUE(w.form.MenuPlotXIndex.enabled());  // N-LAK9 behind it
  EXPECT_TRUE(w.form.MenuPlotHL.enabled());      // 20 degrees off the axis
  // Surface 3 is the iris: no radius, no index.
  catalogue::SetCurrentSurface(w.form, 3);
  w.form.MenuPlotXR.setChecked(true);
  w.form.MenuPlot_Click();
  EXPECT_EQ(w.form.MenuPlotXThick.caption(), "Thick or Dist(2 to 3)");
  EXPECT_FALSE(w.form.MenuPlotXR.enabled());
  EXPECT_FALSE(w.form.MenuPlotXR.checked());
  EXPECT_FALSE(w.form.MenuPlotXIndex.enabled());
  EXPECT_TRUE(w.form.MenuPlotXThick.enabled());
  // Index ticked: only Min-to-Max.
  w.form.MenuPlotXIndex_Click();
  EXPECT_FALSE(w.form.MenuPlotResetX.enabled());
  w.form.MenuPlot_Click();
  EXPECT_FALSE(w.form.MenuPlotRange1.enabled());
  EXPECT_FALSE(w.form.MenuPlotRange1.checked());
  EXPECT_FALSE(w.form.MenuPlotRange50.enabled());
  EXPECT_TRUE(w.form.MenuPlotRangeMinMax.checked());
  // X AutoScale goes with the spot diagram's and locks the X boxes.
  w.form.MenuPlotXScale_Click();
  EXPECT_FALSE(w.form.MenuPlotXScale.checked());
  EXPECT_FALSE(w.form.MenuTraceSpotAutoscale.checked());
  EXPECT_FALSE(w.form.HiXAxisLabel.locked());
  EXPECT_TRUE(w.state.skippedSteps.empty());
}

TEST(XYSweep, RelativeRangeOfRadiusOneOfTheCookeTriplet) {
  SweepWindow w;
  w.dialogs.queueMsgBox(vbNo);  // constant element curvature? (glass behind surface 1)
  w.sweep("1", &MainForm::MenuPlotXR_Click, &MainForm::MenuPlotRange10_Click);
  EXPECT_EQ(w.dialogs.messages(), QStringList{"Maintain constant element curvature for this plot?"});
  EXPECT_EQ(w.state.trace.PlotXParam, engine::Sweep::R);
  EXPECT_FLOAT_EQ(w.state.trace.XCurrent, 23.713f);
  // X = (1 - 0.1 (51 - p) / 50) R: 0.9 R at point 1, R at 51, 1.1 R at 101, in equal steps.
  // (Past about 24.65 the marginal ray no longer passes the stop at the full pupil; those
  // points lower the start height as a plain trace does.)
  for (int p : {1, 26, 51}) EXPECT_NEAR(w.X(p), (1 - 0.1 * (51 - p) / 50.0) * 23.713, 2e-5) << p;
  // Point 51 is the design itself: its LA' is the read-out of the full trace.
  EXPECT_NEAR(w.col(51, PlotColumn::MarginalSpherical), Val(w.form.TextD(6).text()), 1e-4);
  // Point 1 is the design with R(1) = 0.9 R traced plainly (which reads the radius rounded to
  // three decimals: 21.342 for 21.3417).
  w.plainTraceLPrime({{1, "R_of_C", w.X(1)}});
  EXPECT_NEAR(w.col(1, PlotColumn::MarginalSpherical), w.state.trace.results().marginalSpherical[0], 1e-4);
  // The plot: LA' against the radius, the marker at the design.
  EXPECT_EQ(w.form.XAxisLabel.text(), "Radius R(1)");
  EXPECT_EQ(w.form.YAxisLabel.text(), "LA'");
  EXPECT_TRUE(w.form.MenuPlotNextY.enabled());
  EXPECT_FALSE(w.form.MenuViewRefresh.enabled());
  EXPECT_EQ(w.state.app.MousePointer, app::vbDefault);
  EXPECT_EQ(w.dialogs.messages().size(), 1);
}

TEST(XYSweep, MinToMaxRangeIsAskedAndKept) {
  SweepWindow w;
  w.dialogs.queueMsgBox(vbNo);
  w.dialogs.queueInputBox("20 , 23");
  w.sweep("1", &MainForm::MenuPlotXR_Click, &MainForm::MenuPlotRangeMinMax_Click);
  const auto asked = w.dialogs.calls(ScriptedDialogs::Kind::InputBox);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].prompt,
            "Enter the Min-to-Max Range for the X-Axis Parameter, Radius R(1). Enter as ' Xmin , Xmax '.");
  EXPECT_EQ(asked[0].title, "Setting Min-Max Range for Radius R(1)");
  EXPECT_EQ(w.state.trace.XRangeFrac, 0);
  for (int p : {1, 2, 51, 101}) EXPECT_NEAR(w.X(p), 20 + 3 * (p - 1) / 100.0, 1e-5) << p;
  EXPECT_EQ(w.form.LoXAxisLabel.text(), "20.");
  EXPECT_FLOAT_EQ(w.state.drawing.PlotXLo, 20);
  EXPECT_FLOAT_EQ(w.state.drawing.PlotXHi, 30);  // 23 raised by one unit of its leading digit
}

TEST(XYSweep, RangeAnswersRefusedOrCancelled) {
  struct Case {
    const char* surf;
    void (MainForm::*x)();
    QStringList answers;
    QStringList messages;  // after the coupling questions
    bool plotted;
  };
  const Case cases[] = {
      {"1", &MainForm::MenuPlotXR_Click, {"5"}, {}, false},  // no comma: cancelled
      {"1", &MainForm::MenuPlotXR_Click, {""}, {}, false},
      {"1", &MainForm::MenuPlotXR_Click, {"5 , 5", "7 , 5", "1 , 2"},
       {"You have entered one or more inadmissible values!", "The minimum value must be less than the maximum value!"},
       true},
      {"1", &MainForm::MenuPlotXIndex_Click, {"0.5 , 2", "1.7 , 1.8"},
       {"You have entered one or more inadmissible values!"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers.join(" | ").toStdString());
    SweepWindow w;
    if (c.x == &MainForm::MenuPlotXR_Click) w.dialogs.queueMsgBox(vbNo);
    for (const QString& a : c.answers) w.dialogs.queueInputBox(a);
    w.sweep(c.surf, c.x, &MainForm::MenuPlotRangeMinMax_Click);
    QStringList messages = w.dialogs.messages();
    if (c.x == &MainForm::MenuPlotXR_Click) {
      // The coupling question comes first; without it the test stops here, not in removeFirst.
      ASSERT_FALSE(messages.isEmpty());
      EXPECT_EQ(messages.takeFirst(), "Maintain constant element curvature for this plot?");
    }
    if (c.plotted && messages.size() > c.messages.size()) messages = messages.mid(0, c.messages.size());
    EXPECT_EQ(messages, c.messages);
    EXPECT_EQ(w.state.trace.PlotXParam == engine::Sweep::None, !c.plotted);
    EXPECT_EQ(w.state.app.MousePointer, app::vbDefault);
    if (c.x == &MainForm::MenuPlotXIndex_Click) {
      // The index range starts from 1.01 to 2.5, and its X axis is fixed at 1 to 2.5.
      EXPECT_EQ(w.dialogs.calls(ScriptedDialogs::Kind::InputBox)[0].defaultText, " 1.01 ,  2.5");
      EXPECT_FLOAT_EQ(w.X(1), 1.7f);
      EXPECT_FLOAT_EQ(w.state.drawing.PlotXHi, 2.5f);
    }
  }
}

TEST(XYSweep, NoParameterTickedTracesNothing) {
  SweepWindow w;
  catalogue::SetCurrentSurface(w.form, 3);
  w.form.MenuPlot_Click();  // R of the iris: disabled and unticked
  w.form.MenuPlotPlot_Click();
  EXPECT_EQ(w.dialogs.messages(), QStringList{"You Must Select an X-Axis Parameter to Plot!"});
  EXPECT_EQ(w.state.trace.PlotXParam, engine::Sweep::None);
  EXPECT_EQ(w.state.app.MousePointer, app::vbDefault);
}

// The couplings: each sweep point equals the plain trace of the rows with the swept value and the
// coupled value (the element's curvature kept, equal radii, the opposite distance, the same
// surface passed twice), and differs from the rows with the swept value alone.
TEST(XYSweep, CouplingHoldsChangeTheCoupledSurface) {
  // Two singlets whose facing radii are equal (surfaces 2 and 3, both -50). The first surface's
  // diameter is the pupil; the others are wide enough for every sweep point.
  const auto pair = PrescriptionBuilder("Pair").dia1(10)
                        .surface(Surf("Sphere", "N-BK7", 50, 0, Glass(), 10))
                        .surface(Surf("Sphere", "AIR", -50, 4, Air()))
                        .surface(Surf("Sphere", "N-BK7", -50, 1, Glass()))
                        .surface(Surf("Sphere", "AIR", -200, 3, Air()));
  // A lens before a flat mirror: the light passes it again as surfaces 4 and 5.
  const auto folded = PrescriptionBuilder("Folded").dia1(10)
                          .surface(Surf("Sphere", "N-BK7", 200, 0, Glass(), 10))
                          .surface(Surf("Sphere", "AIR", -200, 5, Air()))
                          .surface(Surf("Flat", "MIRROR", 0, 30, Mirror(), 60))
                          .surface(Surf("Sphere", "N-BK7", -200, -30, Glass()))
                          .surface(Surf("Sphere", "AIR", 200, -5, Air()));
  struct Case {
    const char* what;
    const PrescriptionBuilder& rx;
    const char* surf;
    void (MainForm::*x)();
    std::vector<int> answers;
    QStringList questions;
    // The rows a sweep value x changes: (surface, field, value of x).
    std::function<std::vector<std::tuple<int, QString, double>>(double)> coupled, alone;
  };
  const Case cases[] = {
      {"equal radii", pair, "2", &MainForm::MenuPlotXR_Click, {vbYes},
       {"Maintain R(3) = R(2) for this plot?"},
       [](double x) { return std::vector<std::tuple<int, QString, double>>{{2, "R_of_C", x}, {3, "R_of_C", x}}; },
       [](double x) { return std::vector<std::tuple<int, QString, double>>{{2, "R_of_C", x}}; }},
      {"element curvature", pair, "1", &MainForm::MenuPlotXR_Click, {vbYes},
       {"Maintain constant element curvature for this plot?"},
       // Curvature 1/50 - 1/-50 = 0.04 held: R(2) = 1 / (1/x - 0.04).
       [](double x) { return std::vector<std::tuple<int, QString, double>>{{1, "R_of_C", x}, {2, "R_of_C", 1 / (1 / x - 0.04)}}; },
       [](double x) { return std::vector<std::tuple<int, QString, double>>{{1, "R_of_C", x}}; }},
      {"opposite distance", folded, "3", &MainForm::MenuPlotXThick_Click, {vbYes, vbNo},
       {"Maintain Dist(3-4) = - Dist(2-3) for this plot?", "Maintain Surf(4) = Surf(2) for this plot?"},
       [](double x) { return std::vector<std::tuple<int, QString, double>>{{3, "XDist", x}, {4, "XDist", -x}}; },
       [](double x) { return std::vector<std::tuple<int, QString, double>>{{3, "XDist", x}}; }},
      {"equal surfaces", folded, "2", &MainForm::MenuPlotXR_Click, {vbYes},
       {"Maintain Surf(4) = Surf(2) for this plot?"},
       [](double x) { return std::vector<std::tuple<int, QString, double>>{{2, "R_of_C", x}, {4, "R_of_C", x}}; },
       [](double x) { return std::vector<std::tuple<int, QString, double>>{{2, "R_of_C", x}}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SweepWindow w(&c.rx);
    for (int a : c.answers) w.dialogs.queueMsgBox(a);
    w.sweep(c.surf, c.x, &MainForm::MenuPlotRange25_Click);
    EXPECT_EQ(w.dialogs.messages(), c.questions);
    if (QString(c.what) == "element curvature") {
      EXPECT_FLOAT_EQ(w.state.trace.HeldCurvature, 0.04f);
    }
    for (int p : {1, 101}) {
      SCOPED_TRACE(p);
      const double x = w.X(p);
      const double lp = w.col(p, PlotColumn::MarginalL);
      ASSERT_NE(lp, 0);
      EXPECT_NEAR(lp, w.plainTraceLPrime(c.coupled(x)), 1e-4 * std::fabs(lp));
      EXPECT_GT(std::fabs(lp - w.plainTraceLPrime(c.alone(x))), 1e-3);
    }
    EXPECT_TRUE(w.state.skippedSteps.empty());
  }
}

// Questions never read past the last surface, whatever an earlier, longer prescription left.
TEST(XYSweep, TheSnapshotKeepsNothingOfALongerPrescription) {
  SweepWindow w;  // the Cooke triplet: R(4) = -24.456
  catalogue::SetCurrentSurface(w.form, 1);
  w.form.MenuPlot_Click();
  EXPECT_DOUBLE_EQ(w.state.trace.surfaces.SurfRArr[4], -24.456);
  const auto three = PrescriptionBuilder("Three").dia1(10)
                         .surface(Surf("Sphere", "N-BK7", 50, 0, Glass()))
                         .surface(Surf("Sphere", "AIR", -50, 4, Air()))
                         .surface(Surf("Sphere", "AIR", -24.456, 10, Air()));
  w.show(three);
  w.form.MenuTrace_Click();
  display::AxialObliqueTrace(w.state, w.form);
  w.dialogs.clear();
  w.sweep("3", &MainForm::MenuPlotXR_Click, &MainForm::MenuPlotRange5_Click);
  const optics::SurfaceSnapshot& snap = w.state.trace.surfaces;
  EXPECT_EQ(snap.lastSurf, 3);
  for (int k = 4; k <= 7; ++k) {
    EXPECT_EQ(snap.SurfRArr[k], 0) << k;
    EXPECT_EQ(snap.SurfTypeArr[k], "") << k;
  }
  EXPECT_TRUE(w.dialogs.messages().isEmpty()) << w.dialogs.messages().join("\n").toStdString();
  EXPECT_EQ(w.state.trace.HoldEqualRadii, 0);
}

// An object-distance sweep moves the object whatever surface is current.
TEST(XYSweep, ObjectDistanceSweepAppliesFromAnyCurrentSurface) {
  const auto near = PrescriptionBuilder("Near").dia1(10).object(-500, 0)
                        .surface(Surf("Sphere", "N-BK7", 50, 0, Glass()))
                        .surface(Surf("Sphere", "AIR", -50, 4, Air()))
                        .surface(Surf("Sphere", "N-BK7", -50, 1, Glass()))
                        .surface(Surf("Sphere", "AIR", -200, 3, Air()));
  std::vector<float> lp[2];
  int k = 0;
  for (const char* surf : {"1", "3"}) {
    SweepWindow w(&near);
    w.dialogs.queueInputBox("-1000 , -400");
    w.sweep(surf, &MainForm::MenuPlotXObject_Click, &MainForm::MenuPlotRange1_Click);
    EXPECT_FLOAT_EQ(w.state.trace.XCurrent, -500);
    EXPECT_FLOAT_EQ(w.state.drawing.PlotXLo, -1000);  // the sweep range, unrounded
    EXPECT_FLOAT_EQ(w.state.drawing.PlotXHi, -400);
    for (int p = 1; p <= 101; p += 25) lp[k].push_back(w.col(p, PlotColumn::MarginalL));
    if (k == 1) {
      // Point 26 (X = -850) is the lens with its object at -850.
      w.form.TextObjectDistance.setText("-850");
      optics::TraceRx(w.state, RayCode::Paraxial, RayCode::StopImaging);
      EXPECT_NEAR(lp[1][1], w.state.trace.results().rayResult(RayCode::Marginal, 0), 1e-4);
    }
    ++k;
  }
  EXPECT_EQ(lp[0], lp[1]);
}

// A sweep of an object at infinity has no current value: no marker is drawn.
TEST(XYSweep, InfiniteObjectDistanceSweepHasNoMarker) {
  SweepWindow w;
  w.dialogs.queueInputBox("-5000 , -1000");
  w.state.trace.XCurrent = -3000;  // what an earlier sweep left
  w.sweep("1", &MainForm::MenuPlotXObject_Click, &MainForm::MenuPlotRange1_Click);
  EXPECT_TRUE(std::isnan(w.state.trace.XCurrent));
  EXPECT_NEAR(w.X(101), -1000, 1e-3);
  const double dy = std::fabs(w.state.drawing.PlotYHi - w.state.drawing.PlotYLo);
  for (const DrawnItem& d : w.plot.drawn())
    EXPECT_FALSE(d.kind == DrawnItem::Kind::Line && d.colour == QBColor(12) && d.x1 == d.x2 &&
                 std::fabs(std::fabs(d.y1 - d.y2) - 0.1 * dy) < 1e-6 * dy)
        << "a marker at " << d.x1;
}

}  // namespace
}  // namespace vm::test
