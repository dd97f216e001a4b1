// The spot trace and the Spot Diagram menu on the main window: the grids of the ray counts, the
// image planes, the resolution test, the arc-second scale, the options and the early ends.
#include "imaging/trace_spot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "app/file_menu_items.h"
#include "app/object_boxes.h"
#include "app/plot_boxes.h"
#include "app/plot_menu_items.h"
#include "app/program_control.h"
#include "app/read_out_boxes.h"
#include "app/trace_menu_items.h"
#include "display/drawing_state.h"
#include "imaging/imaging_state.h"
#include "imaging/spot_scale.h"
#include "optics/trace_state.h"
#include "platform/canvas.h"
#include "platform/format.h"
#include "platform/vb.h"
#include "support/main_window.h"
#include "support/temp_folder.h"

namespace vm::test {
namespace {

constexpr double kSecondsPerRadian = 206264.806;

// A paraboloid mirror of focal length f with a pupil D, a little larger than it so that no rim
// ray of a field is vignetted; object at infinity.
PrescriptionBuilder Paraboloid(double f, double D, double angleDeg = 0) {
  SurfaceSpec m;
  m.type = "Parabola";
  m.medium = "MIRROR";
  m.diameter = D * 1.1;
  m.radius = -2 * f;
  m.ecc = 1;
  m.indices = RowIndices{-1, -1, -1};
  return PrescriptionBuilder("Para").dia1(D).objectAtInfinity(angleDeg).surface(m);
}

// The plano-convex reference lens (R 50, n 1.5, 5 thick, flat back) traced by hand: the height
// of the meridional ray entering parallel at height y, at distance Z behind the flat.
double PcRayAt(double y, double Z) {
  const double R = 50, n = 1.5, t = 5;
  const double z1 = R - std::sqrt(R * R - y * y);   // where it meets the sphere
  const double i = std::asin(y / R), r = std::asin(y / R / n);
  const double u = i - r;                           // its slope in the glass, towards the axis
  const double y2 = y - std::tan(u) * (t - z1);     // at the flat
  const double u2 = std::asin(n * std::sin(u));     // its slope in air
  return y2 - std::tan(u2) * Z;
}
constexpr double kPcParaxialImage = 96.666667;  // f - t / n = 100 - 5 / 1.5

class TraceSpotTest : public testing::Test {
 protected:
  void Trace(QString mode, int16_t last = 3) { imaging::TraceSpot(state_, form_, mode, last); }
  const imaging::SpotHits& hits() const { return state_.imaging.spotHits; }
  // The dots of the diagram on the screen, by colour.
  std::map<OleColor, std::vector<std::pair<double, double>>> Dots() const {
    std::map<OleColor, std::vector<std::pair<double, double>>> out;
    for (const DrawnItem& it : w_.plot.drawn())
      if (it.kind == DrawnItem::Kind::Point) out[it.colour].push_back({it.x1, it.y1});
    return out;
  }
  int Messages(const QString& text) const {
    int n = 0;
    for (const QString& m : w_.dialogs.messages()) n += m == text;
    return n;
  }
  // What the cases reach of the window, as narrow views.
  app::FileMenuItems fileMenu() const { return form_; }
  app::ObjectBoxes objectRow() const { return form_; }
  app::PlotBoxes plotBoxes() const { return form_; }
  app::PlotMenuItems plotMenu() const { return form_; }
  app::ReadOutBoxes readOuts() const { return form_; }
  app::TraceMenuItems traceMenu() const { return form_; }

  MainWindow w_;
  AppState& state_ = w_.state;
  MainForm& form_ = w_.form;
};

TEST_F(TraceSpotTest, EachRayCountTracesItsGrid) {
  // f/4 paraboloid of 300: every grid point lands on a whole or half millimetre of the pupil,
  // so the rim is decided exactly (OEIS A000328).
  w_.show(Paraboloid(1200, 300));
  const struct {
    forms::MenuItem* item;
    int rays;
  } cases[] = {{&traceMenu().MenuTraceSpotNumber700, 709}, {&traceMenu().MenuTraceSpotNumber1250, 1257},
               {&traceMenu().MenuTraceSpotNumber2000, 1961}, {&traceMenu().MenuTraceSpotNumber300, 317}};
  for (const auto& c : cases) {
    c.item->choose();
    traceMenu().MenuTraceSpotParaxial.choose();
    EXPECT_EQ(hits().IncidentRays, c.rays);
    EXPECT_EQ(hits().SpotCount, c.rays);
    // A paraboloid on its axis: a point, to 1e-9 of the focal length.
    for (int h = 0; h < hits().SpotCount; ++h) {
      ASSERT_NEAR(hits().xAt(0, h), 0, 1.2e-6);
      ASSERT_NEAR(hits().yAt(0, h), 0, 1.2e-6);
    }
    EXPECT_EQ(Dots()[QBColor(15)].size(), static_cast<size_t>(c.rays));  // white with one pass
    w_.plot.clearDrawn();
  }
  // With none of 700, 1250 and 2000 ticked the trace ticks 300.
  traceMenu().MenuTraceSpotNumber300.setChecked(false);
  Trace("Parax");
  EXPECT_TRUE(traceMenu().MenuTraceSpotNumber300.checked());
  EXPECT_EQ(hits().IncidentRays, 317);
  EXPECT_EQ(state_.imaging.SpotFocus, "Parax");
  EXPECT_EQ(state_.app.MousePointer, app::vbArrow);
  EXPECT_TRUE(w_.dialogs.messages().isEmpty());
  EXPECT_TRUE(state_.skippedSteps.empty());
}

// The DLC and midpoint planes of a lens with spherical aberration, between the marginal image
// as the read-out shows it and the paraxial one; each hit where the hand-traced ray crosses it.
TEST_F(TraceSpotTest, DlcAndMidpointPlanesOfSphericalAberration) {
  w_.show(ReferencePlanoConvex());
  traceMenu().MenuTraceSpotParaxial.choose();  // fills the read-outs
  const double M = Val(readOuts().TextD(1).text());
  EXPECT_NEAR(M, 95.495765, 1e-3);
  const struct {
    forms::MenuItem* item;
    const char* plane;
    double fraction;
  } cases[] = {{&traceMenu().MenuTraceSpotParaxial, "Parax", 1}, {&traceMenu().MenuTraceSpotDLC, "DLC", 0.25},
               {&traceMenu().MenuTraceSpotMidpoint, "Midpoint", 0.625}};
  for (const auto& c : cases) {
    c.item->choose();
    const double Z = M + c.fraction * (kPcParaxialImage - M);
    EXPECT_NEAR(state_.imaging.FocusZ, Z, 1e-5) << c.plane;
    EXPECT_EQ(plotBoxes().HiYAxisLabel.text(), c.plane);
    EXPECT_EQ(state_.imaging.SpotFocus, c.plane);
    EXPECT_TRUE(c.item->checked());
    // The meridional row of the grid (y = 0), k = -10 .. 10 of a 20 mm pupil: k mm high.
    int k = -10;
    for (int h = 0; h < hits().SpotCount; ++h) {
      if (hits().yAt(0, h) != 0) continue;
      EXPECT_NEAR(hits().xAt(0, h), PcRayAt(k, Z), 2e-6) << c.plane << " k " << k;
      ++k;
    }
    EXPECT_EQ(k, 11);
  }
  EXPECT_FALSE(traceMenu().MenuTraceSpotParaxial.checked());
  // The DLC spot is the smallest of the three.
  EXPECT_LT(std::abs(PcRayAt(10, M + 0.25 * (kPcParaxialImage - M))), std::abs(PcRayAt(10, kPcParaxialImage)));
  EXPECT_TRUE(state_.skippedSteps.empty());
}

// Every pass of a polychromatic trace lands on the plane the first one did: after a diagram at
// 80, an Other that is cancelled draws blue, red and design light at 80 (the lens has one index
// at every line, so the three spots coincide).
TEST_F(TraceSpotTest, PolychromaticPassesShareTheirPlane) {
  w_.show(ReferencePlanoConvex());
  w_.dialogs.queueInputBox("80");
  traceMenu().MenuTraceSpotOther.choose();
  EXPECT_EQ(plotBoxes().HiYAxisLabel.text(), "@ 80 mm");
  EXPECT_FLOAT_EQ(state_.imaging.OtherFocus, 80);
  traceMenu().MenuTraceSpotPoly.choose();
  w_.plot.clearDrawn();
  w_.dialogs.queueInputBox("");  // Cancel
  traceMenu().MenuTraceSpotOther.choose();
  EXPECT_EQ(state_.imaging.SpotFocus, "80");
  EXPECT_EQ(plotBoxes().HiYAxisLabel.text(), "@ 80 mm");
  EXPECT_NEAR(state_.imaging.FocusZ, 80, 1e-9);
  const auto dots = Dots();
  ASSERT_EQ(dots.size(), 3u);
  for (const auto& [colour, points] : dots) {
    ASSERT_EQ(points.size(), 317u);
    double rim = 0;
    for (const auto& p : points) rim = std::max(rim, std::abs(p.first));
    EXPECT_NEAR(rim, std::abs(PcRayAt(10, 80)), 2e-6);  // 80 is far before the focus: a wide disc
  }
  EXPECT_TRUE(traceMenu().MenuTraceSpotOther.checked());
}

// An image distance the Single it is kept in cannot hold is told, and nothing is traced at it:
// the plane and the diagram stay those of the last trace. 1E300 used to be kept as Infinity.
TEST_F(TraceSpotTest, AnOtherPlaneBeyondASingleIsRefused) {
  w_.show(ReferencePlanoConvex());
  w_.dialogs.queueInputBox("80");
  traceMenu().MenuTraceSpotOther.choose();
  ASSERT_EQ(plotBoxes().HiYAxisLabel.text(), "@ 80 mm");
  for (const char* typed : {"1e300", "-1e39", "1e-400", "1e-38"}) {
    SCOPED_TRACE(typed);
    w_.dialogs.clear();
    w_.dialogs.queueInputBox(typed);
    traceMenu().MenuTraceSpotOther.choose();
    EXPECT_EQ(w_.dialogs.messages(),
              QStringList{"Please enter 0 or a number from 1E-37 to 1E+38 in size for the image distance."});
    EXPECT_FLOAT_EQ(state_.imaging.OtherFocus, 80);
    EXPECT_EQ(state_.imaging.SpotFocus, "80");
    EXPECT_EQ(plotBoxes().HiYAxisLabel.text(), "@ 80 mm");
  }
}

// Two stars the Rayleigh distance apart (1.22 wavelength / D) through an f/10 paraboloid of 12 (its grid
// points on whole millimetres): the
// two spots' centres lie one Airy radius (1.22 wavelength x f/number) apart.
TEST_F(TraceSpotTest, ResolutionTestAtTheRayleighSeparation) {
  w_.show(Paraboloid(120, 12));
  const double rayleigh = 1.22 * 587.6e-6 / 12;  // radians
  w_.dialogs.queueInputBox(QString::number(rayleigh * kSecondsPerRadian, 'f', 4));
  traceMenu().MenuTraceSpot.open();
  ASSERT_TRUE(traceMenu().MenuTraceSpotDouble.enabled());
  traceMenu().MenuTraceSpotDouble.choose();
  // Half-size Int(10 / 1.5) = 6: 113 rays from each star.
  EXPECT_EQ(hits().IncidentRays, 226);
  ASSERT_EQ(hits().SpotCount, 226);
  double first = 0, second = 0;
  for (int h = 0; h < 113; ++h) first += hits().xAt(0, h) / 113, second += hits().xAt(0, h + 113) / 113;
  EXPECT_NEAR(std::abs(first - second), 1.22 * 587.6e-6 * 10, 2e-3 * 1.22 * 587.6e-6 * 10);
  EXPECT_NEAR(first, -second, 1e-9);
  EXPECT_TRUE(state_.imaging.ResolutionTest);
  EXPECT_EQ(state_.imaging.SpotFocus, "Parax");
  EXPECT_EQ(plotBoxes().HiYAxisLabel.text(), "Parax");
  // The question offered the diffraction limit 587.6 x 0.206264 / 12 = 10.1 arc seconds.
  const auto asked = w_.dialogs.calls(ScriptedDialogs::Kind::InputBox);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].prompt,
            "Enter separation of point sources in seconds of arc.\r\n\r\nThe Resolution Diffraction Limit value for a "
            "system of the given diameter at the specifed wavelength is 10.1 seconds of arc.");
  EXPECT_EQ(asked[0].defaultText, "10.1");
  EXPECT_TRUE(state_.skippedSteps.empty());
}

TEST_F(TraceSpotTest, ResolutionTestOffersTheLastSeparationAndEndsOnCancel) {
  w_.show(Paraboloid(100, 10));
  w_.dialogs.queueInputBox("3");
  traceMenu().MenuTraceSpotDouble.choose();
  EXPECT_EQ(state_.imaging.ResolutionSep, "3");
  w_.plot.clearDrawn();
  w_.dialogs.queueInputBox("");  // Cancel
  traceMenu().MenuTraceSpotDouble.choose();
  EXPECT_EQ(w_.dialogs.calls(ScriptedDialogs::Kind::InputBox).back().defaultText, "3");
  EXPECT_TRUE(Dots().empty());
  EXPECT_TRUE(plotBoxes().HiYAxisLabel.text().isEmpty());
  EXPECT_TRUE(w_.dialogs.messages().isEmpty());
  EXPECT_EQ(state_.app.MousePointer, app::vbArrow);
  // In an inch prescription the limit is divided by 25.4; no pupil, no limit.
  EXPECT_EQ(imaging::ResolutionLimitText(587.6, 55.5, "mm"), "2.18");
  EXPECT_EQ(imaging::ResolutionLimitText(587.6, 55.5 / 25.4, "in"), "2.18");
  EXPECT_EQ(imaging::ResolutionLimitText(587.6, 0, "mm"), "");
}

// Arc seconds from the image plane of a mirror of focal length 100 (its image lies 100 before
// it): each end of the window is x / 100 radians, negative on the left.
TEST_F(TraceSpotTest, ArcsecLabelsForAKnownFocalLength) {
  w_.show(Paraboloid(100, 20, 0.5));
  traceMenu().MenuTraceSpotArcsec.choose();
  EXPECT_FALSE(traceMenu().MenuTraceSpotAutoscale.enabled());
  EXPECT_FALSE(traceMenu().MenuTraceSpotEncircled.enabled());
  traceMenu().MenuTraceSpotParaxial.choose();
  const auto& ds = state_.drawing;
  ASSERT_LT(ds.PlotXLo, 0);
  ASSERT_GT(ds.PlotXHi, 0);
  EXPECT_EQ(plotBoxes().LoXAxisLabel.text(), Format(ds.PlotXLo / 100.0 * kSecondsPerRadian, "0.##") + " arcsec");
  EXPECT_EQ(plotBoxes().HiXAxisLabel.text(), Format(ds.PlotXHi / 100.0 * kSecondsPerRadian, "0.##"));
  EXPECT_TRUE(plotBoxes().LoXAxisLabel.text().startsWith('-'));

  // Leaving arc-second scaling puts the window back in millimetres, so that a locked scale
  // reads lengths: the next diagram keeps the same window.
  const float lo = ds.PlotXLo, hi = ds.PlotXHi;
  traceMenu().MenuTraceSpotArcsec.choose();
  EXPECT_TRUE(traceMenu().MenuTraceSpotAutoscale.enabled());
  EXPECT_TRUE(traceMenu().MenuTraceSpotEncircled.enabled());
  EXPECT_EQ(plotBoxes().LoXAxisLabel.text(), Format(lo, "0.######") + " mm");
  EXPECT_EQ(plotBoxes().HiXAxisLabel.text(), Format(hi, "0.######"));
  traceMenu().MenuTraceSpotAutoscale.choose();  // unlocks the boxes and drops the unit
  EXPECT_FALSE(traceMenu().MenuTraceSpotAutoscale.checked());
  EXPECT_FALSE(plotBoxes().LoXAxisLabel.locked());
  EXPECT_EQ(plotBoxes().LoXAxisLabel.text(), Format(lo, "0.######"));
  EXPECT_FALSE(traceMenu().MenuTraceSpotArcsec.enabled());
  traceMenu().MenuTraceSpotParaxial.choose();
  EXPECT_NEAR(ds.PlotXLo, lo, 1e-6 * std::abs(lo));
  EXPECT_NEAR(ds.PlotXHi, hi, 1e-6 * std::abs(hi));
  EXPECT_TRUE(w_.dialogs.messages().isEmpty());  // no "no plot points in the range"
  traceMenu().MenuTraceSpotAutoscale.choose();
  EXPECT_TRUE(traceMenu().MenuTraceSpotAutoscale.checked());
  EXPECT_TRUE(plotBoxes().LoXAxisLabel.locked());
  EXPECT_TRUE(traceMenu().MenuTraceSpotArcsec.enabled());
}

TEST_F(TraceSpotTest, EarlyEndsAndTheirMessages) {
  // A 1 mm iris 10 behind the lens: at 30 degrees no ray gets through.
  SurfaceSpec iris = Plane("Iris", "AIR", 1, 10);
  iris.indices = RowIndices{1, 1, 1};
  PrescriptionBuilder rx = ReferencePlanoConvex();
  rx.objectAtInfinity(30).surface(iris);
  w_.show(rx);
  traceMenu().MenuTraceSpotParaxial.choose();
  ASSERT_EQ(Messages(imaging::kNoIncidentRays), 1);
  EXPECT_EQ(w_.dialogs.lastFlags(), vbOKOnly | vbInformation);
  EXPECT_EQ(state_.app.MousePointer, app::vbArrow);

  // A typed plane that is no number.
  w_.show(ReferencePlanoConvex());
  w_.dialogs.queueInputBox("abc");
  traceMenu().MenuTraceSpotOther.choose();
  EXPECT_EQ(Messages(imaging::kComputationalError), 1);
  EXPECT_EQ(w_.dialogs.lastFlags(), vbOKOnly);
  EXPECT_FLOAT_EQ(state_.imaging.OtherFocus, 0);
  EXPECT_EQ(state_.app.MousePointer, app::vbArrow);

  // The print command's label of a typed plane.
  Trace("@ 90.5 mm");
  EXPECT_EQ(state_.imaging.SpotFocus, "90.5");
  EXPECT_EQ(plotBoxes().HiYAxisLabel.text(), "@ 90.5 mm");
  EXPECT_NEAR(state_.imaging.FocusZ, 90.5, 1e-6);
  EXPECT_EQ(imaging::PlaneNumberText("@ 123.4 mm"), "123.4");
}

// A sphere of radius 1e308 behind the lens is flat to every digit: its spot diagram is the one
// of the same lens with a Flat there, whose rays the hand trace of the plano-convex lens gives,
// not "no incident rays".
TEST_F(TraceSpotTest, AnAlmostFlatSphereImagesAsTheFlat) {
  std::map<bool, std::vector<std::pair<double, double>>> spots;
  for (bool sphere : {false, true}) {
    SCOPED_TRACE(sphere ? "radius 1e308" : "Flat");
    PrescriptionBuilder rx = ReferencePlanoConvex();
    if (sphere) {
      SurfaceSpec back = Spherical("AIR", 25, 1e308, 5);
      back.indices = RowIndices{1, 1, 1};
      rx = PrescriptionBuilder("PC").dia1(20).objectAtInfinity();
      SurfaceSpec front = Spherical("N-BK7", 25, 50, 0);
      front.indices = RowIndices{1.5, 1.5, 1.5};
      rx.surface(front).surface(back);
    }
    w_.show(rx);
    w_.dialogs.clear();
    traceMenu().MenuTraceSpotNumber300.choose();
    traceMenu().MenuTraceSpotParaxial.choose();
    EXPECT_TRUE(w_.dialogs.messages().isEmpty()) << w_.dialogs.messages().join("|").toStdString();
    EXPECT_EQ(hits().IncidentRays, 317);
    ASSERT_EQ(hits().SpotCount, 317);
    for (int h = 0; h < hits().SpotCount; ++h) spots[sphere].push_back({hits().xAt(0, h), hits().yAt(0, h)});
    // The outermost hit is the rim ray's, at the paraxial image plane.
    double rim = 0;
    for (const auto& [x, y] : spots[sphere]) rim = std::max(rim, std::hypot(x, y));
    EXPECT_NEAR(rim, std::abs(PcRayAt(10, kPcParaxialImage)), 1e-6);
  }
  ASSERT_EQ(spots[false].size(), spots[true].size());
  for (size_t k = 0; k < spots[false].size(); ++k) {
    EXPECT_NEAR(spots[true][k].first, spots[false][k].first, 1e-9);
    EXPECT_NEAR(spots[true][k].second, spots[false][k].second, 1e-9);
  }
}

TEST_F(TraceSpotTest, ExtendedObjectsNeedAField) {
  w_.show(ReferencePlanoConvex());
  traceMenu().MenuTraceExtended.setEnabled(false);
  traceMenu().MenuTraceSpotParaxial.choose();
  EXPECT_FALSE(traceMenu().MenuTraceExtended.enabled());  // on the axis
  objectRow().TextObjectAngle.setText("2");
  // The changed object is traced before its diagram, whose planes its read-outs give.
  EXPECT_FALSE(traceMenu().MenuTraceSpot.enabled());
  ASSERT_TRUE(traceMenu().MenuTraceAxialOblique.choose());
  traceMenu().MenuTraceSpotParaxial.choose();
  EXPECT_TRUE(traceMenu().MenuTraceExtended.enabled());
  EXPECT_TRUE(fileMenu().MenuFilePrint.enabled());
}

// The print command repeats the diagram on the screen with Printing set: the trace draws it on
// the page too, then ends the document and clears Printing.
TEST_F(TraceSpotTest, APrintedCopyEndsItsDocument) {
  w_.show(ReferencePlanoConvex());
  traceMenu().MenuTraceSpotDLC.choose();
  TempFolder out;
  state_.app.printer = std::make_unique<Printer>();
  state_.app.printer->setOutputFolder(out.path());
  state_.trace.Printing = -1;
  Trace(plotBoxes().HiYAxisLabel.text());
  EXPECT_EQ(state_.trace.Printing, 0);
  ASSERT_EQ(state_.app.printer->documents().size(), 1);
  EXPECT_EQ(plotBoxes().HiYAxisLabel.text(), "DLC");
  EXPECT_TRUE(state_.skippedSteps.empty());
}

TEST_F(TraceSpotTest, OpeningTheSubmenu) {
  w_.show(ReferencePlanoConvex());
  plotMenu().MenuPlotResetX.setEnabled(true);
  plotBoxes().LoYAxisLabel.setText("5");
  traceMenu().MenuTraceSpot.open();
  EXPECT_EQ(state_.trace.FromSpotMenu, -1);
  EXPECT_FALSE(plotMenu().MenuPlotResetX.enabled());
  EXPECT_TRUE(plotBoxes().LoYAxisLabel.text().isEmpty());
  // No Axial & Oblique trace yet: no marginal read-out, no DLC or midpoint.
  EXPECT_FALSE(traceMenu().MenuTraceSpotDLC.enabled());
  EXPECT_FALSE(traceMenu().MenuTraceSpotMidpoint.enabled());
  EXPECT_TRUE(traceMenu().MenuTraceSpotParaxial.enabled());
  EXPECT_TRUE(traceMenu().MenuTraceSpotDouble.enabled());
  traceMenu().MenuTraceSpotParaxial.choose();
  traceMenu().MenuTraceSpot.open();
  EXPECT_TRUE(traceMenu().MenuTraceSpotDLC.enabled());
  // Polychromatic keeps the resolution test off; unchecking it turns it on at once.
  traceMenu().MenuTraceSpotPoly.choose();
  traceMenu().MenuTraceSpot.open();
  EXPECT_FALSE(traceMenu().MenuTraceSpotDouble.enabled());
  EXPECT_FALSE(traceMenu().MenuTraceSpotEncircled.enabled());
  traceMenu().MenuTraceSpotPoly.choose();
  EXPECT_TRUE(traceMenu().MenuTraceSpotDouble.enabled());
  EXPECT_TRUE(traceMenu().MenuTraceSpotEncircled.enabled());
  // A finite object: no resolution test, whatever its state was.
  objectRow().TextObjectDistance.setText("-500");
  EXPECT_FALSE(traceMenu().MenuTraceSpot.enabled());  // until the object is traced
  ASSERT_TRUE(traceMenu().MenuTraceAxialOblique.choose());
  ASSERT_TRUE(traceMenu().MenuTraceSpot.open());
  EXPECT_FALSE(traceMenu().MenuTraceSpotDouble.enabled());
  EXPECT_TRUE(state_.skippedSteps.empty());
}

TEST_F(TraceSpotTest, EncircledEnergyPlanes) {
  w_.show(ReferencePlanoConvex());
  // Before any diagram: the paraxial plane alone.
  traceMenu().MenuTraceSpotEncircled.choose();
  EXPECT_EQ(hits().planes(), 1);
  traceMenu().MenuTraceSpotDLC.choose();
  traceMenu().MenuTraceSpotEncircled.choose();
  EXPECT_EQ(hits().planes(), 3);
  EXPECT_TRUE(plotBoxes().LegendDLC.visible());
  EXPECT_EQ(plotBoxes().YAxisLabel.text(), "% of E");
  // Plane 1 is the paraxial one: its rim ray lands where the hand trace says.
  float rim = 0;
  for (int h = 0; h < hits().SpotCount; ++h) rim = std::max(rim, std::abs(hits().xAt(0, h)));
  EXPECT_NEAR(rim, std::abs(PcRayAt(10, kPcParaxialImage)), 2e-6);
  EXPECT_EQ(state_.imaging.SpotFocus, "DLC");  // encircled energy keeps the diagram's plane
  // After a typed plane, one curve at that plane.
  w_.dialogs.queueInputBox("90");
  traceMenu().MenuTraceSpotOther.choose();
  traceMenu().MenuTraceSpotEncircled.choose();
  EXPECT_EQ(hits().planes(), 1);
  EXPECT_EQ(plotBoxes().LegendParaxial.text(), "@ 90");
  rim = 0;
  for (int h = 0; h < hits().SpotCount; ++h) rim = std::max(rim, std::abs(hits().xAt(0, h)));
  EXPECT_NEAR(rim, std::abs(PcRayAt(10, 90)), 2e-6);
  // The image-plane items hide the legends again.
  traceMenu().MenuTraceSpotParaxial.choose();
  EXPECT_FALSE(plotBoxes().LegendParaxial.visible());
  EXPECT_TRUE(state_.skippedSteps.empty());
}

TEST(TraceSpotLayouts, EncircledEnergyChecksAutoscaleInMediumWideOnly) {
  for (auto size : {app::LayoutSize::MediumWide, app::LayoutSize::Large}) {
    MainWindow w(size);
    w.show(ReferencePlanoConvex());
    app::TraceMenuItems traceMenu = w.form;
    traceMenu.MenuTraceSpotAutoscale.setChecked(false);
    traceMenu.MenuTraceSpotEncircled.choose();
    EXPECT_EQ(traceMenu.MenuTraceSpotAutoscale.checked(), size == app::LayoutSize::MediumWide);
  }
}

}  // namespace
}  // namespace vm::test
