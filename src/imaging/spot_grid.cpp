/*
 * Builds a spot diagram's pupil grid and traces it as one batch. SpotGridRays counts the grid
 * points inside the pupil so that TraceSpotPass can size the batch for all object points.
 * FillSpotGrid then writes each object's rays one after the other, and LandSpotHits adds the rays
 * that got through to the hits. GridPoint is the one test both the count and the fill use, so
 * their counts agree.
 */
#include "imaging/spot_grid.h"

#include <cmath>

namespace vm::imaging {

namespace {

// The start of grid point (k, j), and whether it lies inside the pupil.
bool GridPoint(const SpotGrid& g, int k, int j, double& x0, double& y0) {
  const double twoN = 2.0 * g.halfSize;
  // With halfSize 10 and pupilDia 20, k = 10 gives x0 = 20 * 10 / 20 = 10, the pupil's edge.
  x0 = g.pupilDia * k / twoN;
  y0 = g.pupilDia * j / twoN;
  // The edge is inside: x0 = 10 with y0 = 0 passes, because 100 >= 100.
  return g.pupilDia * g.pupilDia / 4 >= x0 * x0 + y0 * y0;
}

}  // namespace

std::size_t SpotGridRays(const SpotGrid& grid) {
  std::size_t count = 0;
  double x0, y0;
  for (int k = -grid.halfSize; k <= grid.halfSize; ++k)
    for (int j = -grid.halfSize; j <= grid.halfSize; ++j)
      if (GridPoint(grid, k, j, x0, y0)) ++count;
  return count;
}

std::size_t FillSpotGrid(const SpotGrid& grid, const SpotObject& object, engine::SkewBatch& batch,
                         std::size_t first) {
  std::size_t i = first;
  // Object at infinity: one direction for the whole grid.
  const engine::SkewRay parallel{0, 0, 0, -std::sin(object.fieldAngle), 0, std::cos(object.fieldAngle)};
  const double D = object.distance, h = object.height;
  double x0, y0;
  for (int k = -grid.halfSize; k <= grid.halfSize; ++k)
    for (int j = -grid.halfSize; j <= grid.halfSize; ++j) {
      if (!GridPoint(grid, k, j, x0, y0)) continue;
      engine::SkewRay ray = parallel;
      ray.x = x0;
      ray.y = y0;
      if (!object.atInfinity) {
        // The distance from the object point (-h, 0, D) to the ray's start (x0, y0, 0).
        const double d = std::sqrt(D * D + (-h - x0) * (-h - x0) + y0 * y0);
        if (d == 0) {
          batch.set(i, ray);
          // The ray still takes its slot and is counted by the return value, so every later index
          // stays in grid order.
          batch.lost[i] = static_cast<int64_t>(engine::SkewLoss::Missed);  // surface 0: never traced
          ++i;
          continue;
        }
        // The unit vector from the object point to the start, (x0 + h, y0, -D) / d.
        ray.l = (x0 + h) / d;
        ray.m = y0 / d;
        ray.n = -D / d;
      }
      batch.set(i++, ray);
    }
  return i - first;
}

void LandSpotHits(const engine::SkewBatch& batch, std::span<const double> zPlanes, SpotHits& hits) {
  const int planes = hits.planes();
  double x[kMaxSpotPlanes], y[kMaxSpotPlanes];
  for (std::size_t i = 0; i < batch.size(); ++i) {
    if (!batch.reached(i)) continue;
    const engine::SkewRay ray = batch.ray(i);
    bool onPlanes = true;
    for (int p = 0; p < planes; ++p)
      onPlanes = engine::RayOnPlane(ray, zPlanes[static_cast<std::size_t>(p)], x[p], y[p]) && onPlanes;
    if (onPlanes) hits.add(x, y);
  }
}

engine::SkewSetup TraceSpotPass(engine::SkewPass pass, SpotWork& work, SpotHits& hits) {
  const engine::SkewSetup setup = engine::PrepareSkewSystem(work.rows, pass, work.sys, work.axisTurn);
  if (setup != engine::SkewSetup::Ok) return setup;
  // Sized once per grid: a later pass of the same grid only rewrites the rays.
  const std::size_t rays = SpotGridRays(work.grid) * work.objects.size();
  if (work.batch.size() != rays) work.batch.resize(rays);
  std::size_t filled = 0;
  for (const SpotObject& object : work.objects) filled += FillSpotGrid(work.grid, object, work.batch, filled);
  // Rays marked lost before the trace are counted as incident too.
  hits.IncidentRays = static_cast<int16_t>(hits.IncidentRays + filled);
  engine::TraceSkewBatch(work.sys, work.batch);
  LandSpotHits(work.batch, work.zPlanes, hits);
  return setup;
}

}  // namespace vm::imaging
