// A prescription traces alike in inches and in millimetres. The meridional trace rounds R_of_C
// and Diameter to a thousandth of a millimetre in either unit, and the skew trace takes every
// value as stored, so the same lens converted to inches (the Units box), converted back, or
// typed in inches gives the millimetre lens's focal length, read-outs and spot radii, each
// length 25.4 times smaller in inches.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "catalogue/catalogue_state.h"
#include "display/draw_rx.h"
#include "optics/engine/skew_trace.h"
#include "optics/trace_rx.h"
#include "optics/trace_state.h"
#include "support/main_window.h"

namespace vm::test {
namespace {

constexpr double kMmPerInch = 25.4;

// A Cooke triplet (after the library's "Cooke Triplet f/4 50mm") whose last surface is an
// ellipse with aspheric terms; its radii are whole thousandths of a millimetre, which in inches
// are not whole thousandths of an inch (23.713 mm is 0.933582... in). In inches every length is
// divided by 25.4 and B, C, D are multiplied by 25.4 to the 3rd, 5th and 7th power.
PrescriptionBuilder Triplet(const QString& units) {
  const double k = units == QLatin1String("in") ? 1 / kMmPerInch : 1;
  auto sphere = [&](const char* medium, double dia, double r, double xdist) {
    return Spherical(medium, dia * k, r * k, xdist * k);
  };
  SurfaceSpec last = sphere("AIR", 19, -20.494, 3.127);
  last.type = "Ellipse";
  last.ecc = 0.3;
  last.b = 2e-5 / (k * k * k);
  last.c = -3e-8 / std::pow(k, 5);
  return PrescriptionBuilder("Triplet " + units)
      .units(units)
      .dia1(12.5 * k)
      .objectAtInfinity(10)
      .surface(sphere("N-LAK9", 12.5, 23.713, 0))
      .surface(sphere("AIR", 19, 7331.288, 4.831))
      .surface(Plane("Iris", "AIR", 9.52 * k, 5.86 * k))
      .surface(sphere("N-SF5", 10, -24.456, 0))
      .surface(sphere("AIR", 11, 21.896, 0.975))
      .surface(sphere("N-LAK9", 17, 86.759, 4.822))
      .surface(last);
}

// What the trace gives the user: the read-outs (TextD 0 to 23 show these), the focal length
// written as Design FL, and the RMS radius of the 2000-ray spot at the paraxial image plane.
struct Figure {
  std::string name;
  std::function<double(const engine::TraceResults&)> value;
  bool length;  // scales with the unit
  bool single;  // held in single precision
  // Beyond the value's own precision: distortion is a small difference taken from the ideal
  // image height, a Single, so it carries that Single's rounding times 100 %.
  double absolute = 0;
};

const std::vector<Figure>& Figures() {
  using R = const engine::TraceResults&;
  static const std::vector<Figure> figures = {
      {"paraxial l'", [](R r) { return r.rayResult(RayCode::Paraxial, 0); }, true, false},
      {"marginal l'", [](R r) { return r.rayResult(RayCode::Marginal, 0); }, true, false},
      {"zonal l'", [](R r) { return r.rayResult(RayCode::Zonal, 0); }, true, false},
      {"red l'", [](R r) { return r.rayResult(RayCode::Red, 0); }, true, false},
      {"blue l'", [](R r) { return r.rayResult(RayCode::Blue, 0); }, true, false},
      {"EFL", [](R r) { return r.efl; }, true, false},
      {"paraxial image", [](R r) { return r.paraxImageZ; }, true, false},
      {"chief image height", [](R r) { return r.chiefImageHeight[0]; }, true, false},
      {"LA'", [](R r) { return r.marginalSpherical[0]; }, true, true},
      {"zonal LA'", [](R r) { return r.zonalSpherical[0]; }, true, true},
      {"OSC", [](R r) { return r.sineOffense[0]; }, false, true},
      {"axial colour", [](R r) { return r.longitudinalColor[0]; }, true, true},
      {"coma", [](R r) { return r.tangentialComa[0]; }, true, true},
      {"distortion %", [](R r) { return r.distortionPct[0]; }, false, true, 2.5e-7 * 100},
      {"marginal tolerance", [](R r) { return r.marginalTolerance; }, true, true},
      {"zonal tolerance", [](R r) { return r.zonalTolerance; }, true, true},
      {"colour tolerance", [](R r) { return r.colorTolerance; }, true, true},
      {"coma tolerance", [](R r) { return r.comaTolerance; }, true, true},
      {"secondary spectrum", [](R r) { return r.secondarySpectrum; }, true, true},
      {"field curvature", [](R r) { return r.fieldCurvature[0]; }, true, true},
      {"lateral colour", [](R r) { return r.lateralColor; }, true, true},
      {"effective diameter", [](R r) { return r.effectiveDiameter; }, true, true},
      {"f-number", [](R r) { return r.fNumber; }, false, true},
  };
  return figures;
}

struct Traced {
  std::vector<double> values;  // Figures() in order, in millimetres
  double designFL = 0;         // the list's Design FL, in millimetres
  double rmsSpot = 0;          // in millimetres
};

// The RMS radius of the spot at the paraxial plane, about its centroid: the 2000-ray grid of
// the spot trace over the working copy's rows as stored (the skew trace's rows), in doubles.
double RmsSpot(AppState& state) {
  const auto& r = state.trace.results();
  const auto copy = optics::CurrentWorkingCopy(state);
  engine::SkewSystem sys;
  EXPECT_EQ(engine::PrepareSkewSystem(optics::ExactRowsOf(state, *copy), engine::SkewPass::Design, sys, r.axisTurn),
            engine::SkewSetup::Ok);
  const double a = -10 * engine::kQuarterPi / 45, pupil = r.pupilDia;
  std::vector<double> xs, ys;
  for (int k = -25; k <= 25; ++k)
    for (int j = -25; j <= 25; ++j) {
      const double x0 = pupil * k / 50, y0 = pupil * j / 50;
      if (pupil * pupil / 4 < x0 * x0 + y0 * y0) continue;
      engine::SkewRay ray{x0, y0, 0, -std::sin(a), 0, std::cos(a)};
      double x, y;
      if (engine::TraceSkewRay(sys, ray).reached() && engine::RayOnPlane(ray, r.paraxImageZ, x, y))
        xs.push_back(x), ys.push_back(y);
    }
  EXPECT_GT(xs.size(), 1000u);
  double mx = 0, my = 0;
  for (std::size_t i = 0; i < xs.size(); ++i) mx += xs[i], my += ys[i];
  mx /= static_cast<double>(xs.size()), my /= static_cast<double>(xs.size());
  double s = 0;
  for (std::size_t i = 0; i < xs.size(); ++i) s += (xs[i] - mx) * (xs[i] - mx) + (ys[i] - my) * (ys[i] - my);
  return std::sqrt(s / static_cast<double>(xs.size()));
}

Traced Trace(MainWindow& w) {
  const bool inch = w.form.TextUnits.text() == QLatin1String("in");
  const double k = inch ? kMmPerInch : 1;
  int16_t cur = 1;
  display::DrawRx(w.state, w.form, cur);
  // The oblique rays at 15 % and 85 % of the diameter and the chief ray, as Axial & Oblique
  // sets them.
  w.state.trace.ObliqueTopPct = 15;
  w.state.trace.ObliqueBotPct = 85;
  w.state.trace.ChiefPct = 51;
  optics::TraceRx(w.state, RayCode::Paraxial, RayCode::ChiefBlue);
  EXPECT_TRUE(w.state.skippedSteps.empty());
  EXPECT_TRUE(w.dialogs.calls().empty()) << w.dialogs.messages().join("|").toStdString();
  Traced t;
  const auto& r = w.state.trace.results();
  for (const Figure& f : Figures()) t.values.push_back(f.value(r) * (f.length ? k : 1));
  t.designFL = w.listing(3).number() * k;
  t.rmsSpot = RmsSpot(w.state) * k;
  return t;
}

// Doubles to 1e-9 relative; a Single to its own precision, since the inch value and the
// millimetre value are each rounded to a Single. A value that is a difference near 0 is
// compared to 1e-12 of the focal length.
void ExpectSame(const Traced& got, const Traced& mm) {
  for (std::size_t i = 0; i < Figures().size(); ++i) {
    const Figure& f = Figures()[i];
    const double tol =
        (f.single ? 2.5e-7 : 1e-9) * std::abs(mm.values[i]) + 1e-12 * mm.designFL + f.absolute;
    EXPECT_NEAR(got.values[i], mm.values[i], tol) << f.name;
  }
  EXPECT_NEAR(got.designFL, mm.designFL, 1e-9 * mm.designFL);
  EXPECT_NEAR(got.rmsSpot, mm.rmsSpot, 1e-9 * mm.rmsSpot);
}

void ChooseUnits(MainWindow& w, const char* units) {
  w.form.TextUnits.setText(units);
  w.form.TextUnits_Click();
  ASSERT_EQ(w.scalar("SELECT Units FROM [Rx] WHERE RxName = ?", {w.state.catalogue.CurRxName}).toString(), units);
}

TEST(TraceUnits, InchesTraceAsMillimetres) {
  MainWindow w;
  w.show(Triplet("mm"));
  const Traced mm = Trace(w);
  // The lens as designed: f about 50 mm.
  EXPECT_NEAR(mm.designFL, 50, 1);
  EXPECT_GT(mm.rmsSpot, 0);
  {
    SCOPED_TRACE("converted to inches");
    ChooseUnits(w, "in");
    ExpectSame(Trace(w), mm);
  }
  {
    SCOPED_TRACE("converted back to millimetres");
    ChooseUnits(w, "mm");
    ExpectSame(Trace(w), mm);
  }
  {
    SCOPED_TRACE("typed in inches");
    MainWindow typed;
    typed.show(Triplet("in"));
    ExpectSame(Trace(typed), mm);
  }
}

}  // namespace
}  // namespace vm::test
