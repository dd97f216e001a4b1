// The skew-ray trace against an independent vector-Snell trace (vector_snell.h), against the
// meridional trace, and its losses.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "skew_fixtures.h"
#include "vector_snell.h"

namespace vm::test {
namespace {

using engine::SkewLoss;
using engine::TraceSkewRay;

// Where the skew trace's final frame lies in the global frame of the independent trace.
struct Frame {
  Vec3 origin;
  Axes axes;
  bool reversed = false;  // an odd number of reflections: the trace keeps the line's direction
};

struct SystemCase {
  std::string name;
  std::vector<SurfaceRow> rows;
  std::vector<GlobalSurface> global;
  Frame frame;
  double tol = 1e-10;
};

GlobalSurface Surface(Vec3 vertex, Axes axes, double r, double nAfter, double ecc = 0) {
  GlobalSurface s;
  s.vertex = vertex;
  s.axes = axes;
  s.r = r;
  s.ecc = ecc;
  s.nAfter = nAfter;
  return s;
}
GlobalSurface MirrorAt(Vec3 vertex, Axes axes, double r, double ecc = 0) {
  GlobalSurface s = Surface(vertex, axes, r, 1, ecc);
  s.mirror = true;
  return s;
}

std::vector<SystemCase> Cases() {
  std::vector<SystemCase> cases;
  const Axes square;
  // Refracting spheres and conics, n 1 to 1.5, both signs of R.
  for (double r : {50.0, -50.0}) {
    cases.push_back({"sphere R " + std::to_string(r), {Row(1, SurfaceType::Sphere, r, 40, 0, 1.5)},
                     {Surface({}, square, r, 1.5)}, {}});
    for (double e : {0.5, 1.5}) {
      const std::string name = (e < 1 ? "ellipse R " : "hyperbola R ") + std::to_string(r);
      cases.push_back({name, {Shaped(1, e < 1 ? SurfaceType::Ellipse : SurfaceType::Hyperbola, r, e, 40, 0, 1.5)},
                       {Surface({}, square, r, 1.5, e)}, {}});
      // The same conic met by light travelling backwards, after a plane mirror.
      cases.push_back({name + " after a mirror",
                       {Mirror(1, SurfaceType::Flat, 0, 60, 0),
                        Shaped(2, e < 1 ? SurfaceType::Ellipse : SurfaceType::Hyperbola, r, e, 40, -20, 1.5)},
                       {MirrorAt({}, square, 0), Surface({0, 0, -20}, square, r, 1.5, e)},
                       {{0, 0, -20}, square, true}});
    }
  }
  // The parabola-based asphere on a curved and on a flat base (root search).
  {
    SurfaceRow curved = Shaped(1, SurfaceType::General, 80, 1, 40, 0, 1.6, 2e-6, -1e-9, 1e-13);
    GlobalSurface g = Surface({}, square, 80, 1.6, 1);
    g.b = 2e-6, g.c = -1e-9, g.d = 1e-13;
    cases.push_back({"general asphere R 80", {curved}, {g}, {}});
    SurfaceRow flat = Shaped(1, SurfaceType::General, 0, 1, 40, 0, 1.6, 1e-4);
    GlobalSurface gf = Surface({}, square, 0, 1.6, 1);
    gf.b = 1e-4;
    cases.push_back({"general asphere on a flat base", {flat}, {gf}, {}});
    // A flat base with all three terms, and an ellipse and a hyperbola with theirs: one surface,
    // intersected and refracted as the sum of the conic and the terms.
    SurfaceRow plate = Shaped(1, SurfaceType::General, 0, 1, 40, 0, 1.5, -2e-5, 3e-8, -1e-11);
    GlobalSurface gp = Surface({}, square, 0, 1.5, 1);
    gp.b = -2e-5, gp.c = 3e-8, gp.d = -1e-11;
    cases.push_back({"B, C and D on a flat base", {plate}, {gp}, {}});
    for (double e : {0.6, 1.7}) {
      SurfaceRow conic = Shaped(1, e < 1 ? SurfaceType::Ellipse : SurfaceType::Hyperbola, -45, e, 40, 0, 1.6, 4e-6, -2e-9, 3e-12);
      GlobalSurface gc = Surface({}, square, -45, 1.6, e);
      gc.b = 4e-6, gc.c = -2e-9, gc.d = 3e-12;
      cases.push_back({(e < 1 ? "ellipse" : "hyperbola") + std::string(" with B, C and D"), {conic}, {gc}, {}});
    }
  }
  // A Cassegrain pair: paraboloid primary, hyperbolic secondary in the returning light.
  cases.push_back({"cassegrain",
                   {Mirror(1, SurfaceType::Parabola, -200, 100, 0),
                    [] {
                      SurfaceRow s = Mirror(2, SurfaceType::Hyperbola, -60, 40, -80);
                      s.ecc = 2;
                      return s;
                    }()},
                   {MirrorAt({}, square, -200, 1), MirrorAt({0, 0, -80}, square, -60, 2)},
                   {{0, 0, -80}, square, false}});
  // A plane mirror tilted by 45 degrees: the light leaves along +x, the following surface (a
  // plane 30 beyond) stands square to it.
  {
    const double t = 45 * kDeg, a = -2 * t;
    cases.push_back({"tilted plane mirror",
                     {Tilted(Mirror(1, SurfaceType::Flat, 0, 80, 0), 45),
                      Row(2, SurfaceType::Flat, 0, 200, -30, 1.0)},
                     {MirrorAt({}, Axes::Turned(-t), 0), Surface({30, 0, 0}, Axes::Turned(a), 0, 1)},
                     {{30, 0, 0}, Axes::Turned(a), true}});
  }
  // A tilted concave mirror throws the axis off by twice its tilt.
  {
    const double t = 12 * kDeg, a = -2 * t;
    cases.push_back({"tilted sphere mirror",
                     {Tilted(Mirror(1, SurfaceType::Sphere, -150, 80, 0), 12),
                      Row(2, SurfaceType::Flat, 0, 200, -50, 1.0)},
                     {MirrorAt({}, Axes::Turned(-t), -150),
                      Surface(-50 * Vec3{std::sin(a), 0, std::cos(a)}, Axes::Turned(a), 0, 1)},
                     {-50 * Vec3{std::sin(a), 0, std::cos(a)}, Axes::Turned(a), true}});
  }
  // A tilted refracting sphere: the axis bends by Snell's law at the vertex and the next gap
  // is measured along the bent axis, as the meridional trace places it.
  {
    const double t = 7 * kDeg, refr = std::asin(std::sin(t) / 1.5), a = refr - t;
    const double gap = 10 / std::cos(refr);
    const Vec3 v2 = gap * Vec3{std::sin(a), 0, std::cos(a)};
    cases.push_back({"tilted refracting sphere",
                     {Tilted(Row(1, SurfaceType::Sphere, 60, 40, 0, 1.5), 7),
                      Row(2, SurfaceType::Flat, 0, 80, 10, 1.0)},
                     {Surface({}, Axes::Turned(-t), 60, 1.5), Surface(v2, Axes::Turned(a), 0, 1)},
                     {v2, Axes::Turned(a), false}});
  }
  return cases;
}

TEST(SkewTrace, EqualsAnIndependentVectorSnellTrace) {
  for (const SystemCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const SkewSystem sys = Prepared(c.rows);
    const std::vector<SkewRay> fan = SkewFan(-10, 8);
    int traced = 0;
    for (const SkewRay& start : fan) {
      SCOPED_TRACE(testing::Message() << "ray from " << start.x << ", " << start.y);
      const auto expected = TraceGlobal(c.global, {{start.x, start.y, start.z}, {start.l, start.m, start.n}});
      SkewRay ray = start;
      const auto outcome = TraceSkewRay(sys, ray);
      ASSERT_TRUE(expected.has_value());
      ASSERT_TRUE(outcome.reached()) << static_cast<int>(outcome.loss) << " at " << outcome.surf;
      const Vec3 p = c.frame.origin + c.frame.axes.toGlobal({ray.x, ray.y, ray.z});
      const Vec3 d = (c.frame.reversed ? -1.0 : 1.0) * c.frame.axes.toGlobal({ray.l, ray.m, ray.n});
      EXPECT_NEAR(p.x, expected->p.x, c.tol);
      EXPECT_NEAR(p.y, expected->p.y, c.tol);
      EXPECT_NEAR(p.z, expected->p.z, c.tol);
      EXPECT_NEAR(d.x, expected->d.x, c.tol);
      EXPECT_NEAR(d.y, expected->d.y, c.tol);
      EXPECT_NEAR(d.z, expected->d.z, c.tol);
      EXPECT_NEAR(ray.l * ray.l + ray.m * ray.m + ray.n * ray.n, 1, 1e-14);
      ++traced;
    }
    EXPECT_EQ(traced, static_cast<int>(fan.size()));
  }
}

// The case: with the normal oriented by a fixed rule this ellipse bent rays the wrong
// way and out of unit length. Snell's law itself is the test: n (k x N) = n' (k' x N).
TEST(SkewTrace, EllipseRefractsBySnellWhicheverWayRound) {
  for (double r : {-50.0, 50.0}) {
    SCOPED_TRACE(r);
    const SkewSystem sys = Prepared({Shaped(1, SurfaceType::Ellipse, r, 0.5, 40, 0, 1.5)});
    SkewRay ray = UnitRay(6, -4, -5, 0.05, 0.02, 1);
    const SkewRay in = ray;
    ASSERT_TRUE(TraceSkewRay(sys, ray).reached());
    // The conic's normal at the hit, from its gradient (x, y, (1 - e^2) z - R).
    const Vec3 g = Unit({ray.x, ray.y, 0.75 * ray.z - r});
    auto cross = [](Vec3 a, Vec3 b) {
      return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    const Vec3 before = 1.0 * cross({in.l, in.m, in.n}, g), after = 1.5 * cross({ray.l, ray.m, ray.n}, g);
    EXPECT_NEAR(before.x, after.x, 1e-14);
    EXPECT_NEAR(before.y, after.y, 1e-14);
    EXPECT_NEAR(before.z, after.z, 1e-14);
    // Refraction into glass bends towards the normal, it does not turn the ray back.
    EXPECT_GT(ray.n, 0.99);
  }
}

// A paraboloid mirror images an axial object at infinity to one point, its focus at R/2.
TEST(SkewTrace, ParaboloidMirrorFocusesParallelRaysAtHalfTheRadius) {
  const double r = -200;
  const SkewSystem sys = Prepared({Mirror(1, SurfaceType::Parabola, r, 100, 0)});
  int rays = 0;
  for (double x = -45; x <= 45; x += 7.5)
    for (double y = -45; y <= 45; y += 7.5) {
      if (x * x + y * y > 45 * 45) continue;
      SkewRay ray{x, y, -50, 0, 0, 1};
      ASSERT_TRUE(TraceSkewRay(sys, ray).reached());
      EXPECT_NEAR(ray.z, (x * x + y * y) / (2 * r), 1e-12);  // on the surface
      double fx, fy;
      ASSERT_TRUE(engine::RayOnPlane(ray, r / 2, fx, fy));
      EXPECT_NEAR(fx, 0, 1e-9 * std::abs(r)) << x << ", " << y;
      EXPECT_NEAR(fy, 0, 1e-9 * std::abs(r)) << x << ", " << y;
      ++rays;
    }
  EXPECT_GT(rays, 100);
}

// Rays in the drawing plane meet every surface where the meridional trace puts them.
struct MeridionalCase {
  std::string name;
  std::vector<SurfaceRow> rows;
  double angleDeg;
  bool meridionalTurns;  // hand the meridional trace's axis turns to the skew trace
  double tol;
};

TEST(SkewTrace, MeridionalRaysEqualTheMeridionalTrace) {
  const std::vector<MeridionalCase> cases = {
      {"triplet",
       {Row(1, SurfaceType::Sphere, 22.01359, 30, 0, 1.6204),
        Row(2, SurfaceType::Sphere, -435.76044, 30, 3.25896, 1.0),
        Row(3, SurfaceType::Sphere, -22.21328, 30, 6.00755, 1.62),
        Row(4, SurfaceType::Sphere, 20.29192, 30, 0.99997, 1.0),
        Row(5, SurfaceType::Iris, 0, 30, 4.75041, 1.0),
        Row(6, SurfaceType::Sphere, 79.6836, 30, 2, 1.6204),
        Row(7, SurfaceType::Sphere, -18.39533, 30, 2.95208, 1.0)},
       8, false, 1e-10},
      {"conics and aspheres",
       {Shaped(1, SurfaceType::Ellipse, 40, 0.5, 40, 0, 1.5),
        Shaped(2, SurfaceType::Hyperbola, -60, 1.3, 40, 6, 1.0),
        Shaped(3, SurfaceType::Parabola, 200, 1, 40, 4, 1.6),
        Shaped(4, SurfaceType::General, -100, 1, 40, 5, 1.0, 1e-6, 2e-10)},
       3, false, 1e-7},
      {"tilted plate, tilted mirror",
       {Row(1, SurfaceType::Sphere, 80, 60, 0, 1.5),
        Tilted(Row(2, SurfaceType::Flat, 0, 60, 6, 1.0), 10),
        Tilted(Mirror(3, SurfaceType::Sphere, -300, 80, 40), 5),
        Row(4, SurfaceType::Flat, 0, 120, -60, 1.0)},
       2, true, 1e-9},
  };
  for (const MeridionalCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Tracer tracer;
    RecordingSink sink;
    engine::TraceInputs in = InfiniteAxial(20);
    in.objectAngleDeg = c.angleDeg;
    in.obliqueTopPct = 10;
    in.obliqueBotPct = 85;
    in.chiefPct = 51;
    engine::TraceCall call = Plain(RayCode::Paraxial, RayCode::ChiefBlue);
    tracer.trace(c.rows, in, call, sink);
    const engine::TraceResults& r = tracer.results();
    const SkewSystem sys = Prepared(c.rows, SkewPass::Design,
                                    c.meridionalTurns ? std::span<const double>(r.axisTurn)
                                                      : std::span<const double>());
    const int last = static_cast<int>(c.rows.size());
    using enum RayCode;
    for (RayCode code : {Marginal, MarginalBottom, Zonal, ZonalBottom, ObliqueTop, ObliqueBottom, Chief}) {
      SCOPED_TRACE(engine::RowOf(code).name);
      const double u0 = engine::IsOblique(code) ? c.angleDeg * kDeg : 0;
      // From the meridional ray's point on surface 1 (in its plane, y = 0).
      SkewRay ray{r.y(code, 1), 0, r.x(code, 1), std::sin(u0), 0, std::cos(u0)};
      engine::SkewPath path;
      ASSERT_TRUE(TraceSkewRay(sys, ray, &path).reached());
      ASSERT_EQ(path.count, last);
      for (int s = 1; s <= last; ++s) {
        const SkewRay& at = path.atSurface[static_cast<std::size_t>(s - 1)];
        EXPECT_NEAR(at.z, r.x(code, s), c.tol) << "surface " << s;
        EXPECT_NEAR(at.x, r.y(code, s), c.tol) << "surface " << s;
        EXPECT_EQ(at.y, 0);
        EXPECT_EQ(at.m, 0);
      }
      const SkewRay& end = path.atSurface[static_cast<std::size_t>(last - 1)];
      EXPECT_NEAR(std::atan(end.l / end.n), r.finalU[code], c.tol);
    }
  }
}

// Without the meridional trace's turns, each turn is that of the ray along the axis: the
// meridional trace's pair of parabasal rays agrees with it to second order.
TEST(SkewSystem, AxisTurnsFollowTheAxialRay) {
  const std::vector<SurfaceRow> rows = {Tilted(Row(1, SurfaceType::Sphere, 80, 60, 0, 1.5), 4),
                                        Tilted(Mirror(2, SurfaceType::Flat, 0, 80, 10), 30),
                                        Row(3, SurfaceType::Flat, 0, 120, -20, 1.0)};
  const SkewSystem sys = Prepared(rows);
  const double t = 4 * kDeg;
  EXPECT_NEAR(std::atan2(sys.surfaces[0].sinA, sys.surfaces[0].cosA),
              std::asin(std::sin(t) / 1.5) - t, 1e-15);
  EXPECT_NEAR(std::atan2(sys.surfaces[1].sinA, sys.surfaces[1].cosA), -60 * kDeg, 1e-15);
  EXPECT_FALSE(sys.surfaces[2].turned);
  // The gap after the tilted lens surface runs along the refracted axis.
  EXPECT_NEAR(sys.surfaces[1].dist, 10 / std::cos(std::asin(std::sin(t) / 1.5)), 1e-13);
  engine::Tracer tracer;
  RecordingSink sink;
  engine::TraceCall call = Plain(RayCode::Paraxial, RayCode::StopImaging);
  tracer.trace(rows, InfiniteAxial(20), call, sink);
  for (int s = 1; s <= 2; ++s) {
    const engine::SkewSurface& sf = sys.surfaces[static_cast<std::size_t>(s - 1)];
    EXPECT_NEAR(std::atan2(sf.sinA, sf.cosA), tracer.results().axisTurn[s], 1e-9) << s;
  }
}

// A steep ray across a strongly curved plate z = B rho^4 (B 1e-3, clear diameter 20): the
// line z = z0 + k x crosses the quartic twice within the aperture, first from its front
// (entering the side of +z) and then from behind. The ray meets the front crossing, found here
// by bisection on the quartic itself. A ray whose front crossing lies beyond the clear
// diameter runs behind the plate within it and is lost.
TEST(SkewTrace, AsphereRootIsTheFrontCrossingWithinTheClearDiameter) {
  const double B = 1e-3;
  const SkewSystem sys = Prepared({Shaped(1, SurfaceType::General, 0, 1, 20, 0, 1.5, B)});
  const auto crossing = [&](double z0, double k, double lo, double hi) {
    for (int i = 0; i < 200; ++i) {
      const double m = 0.5 * (lo + hi);
      ((B * m * m * m * m - k * m - z0) * (B * lo * lo * lo * lo - k * lo - z0) <= 0 ? hi : lo) = m;
    }
    return 0.5 * (lo + hi);
  };
  for (double z0 : {1.0, 2.5, 4.0}) {
    SCOPED_TRACE(z0);
    const double k = 0.5;  // the line's slope dz/dx; direction (l, 0, n) with n / l = k
    SkewRay ray = UnitRay(-10 - 5, 0, z0 + k * (-15), 1, 0, k);
    const auto outcome = TraceSkewRay(sys, ray);
    ASSERT_TRUE(outcome.reached());
    // The quartic minus the line is falling at the front crossing: the one left of the
    // quartic's point of slope k.
    const double turn = std::cbrt(k / (4 * B));
    const double x = crossing(z0, k, -10, turn);
    // Refraction moved the direction, not the point.
    EXPECT_NEAR(ray.x, x, 1e-12 * 20);
    EXPECT_NEAR(ray.z, B * x * x * x * x, 1e-12 * 20);
    EXPECT_EQ(ray.y, 0);
  }
  // z = 17 + x / 2 crosses the quartic's continuation near x = -10.42, and within |x| <= 10
  // it lies behind the plate.
  SkewRay beyond = UnitRay(-15, 0, 12 - 0.5 * 5, 1, 0, 0.5);
  EXPECT_EQ(TraceSkewRay(sys, beyond).loss, SkewLoss::NoRoot);
}

struct LossCase {
  std::string name;
  std::vector<SurfaceRow> rows;
  SkewRay ray;
  SkewLoss loss;
  int surf;
};

TEST(SkewTrace, LostRaysSayWhyAndWhere) {
  const std::vector<LossCase> cases = {
      {"misses a sphere", {Row(1, SurfaceType::Sphere, 20, 100, 0, 1.5)}, {30, 0, -5, 0, 0, 1},
       SkewLoss::Missed, 1},
      {"runs along a plane", {Row(1, SurfaceType::Flat, 0, 100, 0, 1.5)}, {0, 0, -5, 1, 0, 0},
       SkewLoss::Missed, 1},
      {"passes between a hyperbola's sheets", {Shaped(1, SurfaceType::Hyperbola, 10, 3, 100, 0, 1.5)},
       {-20, 0, -1, 1, 0, 0}, SkewLoss::Missed, 1},
      {"totally reflected leaving glass", {Row(1, SurfaceType::Flat, 0, 100, 0, 1.0, 1.5)},
       UnitRay(0, 0, -5, 1, 0, 1), SkewLoss::Tir, 1},
      {"outside the clear aperture",
       {Row(1, SurfaceType::Sphere, 50, 20, 0, 1.5), Row(2, SurfaceType::Flat, 0, 10, 5, 1.0)},
       {5.5, 0, -5, 0, 0, 1}, SkewLoss::Vignetted, 2},
      {"no root on an asphere", {Shaped(1, SurfaceType::General, 0, 1, 10, 0, 1.5, 1e-2)},
       {10, 0, -1, 0, 0, 1}, SkewLoss::NoRoot, 1},
      {"diameter 0 off the axis", {Row(1, SurfaceType::Flat, 0, 0, 0, 1.5)},
       {1e-9, 0, -1, 0, 0, 1}, SkewLoss::Vignetted, 1},
  };
  for (const LossCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SkewSystem sys = Prepared(c.rows);
    SkewRay ray = c.ray;
    const auto outcome = TraceSkewRay(sys, ray);
    EXPECT_EQ(outcome.loss, c.loss);
    EXPECT_EQ(outcome.surf, c.surf);
  }
}

TEST(SkewTrace, ApertureRimAndAxisPass) {
  // x^2 + y^2 exactly (D/2)^2 on a plane: the rim belongs to the aperture.
  const SkewSystem sys = Prepared({Row(1, SurfaceType::Flat, 0, 10, 0, 1.5)});
  for (SkewRay ray : {SkewRay{3, 4, -1, 0, 0, 1}, SkewRay{0, -5, -1, 0, 0, 1}}) {
    EXPECT_TRUE(TraceSkewRay(sys, ray).reached());
  }
  const SkewSystem pinhole = Prepared({Row(1, SurfaceType::Flat, 0, 0, 0, 1.5)});
  SkewRay axial{0, 0, -1, 0, 0, 1};
  EXPECT_TRUE(TraceSkewRay(pinhole, axial).reached());
}

TEST(SkewSystem, PassesIndicesAndRowsThatCannotBeTraced) {
  std::vector<SurfaceRow> rows = PlanoConvex();
  rows[0].nred = 1.49;
  rows[0].nblue = 1.52;
  for (auto [pass, n] : {std::pair{SkewPass::Design, 1.5}, {SkewPass::Red, 1.49}, {SkewPass::Blue, 1.52}}) {
    const SkewSystem sys = Prepared(rows, pass);
    EXPECT_DOUBLE_EQ(sys.surfaces[0].mu, 1 / n);
    EXPECT_DOUBLE_EQ(sys.surfaces[1].mu, n);
  }
  // An index of 0 acts as 1: the ray goes straight on.
  rows[0].n = 0;
  SkewRay ray = UnitRay(2, 1, -3, 0.1, -0.05, 1);
  const SkewRay in = ray;
  std::vector<SurfaceRow> zero = {rows[0]};
  ASSERT_TRUE(TraceSkewRay(Prepared(zero), ray).reached());
  EXPECT_DOUBLE_EQ(ray.l, in.l);
  EXPECT_DOUBLE_EQ(ray.m, in.m);

  SkewSystem sys;
  rows = PlanoConvex();
  rows[1].nblue = -2;
  EXPECT_EQ(engine::PrepareSkewSystem(rows, SkewPass::Blue, sys), engine::SkewSetup::MissingIndex);
  EXPECT_EQ(sys.failedSurf, 2);
  EXPECT_EQ(engine::PrepareSkewSystem(rows, SkewPass::Red, sys), engine::SkewSetup::Ok);
  rows[1].type = SurfaceType::New;
  EXPECT_EQ(engine::PrepareSkewSystem(rows, SkewPass::Red, sys), engine::SkewSetup::NewRow);
  EXPECT_EQ(engine::PrepareSkewSystem({}, SkewPass::Red, sys), engine::SkewSetup::NoSurfaces);
}

}  // namespace
}  // namespace vm::test
