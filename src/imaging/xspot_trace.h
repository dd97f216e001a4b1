#pragma once
// The ray part of the extended-object image: the bundles of the bright reduced pixels, traced
// in chunks by a few threads, each ray's point set into the pass's plane of the picture.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "optics/engine/skew_bundle.h"
#include "optics/engine/skew_system.h"

namespace vm::imaging {

// Where a pixel's rays are drawn: the picture point (X, Y) of a ray that meets the image plane
// at (x, y) is X = ax x + bx y, Y = ay x + by y.
struct XSpotPixel {
  std::uint8_t grey = 0;
  double ax = 0, bx = 0, ay = 0, by = 0;
};

struct XSpotJob {
  // The bright pixels in map order, with their bundles' sources.
  std::vector<engine::BundleSource> sources;
  std::vector<XSpotPixel> pixels;
  engine::PupilGrid pupil;
  // The passes in the order they are traced, with the plane each one draws into.
  struct Pass {
    const engine::SkewSystem* system = nullptr;
    int plane = 0;
  };
  std::vector<Pass> passes;
  double focusZ = 0;
  double scale = 0;  // S: the picture shows -S..S both ways
  int width = 0, height = 0;
  int threads = 1;
  std::chrono::steady_clock::duration progressEvery{};
};

struct XSpotTraced {
  std::array<std::vector<std::uint8_t>, 3> planes;  // the planes of the job's passes, width x height
  std::int64_t bundlesTotal = 0, bundlesDone = 0;
  engine::BundleCounts rays;
  double pointSumX = 0, pointSumY = 0;  // the points of the rays on the image plane, summed
  int threadsUsed = 0;
  bool cancelled = false;
};

// Traces the job. The calling thread takes its share of the chunks and calls progress between
// them; an exception from progress stops every thread and is thrown again once they have ended.
XSpotTraced TraceXSpotJob(const XSpotJob& job, const std::atomic<bool>& cancel,
                          const std::function<void(double)>& progress);

}  // namespace vm::imaging
