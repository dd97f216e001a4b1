// Trace > Axial & Oblique: the choice of the oblique pupil points from the scan, the scan's stop,
// and whole runs over prescriptions whose passing pupil points follow from their geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "app/main_form.h"
#include "app/program_control.h"
#include "display/axial_oblique.h"
#include "platform/scripted_dialogs.h"
#include "platform/vb.h"
#include "support/main_window.h"

namespace vm::test {
namespace {

using display::AxialObliqueTrace;
using display::ObliquePointsFrom;

constexpr double kPi = 3.14159265358979323846;

// HTanUData with a non-zero slope at the passing points.
optics::CodePointTable ScanWith(const std::set<int>& passing) {
  optics::CodePointTable m;
  m.redim();
  for (int p : passing) m.store(RayCode::PupilScan, p, p < 51 ? -0.01 : 0.02);
  return m;
}

std::set<int> Range(int first, int last) {
  std::set<int> s;
  for (int p = first; p <= last; ++p) s.insert(p);
  return s;
}

TEST(ObliquePoints, FirstLastAndMiddleOfThePassingPoints) {
  struct Case {
    const char* what;
    std::set<int> passing;
    std::optional<double> angle;
    int top, bot, chief;
  };
  const Case cases[] = {
      {"points 20 to 80 at +5 degrees", Range(20, 80), 5.0, 20, 80, 49},
      {"points 20 to 80 at -5 degrees", Range(20, 80), -5.0, 20, 80, 51},
      {"points 20 to 81 on the axis: the half dropped", Range(20, 81), 0.0, 20, 81, 50},
      {"only point 37", {37}, 0.0, 37, 37, 37},
      {"only point 1 at a positive angle", {1}, 3.0, 1, 1, 0},
      {"only point 101 at a negative angle", {101}, -3.0, 101, 101, 102},
      {"two separate stretches", {10, 11, 12, 90}, 0.5, 10, 90, 49},
      {"an angle that is no number", Range(20, 80), std::nullopt, 20, 80, 50},
      {"no point passes", {}, 5.0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const display::ObliquePoints p = ObliquePointsFrom(ScanWith(c.passing), c.angle);
    EXPECT_EQ(p.top, c.top);
    EXPECT_EQ(p.bot, c.bot);
    EXPECT_EQ(p.chief, c.chief);
  }
}

TEST(PupilScan, StopsAtTheFirstMissingIndex) {
  std::vector<int> traced;
  auto statusFrom = [&traced](int failAt) {
    return [&traced, failAt](int16_t p) -> int16_t {
      traced.push_back(p);
      return p == failAt ? -4 : (p % 7 == 0 ? 1 : 0);  // a blocked ray (1) goes on
    };
  };
  EXPECT_EQ(display::PupilScan(statusFrom(1)), 1);
  EXPECT_EQ(traced, std::vector<int>{1});
  traced.clear();
  EXPECT_EQ(display::PupilScan(statusFrom(40)), 40);
  EXPECT_EQ(traced.back(), 40);
  traced.clear();
  EXPECT_EQ(display::PupilScan(statusFrom(0)), 101);
  EXPECT_EQ(traced.front(), 1);
  EXPECT_EQ(traced.back(), 101);
}

class AxialObliqueTest : public testing::Test {
 protected:
  // The trace display, as opening the Trace menu leaves it.
  void OpenTraceDisplay() { f_.MenuTrace_Click(); }

  // A window in air 100 wide (surface-1 start heights 50 - (p - 1): whole millimetres), an iris
  // `irisDia` wide at `distance` behind it, and a plano-convex lens that passes everything the
  // iris lets through.
  static PrescriptionBuilder IrisBehindAWindow(double angleDeg, double irisDia, double distance) {
    return PrescriptionBuilder("IrisWindow").dia1(100).objectAtInfinity(angleDeg)
        .surface(Plane("Flat", "AIR", 100, 0))
        .surface(Plane("Iris", "AIR", irisDia, distance))
        .surface(Spherical("N-BK7", 300, 200, 5))
        .surface(Plane("Flat", "AIR", 300, 10));
  }

  // Hint 6 (the marginal ray's start height reduced) is the one message these runs may show.
  QStringList MessagesButHint6() const {
    QStringList out;
    for (const auto& call : dialogs_.calls(ScriptedDialogs::Kind::MsgBox))
      if (call.title != QLatin1String("Velmora Hint #6")) out << call.prompt;
    return out;
  }
  void ExpectNoMessageButHint6() const {
    EXPECT_EQ(MessagesButHint6().join("\n").toStdString(), "");
  }

  MainWindow w_;
  AppState& s_ = w_.state;
  ScriptedDialogs& dialogs_ = w_.dialogs;
  MainForm& f_ = w_.form;
};

// A ray at a positive field angle rises: at +5 degrees by distance x tan 5 = 1 mm between the
// window and the iris (its start height grows by 1 / cos 5, under 0.12 mm here), so the iris of diameter 61 passes the start heights h with
// |h + 1| < 30.5: h = 29 .. -31, the points 22 .. 82, and the chief ray one point above their
// middle. At -5 degrees the rays fall by 1 mm: h = 31 .. -29, the points 20 .. 80, the chief
// ray one point below the middle.
TEST_F(AxialObliqueTest, TheIrisSetsTheObliquePoints) {
  struct Case {
    double angle;
    int top, bot, chief;
  };
  for (const Case& c : {Case{5, 22, 82, 51}, Case{-5, 20, 80, 51}}) {
    SCOPED_TRACE(c.angle);
    w_.show(IrisBehindAWindow(c.angle, 61, 1 / std::tan(5 * kPi / 180)));
    OpenTraceDisplay();
    dialogs_.clear();
    const display::AxialObliqueRun run = AxialObliqueTrace(s_, f_);
    EXPECT_EQ(run.scanPoints, 101);
    EXPECT_EQ(run.lastRay, RayCode::ChiefBlue);
    EXPECT_EQ(s_.trace.ObliqueTopPct, c.top);
    EXPECT_EQ(s_.trace.ObliqueBotPct, c.bot);
    EXPECT_EQ(s_.trace.ChiefPct, c.chief);
    EXPECT_TRUE(s_.trace.results().tracedOblique);
    ExpectNoMessageButHint6();
    EXPECT_TRUE(s_.skippedSteps.empty());
  }
}

// A ray starts at the perpendicular distance h from the vertex of a flat first surface, so it
// meets it at h / cos U and the iris 100 behind at h / cos U - 100 tan U, 0 for h = 100 sin U.
// With sin U = 0.3 only the start height 30 (point 21) passes the iris 1.5 wide; its neighbours
// miss it by 1 / cos U = 1.05. The chief ray goes one point down from it.
TEST_F(AxialObliqueTest, OnlyOnePointPasses) {
  w_.show(IrisBehindAWindow(-std::asin(0.3) * 180 / kPi, 1.5, 100));
  OpenTraceDisplay();
  dialogs_.clear();
  AxialObliqueTrace(s_, f_);
  EXPECT_EQ(s_.trace.ObliqueTopPct, 21);
  EXPECT_EQ(s_.trace.ObliqueBotPct, 21);
  EXPECT_EQ(s_.trace.ChiefPct, 22);
  ExpectNoMessageButHint6();
}

// On the axis every scan ray but the one on the axis leaves at a slope: the points 1 to 50 and
// 52 to 101 pass, whose middle is 51. H' - L stays off for an object on the axis.
TEST_F(AxialObliqueTest, AnObjectOnTheAxis) {
  w_.show(ReferencePlanoConvex());
  OpenTraceDisplay();
  AxialObliqueTrace(s_, f_);
  EXPECT_EQ(s_.trace.ObliqueTopPct, 1);
  EXPECT_EQ(s_.trace.ObliqueBotPct, 101);
  EXPECT_EQ(s_.trace.ChiefPct, 51);
  EXPECT_EQ(s_.trace.HTanUData.get(RayCode::PupilScan, 51), 0);
  EXPECT_FALSE(f_.MenuPlotHL.enabled());
  EXPECT_TRUE(f_.MenuPlotHTanU.enabled());
  EXPECT_TRUE(f_.MenuPlot.enabled());
}

TEST_F(AxialObliqueTest, TheCookeTripletIsTracedWhole) {
  w_.showStored(QStringLiteral("Cooke Triplet f/4 50mm"));
  OpenTraceDisplay();
  f_.MenuPlot.setEnabled(false);
  f_.MenuTraceSpot.setEnabled(false);
  f_.MenuPlotNextY.setEnabled(true);
  f_.LegendDLC.setVisible(true);
  const display::AxialObliqueRun run = AxialObliqueTrace(s_, f_);
  EXPECT_EQ(run.lastRay, RayCode::ChiefBlue);
  // f = 50 mm (Sasian, Introduction to Lens Design, 2019, the design's source).
  EXPECT_NEAR(Val(f_.TextD(5).text()), 50.0, 0.01);
  for (int i : {0, 1, 2, 3, 4, 6, 10, 11, 19, 20, 21, 22, 23}) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(f_.TextD(i).text().isEmpty());
  }
  // f/4 (the design's aperture).
  EXPECT_NEAR(Val(f_.TextD(23).text()), 4.0, 0.05);
  const auto& t = s_.trace;
  EXPECT_GT(t.ObliqueTopPct, 1);
  EXPECT_LT(t.ObliqueTopPct, t.ChiefPct);
  EXPECT_LT(t.ChiefPct, t.ObliqueBotPct);
  // The menus of a finished trace.
  EXPECT_TRUE(f_.MenuPlot.enabled());
  EXPECT_TRUE(f_.MenuTraceSpot.enabled());
  EXPECT_TRUE(f_.MenuTraceSpotDLC.enabled());
  EXPECT_TRUE(f_.MenuTraceSpotMidpoint.enabled());
  EXPECT_TRUE(f_.MenuPlotHTanU.enabled());
  EXPECT_TRUE(f_.MenuPlotHL.enabled());  // 20 degrees off the axis
  EXPECT_FALSE(f_.MenuPlotNextY.enabled());
  EXPECT_TRUE(f_.MenuPlotXScale.checked());
  EXPECT_TRUE(f_.MenuPlotYScale.checked());
  EXPECT_FALSE(f_.LegendDLC.visible());
  EXPECT_EQ(f_.YAxisLabel.text(), QString());
  EXPECT_EQ(s_.app.MousePointer, app::vbArrow);
  EXPECT_EQ(f_.TextSurf.text(), f_.GridDetail.column(1).text());
  EXPECT_TRUE(dialogs_.messages().isEmpty()) << dialogs_.messages().join("\n").toStdString();
  EXPECT_TRUE(s_.skippedSteps.empty());
}

TEST_F(AxialObliqueTest, AnXYPlotSetUpKeepsItsAutoScale) {
  w_.showStored(QStringLiteral("Cooke Triplet f/4 50mm"));
  OpenTraceDisplay();
  s_.trace.PlotXParam = engine::Sweep::R;
  f_.MenuPlotXScale.setChecked(false);
  f_.MenuPlotYScale.setChecked(false);
  AxialObliqueTrace(s_, f_);
  EXPECT_FALSE(f_.MenuPlotXScale.checked());
  EXPECT_FALSE(f_.MenuPlotYScale.checked());
}

// A plane-parallel plate is afocal: every scan ray leaves parallel to the axis and counts as
// blocked. On the axis nothing is said, and only the codes 0 to 7 are traced.
TEST_F(AxialObliqueTest, AnAfocalSystemOnTheAxisTracesTheAxialCodesOnly) {
  w_.show(PrescriptionBuilder("Plate").dia1(20)
              .surface(Plane("Flat", "N-BK7", 20, 0))
              .surface(Plane("Flat", "AIR", 20, 5)));
  OpenTraceDisplay();
  for (int run = 0; run < 2; ++run) {  // the second run reads "INF" in the focal-length box
    SCOPED_TRACE(run);
    const display::AxialObliqueRun r = AxialObliqueTrace(s_, f_);
    EXPECT_EQ(r.lastRay, RayCode::StopImaging);
    EXPECT_EQ(s_.trace.ChiefPct, 0);
    EXPECT_FALSE(s_.trace.results().tracedOblique);
    EXPECT_EQ(f_.TextD(5).text(), QStringLiteral("INF"));
    EXPECT_FALSE(f_.MenuPlot.enabled());
    EXPECT_TRUE(dialogs_.messages().isEmpty()) << dialogs_.messages().join("\n").toStdString();
  }
}

// A window 10 wide with a 2 wide iris 200 behind it: at 3 degrees every scan ray falls by
// 200 tan 3 = 10.5 and misses the iris; at 0.1 degrees (0.35) the middle of the pupil passes.
TEST_F(AxialObliqueTest, NoObliqueRayLeavesNoObliqueReadOuts) {
  auto rx = [](double angle) {
    return PrescriptionBuilder("FarIris").dia1(10).objectAtInfinity(angle)
        .surface(Plane("Flat", "AIR", 10, 0))
        .surface(Plane("Iris", "AIR", 2, 200))
        .surface(Spherical("N-BK7", 40, 100, 5))
        .surface(Plane("Flat", "AIR", 40, 5));
  };
  w_.show(rx(0.1));
  OpenTraceDisplay();
  AxialObliqueTrace(s_, f_);
  ASSERT_NE(s_.trace.ChiefPct, 0);
  for (int i : {10, 11, 19, 20, 21}) EXPECT_FALSE(f_.TextD(i).text().isEmpty()) << i;
  dialogs_.clear();

  f_.TextObjectAngle.setText(QStringLiteral("3"));
  const display::AxialObliqueRun r = AxialObliqueTrace(s_, f_);
  EXPECT_EQ(r.lastRay, RayCode::StopImaging);
  EXPECT_EQ(s_.trace.ObliqueTopPct, 0);
  EXPECT_EQ(s_.trace.ChiefPct, 0);
  EXPECT_EQ(MessagesButHint6(), QStringList{display::kMsgNoObliqueRays});
  for (const auto& call : dialogs_.calls(ScriptedDialogs::Kind::MsgBox)) {
    if (call.prompt != display::kMsgNoObliqueRays) continue;
    EXPECT_EQ(call.flags, vbOKOnly);
    EXPECT_EQ(call.title, kAppTitle);
  }
  for (int i : {10, 11, 19, 20, 21}) EXPECT_EQ(f_.TextD(i).text(), QString()) << i;
  EXPECT_FALSE(f_.TextD(5).text().isEmpty());  // the axial read-outs are there
}

TEST_F(AxialObliqueTest, AMissingIndexStopsTheScanAtItsFirstPoint) {
  SurfaceSpec unknown = Spherical("UNOBTAINIUM", 20, 50, 0);
  w_.show(PrescriptionBuilder("NoData").dia1(20).objectAtInfinity(2)
              .surface(unknown)
              .surface(Plane("Flat", "AIR", 20, 5)));
  OpenTraceDisplay();
  dialogs_.clear();
  s_.trace.HintShown = 0;
  s_.trace.ObliqueTopPct = 11;
  s_.trace.ObliqueBotPct = 33;
  s_.trace.ChiefPct = 22;
  f_.MenuPlotNextY.setEnabled(true);
  f_.YAxisLabel.setText(QStringLiteral("LA'"));
  f_.MenuPlot.setEnabled(false);
  f_.MenuTraceSpot.setEnabled(false);
  f_.MenuTraceSpotDLC.setEnabled(false);
  f_.MenuPlotHTanU.setEnabled(false);
  f_.MenuPlotXScale.setChecked(false);

  const display::AxialObliqueRun r = AxialObliqueTrace(s_, f_);
  EXPECT_EQ(r.scanPoints, 1);
  EXPECT_EQ(r.lastRay, RayCode::Paraxial);
  ASSERT_EQ(dialogs_.messages().size(), 1);
  EXPECT_TRUE(dialogs_.messages()[0].startsWith("Glass Catalog index data for 'UNOBTAINIUM'"));
  EXPECT_EQ(s_.trace.ObliqueTopPct, 11);
  EXPECT_EQ(s_.trace.ObliqueBotPct, 33);
  EXPECT_EQ(s_.trace.ChiefPct, 22);
  EXPECT_EQ(s_.app.MousePointer, app::vbArrow);
  EXPECT_FALSE(f_.MenuPlotNextY.enabled());
  EXPECT_EQ(f_.YAxisLabel.text(), QString());
  EXPECT_FALSE(f_.MenuPlot.enabled());
  EXPECT_FALSE(f_.MenuTraceSpot.enabled());
  EXPECT_FALSE(f_.MenuTraceSpotDLC.enabled());
  EXPECT_FALSE(f_.MenuPlotHTanU.enabled());
  EXPECT_FALSE(f_.MenuPlotXScale.checked());
}

}  // namespace
}  // namespace vm::test
