#include "optics/engine/skew_batch.h"

#include "optics/engine/skew_step.h"

namespace vm::engine {

namespace {

using skew::Lanes;

template <SkewShape Shape, bool Turned>
VM_SKEW_INLINE int64_t StepOf(const SkewSurface& sf, const Lanes& in, Lanes& out) {
  if constexpr (Shape == SkewShape::Plane) return skew::StepPlane<Turned>(sf, in, out);
  if constexpr (Shape == SkewShape::Sphere) return skew::StepSphere<Turned>(sf, in, out);
  if constexpr (Shape == SkewShape::Conic) return skew::StepConic<Turned>(sf, in, out);
  if constexpr (Shape == SkewShape::Asphere) return skew::StepAsphere<Turned>(sf, in, out);
}

struct Arrays {
  double* x;
  double* y;
  double* z;
  double* l;
  double* m;
  double* n;
  int64_t* lost;
  std::size_t count;
};

// One surface for every ray. A ray that is lost, here or before, keeps its state; the first
// loss is the one recorded. Only selects, so that the loop vectorises; the arrays are
// parameters so that the compiler knows they do not overlap.
template <SkewShape Shape, bool Turned>
VM_SKEW_INLINE void Sweep(const SkewSurface& surface, double* __restrict x, double* __restrict y,
                          double* __restrict z, double* __restrict l, double* __restrict m,
                          double* __restrict n, int64_t* __restrict lost, std::size_t count) {
  const SkewSurface sf = surface;  // a local copy: the stores below cannot touch it
  const int64_t surfBits = static_cast<int64_t>(sf.surf) << 8;
#pragma GCC ivdep
  for (std::size_t i = 0; i < count; ++i) {
    const Lanes in{x[i], y[i], z[i], l[i], m[i], n[i]};
    Lanes out;
    const int64_t loss = StepOf<Shape, Turned>(sf, in, out);
    const int64_t before = lost[i];
    const bool keep = (before | loss) == 0;
    x[i] = keep ? out.x : in.x;
    y[i] = keep ? out.y : in.y;
    z[i] = keep ? out.z : in.z;
    l[i] = keep ? out.l : in.l;
    m[i] = keep ? out.m : in.m;
    n[i] = keep ? out.n : in.n;
    lost[i] = before != 0 ? before : loss != 0 ? (surfBits | loss) : 0;
  }
}

template <SkewShape Shape, bool Turned>
VM_SKEW_INLINE void Sweep(const SkewSurface& sf, const Arrays& a) {
  Sweep<Shape, Turned>(sf, a.x, a.y, a.z, a.l, a.m, a.n, a.lost, a.count);
}

template <bool Turned>
VM_SKEW_INLINE void SweepSurface(const SkewSurface& sf, const Arrays& a) {
  switch (sf.shape) {
    case SkewShape::Plane: Sweep<SkewShape::Plane, Turned>(sf, a); break;
    case SkewShape::Sphere: Sweep<SkewShape::Sphere, Turned>(sf, a); break;
    case SkewShape::Conic: Sweep<SkewShape::Conic, Turned>(sf, a); break;
    case SkewShape::Asphere: Sweep<SkewShape::Asphere, Turned>(sf, a); break;
  }
}

}  // namespace

void SkewBatch::resize(std::size_t count) {
  for (auto* v : {&x, &y, &z, &l, &m, &n}) v->assign(count, 0.0);
  lost.assign(count, 0);
}

void SkewBatch::set(std::size_t i, const SkewRay& ray) {
  x[i] = ray.x;
  y[i] = ray.y;
  z[i] = ray.z;
  l[i] = ray.l;
  m[i] = ray.m;
  n[i] = ray.n;
  lost[i] = 0;
}

// Wider vectors pay here: the loops are long (up to 1961 rays) and bound by divisions and
// square roots, which AVX2 and AVX-512 do four and eight at a time.
__attribute__((target_clones("default", "arch=x86-64-v3", "arch=x86-64-v4")))
void TraceSkewBatch(const SkewSystem& sys, SkewBatch& batch) {
  const Arrays a{batch.x.data(), batch.y.data(), batch.z.data(), batch.l.data(),
                 batch.m.data(), batch.n.data(), batch.lost.data(), batch.size()};
  for (int k = 0; k < sys.count; ++k) {
    const SkewSurface& sf = sys.surfaces[static_cast<std::size_t>(k)];
    if (sf.turned)
      SweepSurface<true>(sf, a);
    else
      SweepSurface<false>(sf, a);
  }
}

}  // namespace vm::engine
