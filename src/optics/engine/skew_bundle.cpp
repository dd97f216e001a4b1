#include "optics/engine/skew_bundle.h"

#include <cmath>

namespace vm::engine {

PupilGrid CirclePupilGrid(double pupilDia, int half) {
  PupilGrid grid;
  if (half < 1) return grid;
  // Inside the pupil is decided on the whole grid numbers, so that the rim points count
  // whatever the rounding of their lengths.
  for (int j = -half; j <= half; ++j)
    for (int i = -half; i <= half; ++i) {
      if (j * j + i * i > half * half) continue;
      grid.x.push_back(pupilDia * j / (2.0 * half));
      grid.y.push_back(pupilDia * i / (2.0 * half));
    }
  return grid;
}

void ReserveBundles(std::size_t rays, SkewBatch& batch, BundleHits& hits) {
  batch.resize(rays);
  hits.x.assign(rays, 0.0);
  hits.y.assign(rays, 0.0);
  hits.landed.assign(rays, 0);
}

namespace {

// Lost before the first surface: a ray from an object point that lies on its own pupil point.
constexpr int64_t kNoStart = static_cast<int64_t>(SkewLoss::Missed);

// The start rays of every bundle, source after source.
__attribute__((target_clones("default", "arch=x86-64-v3", "arch=x86-64-v4")))
void FillBundles(const PupilGrid& pupil, std::span<const BundleSource> sources, SkewBatch& batch) {
  const std::size_t per = pupil.size();
  const double* __restrict px = pupil.x.data();
  const double* __restrict py = pupil.y.data();
  double* __restrict x = batch.x.data();
  double* __restrict y = batch.y.data();
  double* __restrict z = batch.z.data();
  double* __restrict l = batch.l.data();
  double* __restrict m = batch.m.data();
  double* __restrict n = batch.n.data();
  int64_t* __restrict lost = batch.lost.data();
  for (std::size_t s = 0; s < sources.size(); ++s) {
    const BundleSource src = sources[s];
    const std::size_t base = s * per;
    if (src.parallel) {
      for (std::size_t k = 0; k < per; ++k) {
        x[base + k] = px[k], y[base + k] = py[k], z[base + k] = 0;
        l[base + k] = src.l, m[base + k] = src.m, n[base + k] = src.n;
        lost[base + k] = 0;
      }
    } else {
      for (std::size_t k = 0; k < per; ++k) {
        const double dx = px[k] - src.x, dy = py[k] - src.y, dz = -src.z;
        const double len = std::sqrt(dz * dz + dx * dx + dy * dy);
        x[base + k] = px[k], y[base + k] = py[k], z[base + k] = 0;
        l[base + k] = dx / len, m[base + k] = dy / len, n[base + k] = dz / len;
        lost[base + k] = len > 0 ? 0 : kNoStart;
      }
    }
  }
}

}  // namespace

__attribute__((target_clones("default", "arch=x86-64-v3", "arch=x86-64-v4")))
void BundlesOnPlane(const SkewBatch& batch, std::size_t count, double zImage, BundleHits& hits,
                    BundleCounts& counts) {
  const double* __restrict x = batch.x.data();
  const double* __restrict y = batch.y.data();
  const double* __restrict z = batch.z.data();
  const double* __restrict l = batch.l.data();
  const double* __restrict m = batch.m.data();
  const double* __restrict n = batch.n.data();
  const int64_t* __restrict lost = batch.lost.data();
  double* __restrict hx = hits.x.data();
  double* __restrict hy = hits.y.data();
  uint8_t* __restrict landed = hits.landed.data();
  int64_t reached = 0, parallel = 0, onPlane = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = (zImage - z[i]) / n[i];
    const double px = x[i] + l[i] * t, py = y[i] + m[i] * t;
    const bool through = lost[i] == 0;
    // A ray that leaves parallel to the plane has no point on it: that ray alone is skipped.
    const bool flat = n[i] == 0;
    const bool on = through & !flat & (std::fabs(px) <= 1e300) & (std::fabs(py) <= 1e300);
    hx[i] = on ? px : 0.0;
    hy[i] = on ? py : 0.0;
    landed[i] = on;
    reached += through;
    parallel += through & flat;
    onPlane += on;
  }
  counts.reached += reached;
  counts.parallel += parallel;
  counts.landed += onPlane;
}

void TraceSkewBundles(const SkewSystem& sys, const PupilGrid& pupil, std::span<const BundleSource> sources,
                      double zImage, SkewBatch& batch, BundleHits& hits, BundleCounts& counts) {
  const std::size_t count = sources.size() * pupil.size();
  if (count == 0) return;
  // Within the reserved capacity no allocation happens: only the last chunk of a run is
  // shorter. A chunk beyond it (a caller that reserved too little) is given room.
  if (hits.landed.size() < count) ReserveBundles(count, batch, hits);
  if (batch.size() != count) batch.resize(count);
  FillBundles(pupil, sources, batch);
  TraceSkewBatch(sys, batch);
  counts.traced += static_cast<int64_t>(count);
  BundlesOnPlane(batch, count, zImage, hits, counts);
}

}  // namespace vm::engine
