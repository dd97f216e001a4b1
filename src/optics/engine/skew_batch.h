#pragma once
// Many skew rays of one wavelength through the same surfaces at once: the pupil grid of a
// spot diagram. The rays are kept as a structure of arrays and every surface is one loop over
// them, which the compiler vectorises (the asphere's root search excepted). Each ray gets
// exactly what TraceSkewRay gives it, to the last bit: both run the same surface steps.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "optics/engine/skew_trace.h"

namespace vm::engine {

struct SkewBatch {
  // Point and direction cosines of every ray, in the frame conventions of TraceSkewRay.
  std::vector<double> x, y, z, l, m, n;
  // 0 while the ray passes, else (surface number << 8) | SkewLoss of where it was lost.
  std::vector<int64_t> lost;

  // Sizes the arrays (this allocates: do it before the ray loops, once per grid size).
  void resize(std::size_t count);
  std::size_t size() const { return x.size(); }
  // Sets ray i as a fresh start.
  void set(std::size_t i, const SkewRay& ray);
  SkewRay ray(std::size_t i) const { return {x[i], y[i], z[i], l[i], m[i], n[i]}; }
  SkewOutcome outcome(std::size_t i) const {
    return {static_cast<SkewLoss>(lost[i] & 0xff), static_cast<int16_t>(lost[i] >> 8)};
  }
  bool reached(std::size_t i) const { return lost[i] == 0; }
};

// Traces every ray of batch through sys (prepared, setup Ok), in place. Rays lost before the
// call (lost != 0) stay as they are.
void TraceSkewBatch(const SkewSystem& sys, SkewBatch& batch);

}  // namespace vm::engine
