// Bundles of skew rays from object points through a pupil grid to the image plane.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "optics/engine/skew_bundle.h"
#include "skew_fixtures.h"

namespace vm::test {
namespace {

using engine::BundleCounts;
using engine::BundleHits;
using engine::BundleSource;
using engine::SkewBatch;

TEST(SkewBundle, PupilGridCountsAndRim) {
  const struct {
    int half;
    std::size_t points;
  } cases[] = {{1, 5}, {2, 13}, {3, 29}, {5, 81}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.half);
    const engine::PupilGrid g = engine::CirclePupilGrid(10, c.half);
    EXPECT_EQ(g.size(), c.points);
    for (std::size_t k = 0; k < g.size(); ++k) EXPECT_LE(std::hypot(g.x[k], g.y[k]), 5 + 1e-12);
  }
  // Five rays: the centre and the four rim points, j the outer loop.
  const engine::PupilGrid five = engine::CirclePupilGrid(10, 1);
  EXPECT_EQ(five.x, (std::vector<double>{-5, 0, 0, 0, 5}));
  EXPECT_EQ(five.y, (std::vector<double>{0, -5, 0, 5, 0}));
}

// Every ray of a bundle lands where the ray-by-ray trace puts it, to the last bit, for sources
// at infinity and at a finite distance; a source on its own pupil point skips that ray alone.
TEST(SkewBundle, EqualsTheRayByRayTrace) {
  const std::vector<SurfaceRow> rows = {Row(1, SurfaceType::Sphere, 40, 30, 0, 1.6), Row(2, SurfaceType::Sphere, -60, 30, 5, 1.0),
                                        Row(3, SurfaceType::Iris, 0, 8, 3, 1.0)};
  const SkewSystem sys = Prepared(rows);
  const engine::PupilGrid pupil = engine::CirclePupilGrid(12, 3);
  std::vector<BundleSource> sources;
  for (double a : {0.0, 0.05, -0.2}) sources.push_back({true, -std::sin(a), 0.02, std::sqrt(1 - std::sin(a) * std::sin(a) - 0.0004)});
  sources.push_back({false, 0, 0, 1, 3, -2, -150});
  sources.push_back({false, 0, 0, 1, pupil.x[7], pupil.y[7], 0});  // on pupil point 7, in its plane
  SkewBatch batch;
  BundleHits hits;
  engine::ReserveBundles(sources.size() * pupil.size(), batch, hits);
  BundleCounts counts;
  const double zImage = 60;
  engine::TraceSkewBundles(sys, pupil, sources, zImage, batch, hits, counts);
  EXPECT_EQ(counts.traced, static_cast<int64_t>(sources.size() * pupil.size()));

  BundleCounts expected;
  for (std::size_t s = 0; s < sources.size(); ++s)
    for (std::size_t k = 0; k < pupil.size(); ++k) {
      SCOPED_TRACE(testing::Message() << "source " << s << " ray " << k);
      const BundleSource& src = sources[s];
      SkewRay ray{pupil.x[k], pupil.y[k], 0, src.l, src.m, src.n};
      bool started = true;
      if (!src.parallel) {
        const double dx = pupil.x[k] - src.x, dy = pupil.y[k] - src.y, dz = -src.z;
        const double len = std::sqrt(dz * dz + dx * dx + dy * dy);
        started = len > 0;
        ray.l = dx / len, ray.m = dy / len, ray.n = dz / len;
      }
      const std::size_t i = s * pupil.size() + k;
      double x = 0, y = 0;
      const bool landed = started && engine::TraceSkewRay(sys, ray).reached() && engine::RayOnPlane(ray, zImage, x, y);
      expected.landed += landed;
      ASSERT_EQ(hits.landed[i] != 0, landed);
      if (landed) {
        EXPECT_EQ(hits.x[i], x);
        EXPECT_EQ(hits.y[i], y);
      }
    }
  EXPECT_EQ(counts.landed, expected.landed);
  EXPECT_EQ(counts.reached, counts.landed);
  EXPECT_EQ(counts.parallel, 0);
  EXPECT_LT(counts.landed, counts.traced - 1);  // the stop of diameter 8 clips the 12 grid
}

// A ray that leaves the last surface parallel to the image plane has no point on it: that ray
// is skipped, and the rays after it in its bundle still land.
TEST(SkewBundle, ARayParallelToTheImagePlaneSkipsOnlyItself) {
  SkewBatch batch;
  BundleHits hits;
  engine::ReserveBundles(5, batch, hits);
  const SkewRay rays[5] = {{0, 0, 0, 0, 0, 1}, {1, 0, 0, 0.6, 0, 0.8}, {0, 1, 0, 1, 0, 0}, {2, 0, 0, 0, 0.6, 0.8},
                           {0, 0, 0, 0, 0, 1}};
  for (std::size_t i = 0; i < 5; ++i) batch.set(i, rays[i]);
  batch.lost[4] = (3 << 8) | static_cast<int64_t>(engine::SkewLoss::Vignetted);
  BundleCounts counts;
  engine::BundlesOnPlane(batch, 5, 10, hits, counts);
  EXPECT_EQ(std::vector<uint8_t>(hits.landed.begin(), hits.landed.end()), (std::vector<uint8_t>{1, 1, 0, 1, 0}));
  EXPECT_EQ(hits.x[1], 1 + 0.6 * (10 / 0.8));
  EXPECT_EQ(hits.y[3], 0.6 * (10 / 0.8));
  EXPECT_EQ(counts.reached, 4);
  EXPECT_EQ(counts.parallel, 1);
  EXPECT_EQ(counts.landed, 3);
}

}  // namespace
}  // namespace vm::test
