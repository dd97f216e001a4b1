/*
 * Carries one ray through the surfaces of a prepared SkewSystem in order, handing each surface to
 * the skew_step routine for its shape, with the turned flag choosing at compile time whether the
 * frame rotations are done. Each step writes into a separate Lanes, so when a surface loses the
 * ray, the state from before that surface survives and is handed back.
 */
#include "optics/engine/skew_trace.h"

#include "optics/engine/skew_step.h"

namespace vm::engine {

namespace {

using skew::Lanes;

template <bool Turned>
int64_t Step(const SkewSurface& sf, const Lanes& in, Lanes& out) {
  switch (sf.shape) {
    case SkewShape::Plane: return skew::StepPlane<Turned>(sf, in, out);
    case SkewShape::Sphere: return skew::StepSphere<Turned>(sf, in, out);
    case SkewShape::Conic: return skew::StepConic<Turned>(sf, in, out);
    case SkewShape::Asphere: return skew::StepAsphere<Turned>(sf, in, out);
  }
  // Only a shape value outside the four enumerators gets here, and such a surface counts as
  // missed.
  return skew::kMissed;
}

// The hit point and direction of the leaving frame, back in the arriving frame (turn by -A).
SkewRay InArrivingFrame(const SkewSurface& sf, const Lanes& r) {
  return {r.x * sf.cosA + r.z * sf.sinA, r.y, r.z * sf.cosA - r.x * sf.sinA,
          r.l * sf.cosA + r.n * sf.sinA, r.m, r.n * sf.cosA - r.l * sf.sinA};
}

}  // namespace

SkewOutcome TraceSkewRay(const SkewSystem& sys, SkewRay& ray, SkewPath* path) {
  Lanes r{ray.x, ray.y, ray.z, ray.l, ray.m, ray.n};
  if (path) path->count = 0;
  for (int k = 0; k < sys.count; ++k) {
    const SkewSurface& sf = sys.surfaces[static_cast<std::size_t>(k)];
    Lanes next;
    const int64_t loss = sf.turned ? Step<true>(sf, r, next) : Step<false>(sf, r, next);
    if (loss != skew::kPassed) {
      ray = {r.x, r.y, r.z, r.l, r.m, r.n};
      return {static_cast<SkewLoss>(loss), sf.surf};
    }
    r = next;
    // Path points are turned back by -A into the surface's arriving frame.
    if (path) path->atSurface[static_cast<std::size_t>(path->count++)] = InArrivingFrame(sf, r);
  }
  ray = {r.x, r.y, r.z, r.l, r.m, r.n};
  return {};
}

}  // namespace vm::engine
