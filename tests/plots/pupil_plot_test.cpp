// XY Plot > H' - Tan U' and H' - L, checked row by row against a meridional trace of the same
// pupil rays written here: Snell's law in vector form at each sphere or plane, and the paraxial
// image plane from a y-nu trace (Smith, Modern Optical Engineering, 4th ed., ch. 2 and 10).
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "display/axial_oblique.h"
#include "display/drawing_state.h"
#include "plots/plot_fixture.h"
#include "plots/pupil_plots.h"

namespace vm::test {
namespace {

using optics::PlotColumn;

// One surface of the test's own trace: vertex position, radius (0 = plane), indices either side.
struct Surf2 {
  double z, r, n1, n2;
};

// A meridional ray: point (z, y) and unit direction (dz, dy).
struct Ray2 {
  double z, y, dz, dy;
};

// Refraction at one surface; false when the ray misses it.
bool Refract(Ray2& ray, const Surf2& s) {
  double t;
  double nz, ny;  // the surface normal at the hit
  if (s.r == 0) {
    t = (s.z - ray.z) / ray.dz;
    nz = -1;
    ny = 0;
  } else {
    const double cz = s.z + s.r;  // centre of curvature on the axis
    const double qz = ray.z - cz, qy = ray.y;
    const double b = qz * ray.dz + qy * ray.dy;
    const double disc = b * b - (qz * qz + qy * qy - s.r * s.r);
    if (disc < 0) return false;
    // Of the two crossings, the one on the vertex's side of the sphere.
    const double t1 = -b - std::sqrt(disc), t2 = -b + std::sqrt(disc);
    const double z1 = ray.z + t1 * ray.dz, z2 = ray.z + t2 * ray.dz;
    t = std::fabs(z1 - s.z) < std::fabs(z2 - s.z) ? t1 : t2;
    nz = (ray.z + t * ray.dz - cz) / s.r;
    ny = (ray.y + t * ray.dy) / s.r;
  }
  ray.z += t * ray.dz;
  ray.y += t * ray.dy;
  double cosI = -(nz * ray.dz + ny * ray.dy);
  if (cosI < 0) {
    nz = -nz;
    ny = -ny;
    cosI = -cosI;
  }
  const double mu = s.n1 / s.n2;
  const double k = 1 - mu * mu * (1 - cosI * cosI);
  if (k < 0) return false;
  const double g = mu * cosI - std::sqrt(k);
  ray.dz = mu * ray.dz + g * nz;
  ray.dy = mu * ray.dy + g * ny;
  return true;
}

// The paraxial image distance behind the last surface for an axial object at distance `object`
// in front of the first vertex (nullopt: at infinity), by the y-nu trace.
double ParaxialImage(const std::vector<Surf2>& lens, std::optional<double> object) {
  double y = 1, nu = object ? 1.0 / *object : 0.0;  // n u with n = 1 in front
  for (size_t k = 0; k < lens.size(); ++k) {
    const Surf2& s = lens[k];
    if (s.r != 0) nu -= y * (s.n2 - s.n1) / s.r;
    if (k + 1 < lens.size()) y += (lens[k + 1].z - s.z) * nu / s.n2;
  }
  return -y / (nu / lens.back().n2);
}

// N-BK7 at 587.6 nm (Schott data sheet): the program takes the catalogue's index of the medium.
constexpr double kBK7 = 1.5168;

// The PC reference lens: R 50 of N-BK7, 5 thick, then a plane.
std::vector<Surf2> PlanoConvex() { return {{0, 50, 1, kBK7}, {5, 0, kBK7, 1}}; }

// A pupil ray traced through the lens: its height in the plane `image` behind the last vertex
// and minus its slope dy/dz there.
struct Landing {
  double h, minusSlope;
};
Landing Land(Ray2 ray, const std::vector<Surf2>& lens, double image) {
  for (const Surf2& s : lens) EXPECT_TRUE(Refract(ray, s));
  const double z = lens.back().z + image;
  return {ray.y + (z - ray.z) * ray.dy / ray.dz, -ray.dy / ray.dz};
}

// The sag of a sphere of radius r at height h.
double Sag(double r, double h) { return r - std::copysign(std::sqrt(r * r - h * h), r); }

struct PupilWindow : MainWindow {
  explicit PupilWindow(const PrescriptionBuilder& rx) {
    state.app.printer = std::make_unique<Printer>();
    show(rx);
    form.MenuTrace_Click();
    display::AxialObliqueTrace(state, form);
    dialogs.clear();
  }
  float col(int i, PlotColumn c) const { return state.trace.PlotData.get(i, c); }
};

// Entry height of pupil ray i: top edge, axis at 51, bottom edge of the entrance pupil, which is
// the clear diameter 25 of the first surface.
double EntryHeight(int i) { return (0.5 - (i - 1) / 100.0) * 25; }

TEST(PupilPlots, HPrimeAgainstTanUPrimeOfThePlanoConvexLensFollowsItsSphericalAberration) {
  PupilWindow w(ReferencePlanoConvex());
  const std::vector<Surf2> lens = PlanoConvex();
  const double image = ParaxialImage(lens, std::nullopt);
  ASSERT_NEAR(image, 50 / (kBK7 - 1) - 5 / kBK7, 1e-9);  // f - t/n
  w.form.MenuPlotHTanU_Click();

  EXPECT_EQ(w.state.trace.PlotXParam, engine::Sweep::HTanU);
  EXPECT_EQ(w.form.XAxisLabel.text(), "TAN U'");
  EXPECT_EQ(w.form.YAxisLabel.text(), "H'");
  for (int i = 1; i <= 101; ++i) {
    SCOPED_TRACE(i);
    const double h0 = EntryHeight(i);
    if (i == 51) {  // the axial ray has no slope: a gap
      EXPECT_EQ(w.col(i, PlotColumn::PupilMinusTanU), 0);
      EXPECT_EQ(w.col(i, PlotColumn::PupilH), 0);
      continue;
    }
    const Landing l = Land({-10, h0, 1, 0}, lens, image);
    EXPECT_NEAR(w.col(i, PlotColumn::PupilMinusTanU), l.minusSlope, 1e-6);
    // The read-out gives l' to its shown digits and L' is kept in single precision.
    EXPECT_NEAR(w.col(i, PlotColumn::PupilH), l.h, 2e-5);
  }
  // Undercorrected: the top ray lands below the axis, 0.115 mm at the rim (the exact trace).
  EXPECT_GT(w.col(1, PlotColumn::PupilMinusTanU), 0);
  EXPECT_LT(w.col(1, PlotColumn::PupilH), -0.1);
  // The plot: X and Y limits round the extremes to one digit.
  EXPECT_FLOAT_EQ(w.state.drawing.PlotXHi, 0.2f);
  EXPECT_FLOAT_EQ(w.state.drawing.PlotXLo, -0.2f);
  EXPECT_FALSE(w.form.MenuPlotNextY.enabled());
  EXPECT_FALSE(w.form.MenuPlotResetX.enabled());
  EXPECT_TRUE(w.state.skippedSteps.empty());
}

TEST(PupilPlots, HPrimeAgainstLForAnObjectOffTheAxis) {
  const double od = -300, oh = 10;
  PrescriptionBuilder rx = ReferencePlanoConvex();
  rx.object(od, oh);
  PupilWindow w(rx);
  ASSERT_TRUE(w.form.MenuPlotHL.enabled());
  const std::vector<Surf2> lens = PlanoConvex();
  const double image = ParaxialImage(lens, -od);
  w.form.MenuPlotHL_Click();

  EXPECT_EQ(w.form.XAxisLabel.text(), "L");
  EXPECT_EQ(w.form.YAxisLabel.text(), "H'");
  int checked = 0;
  for (int i = 1; i <= 101; ++i) {
    SCOPED_TRACE(i);
    const double h0 = EntryHeight(i);
    if (h0 == oh) {  // the ray along the object height has no axial intercept
      EXPECT_EQ(w.col(i, PlotColumn::PupilL), 0);
      continue;
    }
    const double zs = Sag(50, h0);
    const double dz = zs - od, dy = h0 - oh, len = std::hypot(dz, dy);
    const Landing l = Land({od, oh, dz / len, dy / len}, lens, image);
    // The entering ray crosses the axis where its line from the object point meets y = 0.
    const double L = od + oh * dz / (oh - h0);
    EXPECT_NEAR(w.col(i, PlotColumn::PupilH), l.h, 2e-4);
    EXPECT_NEAR(w.col(i, PlotColumn::PupilMinusTanU), l.minusSlope, 1e-6);
    EXPECT_NEAR(w.col(i, PlotColumn::PupilL), L, std::fabs(L) * 1e-6);
    ++checked;
  }
  EXPECT_EQ(checked, 100);
  // The image of a point 10 above the axis lies about l'/l x 10 = 4.9 below it.
  EXPECT_NEAR(w.col(51, PlotColumn::PupilH), -oh * image / -od, 0.2);
  EXPECT_TRUE(w.state.skippedSteps.empty());
}

TEST(PupilPlots, ARowOfARayAtRightAnglesOrWithoutImageDistance) {
  // |tan U'| of 1000 or more: no slope, no H'.
  EXPECT_EQ(plots::PupilRowOf(std::atan(1000.0), 5, 1.0, -3).minusTan, 0);
  EXPECT_EQ(plots::PupilRowOf(std::atan(1000.0), 5, 1.0, -3).h, 0);
  const plots::PupilRow r = plots::PupilRowOf(std::atan(-0.1), 97, 96.5, -250);
  EXPECT_FLOAT_EQ(r.minusTan, 0.1f);
  EXPECT_FLOAT_EQ(r.h, 0.05f);  // (97 - 96.5) x 0.1
  EXPECT_FLOAT_EQ(r.l, -250);
  // An image at infinity (the read-out no number): H' 0, and so L 0.
  const plots::PupilRow inf = plots::PupilRowOf(std::atan(-0.1), 97, std::nullopt, -250);
  EXPECT_EQ(inf.h, 0);
  EXPECT_EQ(inf.l, 0);
}

TEST(PupilPlots, TheWavelengthBoxRunsThePupilPlotShownAgain) {
  PupilWindow w(ReferencePlanoConvex());
  w.form.MenuPlotHTanU_Click();
  w.state.trace.PlotData.redim();  // forget the scan
  w.form.ComboDesignNM_Click();
  EXPECT_EQ(w.form.XAxisLabel.text(), "TAN U'");
  EXPECT_NE(w.col(1, PlotColumn::PupilH), 0);
}

}  // namespace
}  // namespace vm::test
