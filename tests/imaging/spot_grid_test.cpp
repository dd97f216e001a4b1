// The spot trace's pupil grid traced as a batch: the grid counts, the hits equal to a ray-by-ray
// trace, and the point images of perfect mirrors.
#include "imaging/spot_grid.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "optics/vector_snell.h"
#include "xspot_fixtures.h"

namespace vm::test {
namespace {

using engine::SkewPass;
using imaging::SpotGrid;
using imaging::SpotHits;
using imaging::SpotObject;
using imaging::SpotWork;

// The integer points of a circle of radius N (OEIS A000328: 317, 709, 1257, 1961).
TEST(SpotGridTrace, RaysOfEachGridSize) {
  const struct {
    int half;
    std::size_t rays;
  } cases[] = {{10, 317}, {15, 709}, {20, 1257}, {25, 1961}, {6, 113}, {13, 529}, {16, 797}, {1, 5}};
  for (const auto& c : cases) {
    // A pupil of 2N puts every grid point on whole numbers, so the rim is decided exactly.
    EXPECT_EQ(imaging::SpotGridRays({c.half, 2.0 * c.half}), c.rays) << c.half;
    EXPECT_EQ(imaging::GridPointsInPupil(c.half), static_cast<int>(c.rays)) << c.half;
  }
}

// Every ray of the pass, traced alone and landed on the planes in grid order.
struct Reference {
  std::vector<float> x[3], y[3];
  int incident = 0;
};

Reference RayByRay(const std::vector<engine::SurfaceRow>& rows, SkewPass pass, const SpotGrid& g,
                   const std::vector<SpotObject>& objects, const std::vector<double>& z) {
  engine::SkewSystem sys;
  EXPECT_EQ(engine::PrepareSkewSystem(rows, pass, sys), engine::SkewSetup::Ok);
  Reference out;
  for (const SpotObject& o : objects)
    for (int k = -g.halfSize; k <= g.halfSize; ++k)
      for (int j = -g.halfSize; j <= g.halfSize; ++j) {
        const double x0 = g.pupilDia * k / (2.0 * g.halfSize), y0 = g.pupilDia * j / (2.0 * g.halfSize);
        if (g.pupilDia * g.pupilDia / 4 < x0 * x0 + y0 * y0) continue;
        ++out.incident;
        engine::SkewRay ray{x0, y0, 0, -std::sin(o.fieldAngle), 0, std::cos(o.fieldAngle)};
        if (!o.atInfinity) {
          const double d = std::hypot(o.distance, o.height + x0, y0);
          ray.l = (x0 + o.height) / d, ray.m = y0 / d, ray.n = -o.distance / d;
        }
        if (!engine::TraceSkewRay(sys, ray).reached()) continue;
        double px[3], py[3];
        bool on = true;
        for (std::size_t p = 0; p < z.size(); ++p) on = engine::RayOnPlane(ray, z[p], px[p], py[p]) && on;
        if (!on) continue;
        for (std::size_t p = 0; p < z.size(); ++p) {
          out.x[p].push_back(static_cast<float>(px[p]));
          out.y[p].push_back(static_cast<float>(py[p]));
        }
      }
  return out;
}

SpotHits Batched(const std::vector<engine::SurfaceRow>& rows, SkewPass pass, const SpotGrid& g,
                 const std::vector<SpotObject>& objects, const std::vector<double>& z) {
  SpotWork work;
  work.rows = rows;
  work.grid = g;
  work.objects = objects;
  work.zPlanes = z;
  SpotHits hits;
  hits.reserve(2 * imaging::GridPointsInPupil(g.halfSize));
  hits.startPass(static_cast<int>(z.size()));
  EXPECT_EQ(imaging::TraceSpotPass(pass, work, hits), engine::SkewSetup::Ok);
  return hits;
}

// Bit for bit: the batch runs the same steps as the single ray.
void ExpectSame(const SpotHits& hits, const Reference& ref, std::size_t planes) {
  ASSERT_EQ(hits.IncidentRays, ref.incident);
  ASSERT_EQ(static_cast<std::size_t>(hits.SpotCount), ref.x[0].size());
  for (std::size_t p = 0; p < planes; ++p)
    for (int h = 0; h < hits.SpotCount; ++h) {
      const auto i = static_cast<std::size_t>(h);
      ASSERT_EQ(std::bit_cast<uint32_t>(hits.xAt(static_cast<int>(p), h)), std::bit_cast<uint32_t>(ref.x[p][i]))
          << "plane " << p << " hit " << h;
      ASSERT_EQ(std::bit_cast<uint32_t>(hits.yAt(static_cast<int>(p), h)), std::bit_cast<uint32_t>(ref.y[p][i]));
    }
}

TEST(SpotGridTrace, BatchEqualsRayByRay) {
  const auto triplet = CookeTriplet();
  const std::vector<double> planes = {kTripletImageZ, kTripletImageZ - 0.05, kTripletImageZ - 0.02};
  // At 20 degrees the grid is partly vignetted; every wavelength, three planes.
  const std::vector<SpotObject> field = {{true, -20 * kRadPerDeg, 0, 0}};
  for (SkewPass pass : {SkewPass::Blue, SkewPass::Red, SkewPass::Design}) {
    const SpotHits hits = Batched(triplet, pass, {25, 12.5}, field, planes);
    EXPECT_LT(hits.SpotCount, hits.IncidentRays);
    ExpectSame(hits, RayByRay(triplet, pass, {25, 12.5}, field, planes), 3);
  }
  // The resolution test's two points in one batch, and a finite object point.
  const std::vector<SpotObject> pair = {{true, 1e-4, 0, 0}, {true, -1e-4, 0, 0}};
  ExpectSame(Batched(triplet, SkewPass::Design, {16, 12.5}, pair, {kTripletImageZ}),
             RayByRay(triplet, SkewPass::Design, {16, 12.5}, pair, {kTripletImageZ}), 1);
  const std::vector<SpotObject> near = {{false, 0, -500, 30}};
  ExpectSame(Batched(triplet, SkewPass::Design, {10, 12.5}, near, {43.0}),
             RayByRay(triplet, SkewPass::Design, {10, 12.5}, near, {43.0}), 1);
}

// A paraboloid images a point on its axis at infinity into its focus, R / 2 (behind a mirror
// the distances of the line are negative): every hit within 1e-9 of the focal length.
TEST(SpotGridTrace, ParaboloidOnAxisGivesAPoint) {
  const auto mirror = Paraboloid();
  const SpotHits hits = Batched(mirror, SkewPass::Design, {25, 60}, {SpotObject{}}, {-100.0});
  EXPECT_EQ(hits.IncidentRays, 1961);
  EXPECT_EQ(hits.SpotCount, 1961);
  for (int h = 0; h < hits.SpotCount; ++h) {
    ASSERT_NEAR(hits.xAt(0, h), 0, 1e-7);
    ASSERT_NEAR(hits.yAt(0, h), 0, 1e-7);
  }
  // 5 mm off the focus the grid is a disc of radius 5 x 30 / 100 at the rim (f/1.67 cone).
  const SpotHits defocused = Batched(mirror, SkewPass::Design, {10, 60}, {SpotObject{}}, {-95.0});
  float rim = 0;
  for (int h = 0; h < defocused.SpotCount; ++h) rim = std::max(rim, std::abs(defocused.xAt(0, h)));
  // The rim ray meets the paraboloid at z = 30^2 / 400 = 2.25 and crosses the axis at -100:
  // slope 30 / 97.75, so at -95 it is 30 x 5 / 97.75 from the axis.
  EXPECT_NEAR(rim, 30.0 * 5 / 97.75, 1e-5);
}

// A point at the centre of curvature of a spherical mirror is imaged onto itself; a point at
// the pupil's own vertex plane has no direction and is counted but not traced.
TEST(SpotGridTrace, FiniteObjectAtTheCentreOfASphereMirror) {
  const auto mirror = SphereMirror();
  const SpotHits hits = Batched(mirror, SkewPass::Design, {10, 60}, {SpotObject{false, 0, -200, 0}}, {-200.0});
  EXPECT_EQ(hits.IncidentRays, 317);
  EXPECT_EQ(hits.SpotCount, 317);
  for (int h = 0; h < hits.SpotCount; ++h) {
    ASSERT_NEAR(hits.xAt(0, h), 0, 1e-9);
    ASSERT_NEAR(hits.yAt(0, h), 0, 1e-9);
  }
  const SpotHits inPupil = Batched(mirror, SkewPass::Design, {10, 60}, {SpotObject{false, 0, 0, 0}}, {-100.0});
  EXPECT_EQ(inPupil.IncidentRays, 317);
  EXPECT_LT(inPupil.SpotCount, 317);  // the ray from (0, 0, 0) itself is no hit
}

// A row and the same surface for the independent trace (optics/vector_snell.h), which places
// it at the sum of the distances before it.
struct Placed {
  SurfaceRow row;
  double r, ecc, b, c, d;
};

Placed Surface(int surf, SurfaceType type, double r, double xdist, double n, double ecc = 0, double b = 0,
               double c = 0, double d = 0) {
  SurfaceRow row = Row(surf, type, r, 40, xdist, n);
  row.ecc = ecc, row.b = b, row.c = c, row.d = d;
  return {row, r, type == SurfaceType::General || type == SurfaceType::Parabola ? 1 : ecc, b, c, d};
}

// Every hit of a pass against the independent vector-Snell trace of its grid ray, landed on the
// same plane: a sphere, a conic with B, C and D, and a General surface with R = 0 (an aspheric
// plate), 7 degrees off the axis. The hits are single precision: each agrees with the double
// it stands for to the rounding of a Single.
TEST(SpotGridTrace, HitsEqualAnIndependentVectorSnellTrace) {
  const struct {
    const char* name;
    std::vector<Placed> surfaces;
    double plane;  // from the last vertex
  } cases[] = {
      {"sphere", {Surface(1, SurfaceType::Sphere, 50, 0, 1.5), Surface(2, SurfaceType::Flat, 0, 5, 1.0)}, 90},
      {"ellipse with B, C and D",
       {Surface(1, SurfaceType::Ellipse, 40, 0, 1.6, 0.5, -3e-6, 2e-9, -1e-12),
        Surface(2, SurfaceType::Sphere, -150, 6, 1.0)},
       55},
      {"General with R = 0",
       {Surface(1, SurfaceType::General, 0, 0, 1.5, 0, 2e-5, -1e-8, 5e-12), Surface(2, SurfaceType::Flat, 0, 4, 1.0),
        Surface(3, SurfaceType::Sphere, 60, 10, 1.5), Surface(4, SurfaceType::Flat, 0, 5, 1.0)},
       100},
  };
  const double a = 7 * kRadPerDeg;
  const SpotGrid grid{10, 24};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<SurfaceRow> rows;
    std::vector<GlobalSurface> global;
    double z = 0;
    for (const Placed& p : c.surfaces) {
      rows.push_back(p.row);
      z += p.row.xdist;
      GlobalSurface g;
      g.vertex = {0, 0, z};
      g.r = p.r, g.ecc = p.ecc, g.b = p.b, g.c = p.c, g.d = p.d;
      g.nAfter = p.row.n;
      global.push_back(g);
    }
    const SpotHits hits = Batched(rows, SkewPass::Design, grid, {SpotObject{true, a, 0, 0}}, {c.plane});
    ASSERT_EQ(hits.IncidentRays, 317);
    ASSERT_EQ(hits.SpotCount, 317);
    int h = 0;
    for (int k = -grid.halfSize; k <= grid.halfSize; ++k)
      for (int j = -grid.halfSize; j <= grid.halfSize; ++j) {
        const double x0 = grid.pupilDia * k / 20, y0 = grid.pupilDia * j / 20;
        if (grid.pupilDia * grid.pupilDia / 4 < x0 * x0 + y0 * y0) continue;
        SCOPED_TRACE(testing::Message() << "grid point " << k << ", " << j);
        const auto out = TraceGlobal(global, {{x0, y0, 0}, {-std::sin(a), 0, std::cos(a)}});
        ASSERT_TRUE(out.has_value());
        const double t = (z + c.plane - out->p.z) / out->d.z;
        const double x = out->p.x + t * out->d.x, y = out->p.y + t * out->d.y;
        EXPECT_NEAR(hits.xAt(0, h), x, 1.2e-7 * std::abs(x) + 1e-12);
        EXPECT_NEAR(hits.yAt(0, h), y, 1.2e-7 * std::abs(y) + 1e-12);
        ++h;
      }
  }
}

}  // namespace
}  // namespace vm::test
