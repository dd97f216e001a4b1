/*
 * Keeps where each traced ray lands on one to three image planes, in single precision per plane.
 * reserve allocates room before tracing, startPass resets the counts for each wavelength, add
 * stores one ray on every plane of the pass, and centre shifts x by the mean the adds summed.
 */
#include "imaging/spot_hits.h"

namespace vm::imaging {

int GridPointsInPupil(int halfSize) {
  int count = 0;
  for (int k = -halfSize; k <= halfSize; ++k)
    for (int j = -halfSize; j <= halfSize; ++j)
      if (k * k + j * j <= halfSize * halfSize) ++count;
  return count;
}

void SpotHits::reserve(int rows) {
  for (int p = 0; p < kMaxSpotPlanes; ++p) {
    // A negative count gives no room, so every add then fails.
    x[static_cast<std::size_t>(p)].assign(static_cast<std::size_t>(rows < 0 ? 0 : rows), 0.0f);
    y[static_cast<std::size_t>(p)].assign(static_cast<std::size_t>(rows < 0 ? 0 : rows), 0.0f);
  }
  SpotCount = IncidentRays = 0;
  sumX = {};
}

void SpotHits::startPass(int count) {
  // Clamped to 1 to 3 planes: 0 becomes 1 and 5 becomes 3.
  planeCount = count < 1 ? 1 : (count > kMaxSpotPlanes ? kMaxSpotPlanes : count);
  SpotCount = IncidentRays = 0;
  sumX = {};
}

bool SpotHits::add(const double* xOnPlanes, const double* yOnPlanes) {
  // Room is per hit across all planes, so a full array stores nothing on any plane.
  if (SpotCount >= capacity()) return false;
  const auto h = static_cast<std::size_t>(SpotCount);
  for (int p = 0; p < planeCount; ++p) {
    const auto i = static_cast<std::size_t>(p);
    x[i][h] = static_cast<float>(xOnPlanes[p]);
    y[i][h] = static_cast<float>(yOnPlanes[p]);
    sumX[i] += xOnPlanes[p];
  }
  ++SpotCount;
  return true;
}

void SpotHits::centre() {
  if (SpotCount <= 0) return;
  for (int p = 0; p < planeCount; ++p) {
    const auto i = static_cast<std::size_t>(p);
    // The sum was kept in double precision as each hit was added, so the mean does not depend on
    // the stored floats.
    const double mean = sumX[i] / SpotCount;
    for (int h = 0; h < SpotCount; ++h) {
      float& v = x[i][static_cast<std::size_t>(h)];
      v = static_cast<float>(v - mean);
    }
  }
}

}  // namespace vm::imaging
