#pragma once
// Bundles of skew rays from many object points through one pupil grid to an image plane: the
// inner loop of the extended-object image. Every object point sends one ray through each
// point of the grid (in the vertex plane of surface 1); all rays of a chunk of object points
// are traced together as one batch (skew_batch.h), and each ray that reaches the last surface
// is carried on to the image plane. Frames and signs: skew_system.h. Nothing here allocates
// once the scratch arrays have their size.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "optics/engine/skew_batch.h"

namespace vm::engine {

// The grid of pupil points (x0, y0) that every object point sends a ray through: x0 = D j / 2a,
// y0 = D i / 2a for j (outer) and i (inner) from -a to a with j^2 + i^2 <= a^2, so that the
// rim belongs to the pupil (a = 1, 2, 3, 5 give 5, 13, 29, 81 points).
struct PupilGrid {
  std::vector<double> x, y;
  std::size_t size() const { return x.size(); }
};
PupilGrid CirclePupilGrid(double pupilDia, int half);

// One object point: either a direction that every ray of its bundle takes (an object at
// infinity) or a point from which its rays go to the pupil points (an object at a finite
// distance, z from the vertex plane of surface 1, negative in front of it).
struct BundleSource {
  bool parallel = true;
  double l = 0, m = 0, n = 1;  // parallel: the unit direction
  double x = 0, y = 0, z = 0;  // otherwise: the object point
};

// Where the rays of a chunk landed, ray k of source s at index s * pupil size + k: the point
// on the image plane in the last surface's leaving frame, and whether there is one (false for
// a ray that was lost, that started at its own pupil point, or that leaves the last surface
// parallel to the image plane: each of these is skipped on its own).
struct BundleHits {
  std::vector<double> x, y;
  std::vector<uint8_t> landed;
};

struct BundleCounts {
  std::int64_t traced = 0;    // rays started
  std::int64_t reached = 0;   // rays through the last surface
  std::int64_t parallel = 0;  // of those, rays with n = 0 after it: no point on the plane
  std::int64_t landed = 0;    // rays with a point on the image plane
  BundleCounts& operator+=(const BundleCounts& o) {
    traced += o.traced, reached += o.reached, parallel += o.parallel, landed += o.landed;
    return *this;
  }
};

// Sizes the scratch arrays for chunks of up to `rays` rays (this allocates: once per worker).
void ReserveBundles(std::size_t rays, SkewBatch& batch, BundleHits& hits);

// Traces the bundles of sources through sys (prepared, setup Ok) to the plane z = zImage of the
// last surface's leaving frame. batch and hits must hold sources.size() x pupil.size() rays
// (ReserveBundles); counts grows by what this chunk did.
void TraceSkewBundles(const SkewSystem& sys, const PupilGrid& pupil, std::span<const BundleSource> sources,
                      double zImage, SkewBatch& batch, BundleHits& hits, BundleCounts& counts);

// The image-plane step alone, over rays already traced (TraceSkewBundles ends with it).
void BundlesOnPlane(const SkewBatch& batch, std::size_t count, double zImage, BundleHits& hits, BundleCounts& counts);

}  // namespace vm::engine
