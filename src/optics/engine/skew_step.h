#pragma once
// One skew ray at one surface: the only place where the skew trace computes. The ray-by-ray
// trace and the batch kernel both call these functions, so the two give the same bits: keep
// them free of branches on the ray (selects only), so that the batch loop vectorises, and of
// anything whose rounding depends on the instruction set (the kernel files are compiled
// without floating-point contraction).
//
// Refraction is the vector form of Snell's law with the unit normal m oriented along the
// incoming direction k (cos i = k.m >= 0):
//     k' = mu k + (cos r - mu cos i) m,   cos r = sqrt(1 - mu^2 (1 - cos^2 i)),   mu = n / n'
// (G. H. Spencer and M. V. R. K. Murty, "General ray-tracing procedure", JOSA 52, 672 (1962)).
// A mirror is n' = -n (mu = -1), which gives the reverse of the reflected direction: the
// line's direction of the frame conventions in skew_system.h.
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "optics/engine/root_finder.h"
#include "optics/engine/skew_system.h"

namespace vm::engine::skew {

// A ray's point and direction cosines.
struct Lanes {
  double x, y, z, l, m, n;
};

// Why a ray was lost at a surface (0: it passed).
enum Loss : int64_t { kPassed = 0, kMissed = 1, kNoRoot = 2, kTir = 3, kVignetted = 4 };

#define VM_SKEW_INLINE [[gnu::always_inline]] inline

VM_SKEW_INLINE bool Finite(double v) { return std::fabs(v) <= DBL_MAX; }

// Into the surface's arriving frame, then (turned) into its surface frame.
template <bool Turned>
VM_SKEW_INLINE Lanes Arrive(const SkewSurface& sf, const Lanes& in) {
  Lanes r = in;
  r.z = in.z - sf.dist;
  if constexpr (Turned) {
    const double z = r.z;
    r.z = z * sf.cosT - in.x * sf.sinT;
    r.x = z * sf.sinT + in.x * sf.cosT;
    r.n = in.n * sf.cosT - in.l * sf.sinT;
    r.l = in.n * sf.sinT + in.l * sf.cosT;
  }
  return r;
}

// From the surface frame into the leaving frame.
template <bool Turned>
VM_SKEW_INLINE void Leave(const SkewSurface& sf, Lanes& r) {
  if constexpr (Turned) {
    const double z = r.z, x = r.x, n = r.n, l = r.l;
    r.z = z * sf.cosOut + x * sf.sinOut;
    r.x = x * sf.cosOut - z * sf.sinOut;
    r.n = n * sf.cosOut + l * sf.sinOut;
    r.l = l * sf.cosOut - n * sf.sinOut;
  }
}

VM_SKEW_INLINE int64_t LossOf(bool met, double q, double rho2, const SkewSurface& sf) {
  return !met ? kMissed : !(q > 0) ? kTir : rho2 > sf.aperture2 ? kVignetted : kPassed;
}

// The end of every curved surface: refraction at the point met, with the unit normal
// (gx, gy, gz) oriented along the incoming direction, the clear aperture, and the turn into
// the leaving frame.
template <bool Turned>
VM_SKEW_INLINE int64_t Refract(const SkewSurface& sf, bool met, double gx, double gy, double gz,
                               Lanes& r, Lanes& out) {
  const double cosI = gx * r.l + gy * r.m + gz * r.n;
  const double q = 1 - sf.mu2 * (1 - cosI * cosI);
  const double f = std::sqrt(q > 0 ? q : 0.0) - sf.mu * cosI;
  r.l = sf.mu * r.l + f * gx;
  r.m = sf.mu * r.m + f * gy;
  r.n = sf.mu * r.n + f * gz;
  const int64_t loss = LossOf(met, q, r.x * r.x + r.y * r.y, sf);
  Leave<Turned>(sf, r);
  out = r;
  return loss;
}

VM_SKEW_INLINE void MoveBy(Lanes& r, double t) {
  r.x += r.l * t;
  r.y += r.m * t;
  r.z += r.n * t;
}

// A plane through the vertex: the normal is the axis, so only n changes beyond the factor mu.
template <bool Turned>
VM_SKEW_INLINE int64_t StepPlane(const SkewSurface& sf, const Lanes& in, Lanes& out) {
  Lanes r = Arrive<Turned>(sf, in);
  const double t = -r.z / r.n;
  MoveBy(r, t);
  r.z = 0;
  const double q = 1 - sf.mu2 * (1 - r.n * r.n);
  r.l = sf.mu * r.l;
  r.m = sf.mu * r.m;
  r.n = std::copysign(std::sqrt(q > 0 ? q : 0.0), r.n);
  const int64_t loss = LossOf(Finite(t), q, r.x * r.x + r.y * r.y, sf);
  Leave<Turned>(sf, r);
  out = r;
  return loss;
}

// Moves the ray to the root of the quadric A t^2 + 2 b t + C = 0 on the surface's own side:
// where the ray's direction and the normal towards the centre of curvature agree (dF/dt
// opposite in sign to R), as the meridional trace's sphere and Newton conic choose. It is
//     t = C / (sigma sqrt(b^2 - A C) - b),
// the form that keeps its digits on nearly flat surfaces and for A = 0 (a ray parallel to
// the axis of a paraboloid) (W. T. Welford, Aberrations of Optical Systems, 1986, ch. 4).
// When that denominator vanishes the chosen root is the other form's. False: no real root.
VM_SKEW_INLINE bool MeetQuadric(double a, double b, double c, double sigma, Lanes& r) {
  const double disc = b * b - a * c;
  const double root = std::sqrt(disc > 0 ? disc : 0.0);
  const double den = sigma * root - b;
  const double t = den != 0 ? c / den : (-b - sigma * root) / a;
  MoveBy(r, t);
  return (disc >= 0) & Finite(t);
}

// A sphere x^2 + y^2 + z^2 - 2 R z = 0; the unit normal towards the centre, (C - P) / R,
// points along the chosen ray.
template <bool Turned>
VM_SKEW_INLINE int64_t StepSphere(const SkewSurface& sf, const Lanes& in, Lanes& out) {
  Lanes r = Arrive<Turned>(sf, in);
  const double a = r.l * r.l + r.m * r.m + r.n * r.n;
  const double b = r.x * r.l + r.y * r.m + (r.z - sf.r) * r.n;
  const double c = r.x * r.x + r.y * r.y + r.z * (r.z - 2 * sf.r);
  const bool met = MeetQuadric(a, b, c, sf.sigma, r);
  return Refract<Turned>(sf, met, -r.x * sf.invR, -r.y * sf.invR, 1 - r.z * sf.invR, r, out);
}

// A conic rho^2 - 2 R z + kappa z^2 = 0 (kappa = 1 - e^2; 0 for a paraboloid). Its gradient
// (x, y, kappa z - R) turned by -sigma points along the chosen ray.
template <bool Turned>
VM_SKEW_INLINE int64_t StepConic(const SkewSurface& sf, const Lanes& in, Lanes& out) {
  Lanes r = Arrive<Turned>(sf, in);
  const double a = r.l * r.l + r.m * r.m + sf.kappa * (r.n * r.n);
  const double b = r.x * r.l + r.y * r.m + (sf.kappa * r.z - sf.r) * r.n;
  const double c = r.x * r.x + r.y * r.y + r.z * (sf.kappa * r.z - 2 * sf.r);
  const bool met = MeetQuadric(a, b, c, sf.sigma, r);
  const double wz = sf.r - sf.kappa * r.z;
  const double len2 = r.x * r.x + r.y * r.y + wz * wz;
  const double inv = sf.sigma / std::sqrt(len2);
  return Refract<Turned>(sf, met & (len2 > 0), -r.x * inv, -r.y * inv, wz * inv, r, out);
}

// The parabola-based asphere z = rho^2 / (2R) + B rho^4 + C rho^6 + D rho^8 (R = 0: the
// flat-based one), met by the root search around the crossing of the vertex plane: first
// within +-0.1 of the bracket length (the diameter of surface 1), then within +-0.5. Scalar:
// the search stops at its own pace for every ray.
template <bool Turned>
inline int64_t StepAsphere(const SkewSurface& sf, const Lanes& in, Lanes& out) {
  Lanes r = Arrive<Turned>(sf, in);
  RootProblem p;
  p.RayX0 = r.x;
  p.RayY0 = r.y;
  p.RayZ0 = r.z;
  p.RayL = r.l;
  p.RayM = r.m;
  p.RayN = r.n;
  p.RootR = sf.r;
  p.SurfB = sf.b;
  p.SurfC = sf.c;
  p.SurfD = sf.d;
  const double centre = -r.z / r.n;
  double t = 0;
  int16_t found = 0;
  for (double w : {0.1 * sf.bracket, 0.5 * sf.bracket}) {
    if (!Finite(centre)) break;
    FindRoot(p, static_cast<float>(centre - w), static_cast<float>(centre + w), t, found, 1);
    if (found) break;
  }
  if (!found) {
    out = in;
    return kNoRoot;
  }
  MoveBy(r, t);
  const double rho2 = r.x * r.x + r.y * r.y;
  // The normal (-dz/dx, -dz/dy, 1), turned along the ray.
  const double k = -(2 * p.RootHalfC + rho2 * (4 * sf.b + rho2 * (6 * sf.c + rho2 * 8 * sf.d)));
  const double len = std::sqrt(k * k * rho2 + 1);
  const double along = (k * r.x * r.l + k * r.y * r.m + r.n) < 0 ? -len : len;
  return Refract<Turned>(sf, true, k * r.x / along, k * r.y / along, 1 / along, r, out);
}

}  // namespace vm::engine::skew
