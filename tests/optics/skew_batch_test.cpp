// The batch kernel against the ray-by-ray trace: equal to the last bit, because both run the
// same surface steps, compiled without contraction into fused multiply-adds (so the vector
// clones round exactly as the scalar code does). A test of bits, not of a tolerance: any
// difference means the two paths compute differently.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <set>

#include "optics/engine/skew_batch.h"
#include "skew_fixtures.h"

namespace vm::test {
namespace {

using engine::SkewBatch;
using engine::SkewLoss;

// Every shape, tilts, a stop, mirrors and a general asphere.
std::vector<SurfaceRow> Zoo() {
  SurfaceRow hyperbolicMirror = Tilted(Mirror(6, SurfaceType::Hyperbola, -400, 70, 60), 2);
  hyperbolicMirror.ecc = 1.2;
  return {Row(1, SurfaceType::Sphere, 60, 30, 0, 1.52),
          Tilted(Shaped(2, SurfaceType::Ellipse, -80, 0.6, 30, 5, 1.0), 3),
          Row(3, SurfaceType::Iris, 0, 14, 4, 1.0),
          Shaped(4, SurfaceType::General, 100, 1, 30, 6, 1.6, 1e-6, -2e-9),
          Shaped(5, SurfaceType::Parabola, -300, 1, 30, 4, 1.0),
          hyperbolicMirror,
          Row(7, SurfaceType::Flat, 0, 200, -40, 1.0)};
}

// The spot trace's pupil grid (half-size 25: 1961 rays) at a field angle, and a few rays that
// go wrong on purpose: steep ones that miss or are totally reflected.
std::vector<SkewRay> PupilGrid(double pupil, double angleDeg) {
  std::vector<SkewRay> rays;
  const int half = 25;
  const double a = angleDeg * kDeg;
  for (int k = -half; k <= half; ++k)
    for (int j = -half; j <= half; ++j) {
      const double x = pupil * k / (2.0 * half), y = pupil * j / (2.0 * half);
      if (pupil * pupil / 4 < x * x + y * y) continue;
      rays.push_back({x, y, 0, std::sin(a), 0, std::cos(a)});
    }
  for (double l : {-0.95, 0.75, 0.9}) rays.push_back(UnitRay(-14, 0.5, 0, l, 0, std::sqrt(1 - l * l)));
  return rays;
}

uint64_t Bits(double v) { return std::bit_cast<uint64_t>(v); }

void ExpectBatchEqualsRayByRay(const std::vector<SurfaceRow>& rows, const std::vector<SkewRay>& rays,
                               std::set<int>& lossesSeen) {
  const SkewSystem sys = Prepared(rows);
  SkewBatch batch;
  batch.resize(rays.size());
  for (std::size_t i = 0; i < rays.size(); ++i) batch.set(i, rays[i]);
  engine::TraceSkewBatch(sys, batch);
  for (std::size_t i = 0; i < rays.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "ray " << i);
    SkewRay ray = rays[i];
    const auto outcome = engine::TraceSkewRay(sys, ray);
    const auto got = batch.outcome(i);
    ASSERT_EQ(got.loss, outcome.loss);
    ASSERT_EQ(got.surf, outcome.surf);
    const SkewRay b = batch.ray(i);
    ASSERT_EQ(Bits(b.x), Bits(ray.x));
    ASSERT_EQ(Bits(b.y), Bits(ray.y));
    ASSERT_EQ(Bits(b.z), Bits(ray.z));
    ASSERT_EQ(Bits(b.l), Bits(ray.l));
    ASSERT_EQ(Bits(b.m), Bits(ray.m));
    ASSERT_EQ(Bits(b.n), Bits(ray.n));
    lossesSeen.insert(static_cast<int>(outcome.loss));
  }
}

TEST(SkewBatch, EqualsTheRayByRayTraceToTheLastBit) {
  const std::vector<SkewRay> grid = PupilGrid(24, 3);
  ASSERT_EQ(grid.size(), 1961u + 3);
  std::set<int> losses;
  // The whole grid, and short batches that end inside a vector.
  for (std::size_t count : {grid.size(), std::size_t{7}, std::size_t{1}}) {
    SCOPED_TRACE(count);
    ExpectBatchEqualsRayByRay(Zoo(), {grid.end() - static_cast<std::ptrdiff_t>(count), grid.end()},
                              losses);
  }
  // Passed, vignetted at the stop, missed and totally reflected rays all took part.
  EXPECT_EQ(losses, (std::set<int>{static_cast<int>(SkewLoss::None), static_cast<int>(SkewLoss::Missed),
                                   static_cast<int>(SkewLoss::Tir), static_cast<int>(SkewLoss::Vignetted)}));
}

TEST(SkewBatch, EqualsTheRayByRayTraceThroughAFlatBasedAsphere) {
  // The root search has its own bracket per ray; rays too far out find no root.
  const std::vector<SurfaceRow> rows = {Shaped(1, SurfaceType::General, 0, 1, 24, 0, 1.5, 4e-4, 1e-6),
                                        Row(2, SurfaceType::Flat, 0, 100, 8, 1.0)};
  std::set<int> losses;
  ExpectBatchEqualsRayByRay(rows, PupilGrid(24, 10), losses);
  EXPECT_TRUE(losses.count(static_cast<int>(SkewLoss::None)));
}

TEST(SkewBatch, RaysLostBeforeStayAsTheyWere) {
  const SkewSystem sys = Prepared(PlanoConvex());
  SkewBatch batch;
  batch.resize(2);
  batch.set(0, {1, 2, -3, 0, 0, 1});
  batch.set(1, {1, 2, -3, 0, 0, 1});
  batch.lost[1] = (5 << 8) | static_cast<int>(SkewLoss::Vignetted);
  engine::TraceSkewBatch(sys, batch);
  EXPECT_TRUE(batch.reached(0));
  EXPECT_NE(batch.ray(0).z, -3);
  EXPECT_EQ(batch.outcome(1).surf, 5);
  EXPECT_EQ(batch.outcome(1).loss, SkewLoss::Vignetted);
  EXPECT_EQ(batch.ray(1).z, -3);
}

}  // namespace
}  // namespace vm::test
