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
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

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

// ---- The asphere: the conic plus B rho^4 + C rho^6 + D rho^8, met by a root search ----------
//
// Along the ray P(t) = P0 + t k the residual is g(t) = z(t) - sag(rho^2(t)): negative in
// front of the surface (towards -z), positive behind it. The search finds the root at which
// the ray passes from the front to the back (g rising), the side the closed forms of the
// sphere and the conic take, and of several such roots the first the light meets.
//
// Bracket. rho^2(t) = alpha t^2 + 2 beta t + gamma is a quadratic in t, so the stretch of the
// ray inside the disc searched (the clear aperture and a hair, SkewSurface::search2) is one
// interval [lo, hi], in closed form: every point of the surface within the clear diameter
// that the ray meets has its t in it. On that interval
//     |g'(t) - N| <= slopeBound sqrt(alpha)   and   |g''(t)| <= K = alpha curvatureBound
// (skew_system.cpp derives both bounds). So g is monotone on the whole interval when
// |N| > slopeBound sqrt(alpha), the usual case: then it has a rising root exactly when
// g(lo) <= 0 <= g(hi). Otherwise the interval is halved, in the order the light runs, and a
// part is dropped only when it provably holds no rising root: g' keeps one sign on it
// (|g'(mid)| > K w for half-width w) with no rising sign change, or g keeps one sign
// (both ends beyond K (2w)^2 / 8 from 0). Only a ray that touches the surface can keep a part
// undecided down to the step tolerance; such a ray cannot refract, and is lost.
//
// Stopping rule. Newton's method inside the bracket, a halving wherever its step would leave
// the bracket; it stops when a step moved the point by no more than 1e-12 of the surface's
// diameter (Newton's method converging quadratically, the point is then at least that close
// to the root), when g is exactly 0, or when the bracket has shrunk to neighbouring doubles.

// The conic term and the aspheric terms at u = rho^2: the sag and dz/du.
VM_SKEW_INLINE void SagAt(const SkewSurface& sf, double u, double& z, double& zu) {
  z = u * u * (sf.b + u * (sf.c + u * sf.d));
  zu = u * (2 * sf.b + u * (3 * sf.c + u * 4 * sf.d));
  if (sf.r != 0) {
    const double s = std::sqrt(std::max(0.0, 1 - sf.kappa * u * (sf.invR * sf.invR)));
    z += u * sf.invR / (1 + s);
    zu += 0.5 * sf.invR / s;
  }
}

// g and g' at t.
struct Residual {
  double g, dg;
};
VM_SKEW_INLINE Residual ResidualAt(const SkewSurface& sf, const Lanes& r, double t) {
  const double x = r.x + r.l * t, y = r.y + r.m * t, z = r.z + r.n * t;
  double sag, zu;
  SagAt(sf, x * x + y * y, sag, zu);
  return {z - sag, r.n - 2 * zu * (x * r.l + y * r.m)};
}

// Newton's method on [a, b], where g(a) <= 0 <= g(b), from t; returns the root.
inline double RefineRoot(const SkewSurface& sf, const Lanes& r, double a, double b, double t) {
  for (int i = 0; i < 200; ++i) {
    const Residual at = ResidualAt(sf, r, t);
    if (at.g == 0) return t;
    (at.g < 0 ? a : b) = t;
    double next = t - at.g / at.dg;
    if (!(next > a && next < b)) {
      next = 0.5 * (a + b);
      if (!(next > a && next < b)) return t;  // a and b are neighbouring doubles
    }
    const double step = next - t;
    t = next;
    if (std::fabs(step) <= sf.tolerance) return t;
  }
  return t;
}

// The t of the root described above, or false when the ray meets the surface nowhere within
// the disc searched.
inline bool MeetAsphere(const SkewSurface& sf, const Lanes& r, double& t) {
  const double alpha = r.l * r.l + r.m * r.m;
  const double beta = r.x * r.l + r.y * r.m;
  const double gamma = r.x * r.x + r.y * r.y;
  if (alpha == 0) {
    // Parallel to the axis: rho stays, and g is linear in t.
    if (gamma > sf.search2 || r.n == 0) return false;
    double sag, zu;
    SagAt(sf, gamma, sag, zu);
    t = (sag - r.z) / r.n;
    return r.n > 0 && Finite(t);
  }
  const double disc = beta * beta - alpha * (gamma - sf.search2);
  if (!(disc >= 0)) return false;
  const double q = -(beta + std::copysign(std::sqrt(disc), beta));
  double lo = q / alpha, hi = q != 0 ? (gamma - sf.search2) / q : lo;
  if (lo > hi) std::swap(lo, hi);
  if (!Finite(lo) || !Finite(hi)) return false;

  const double margin = sf.slopeBound * std::sqrt(alpha);
  if (r.n > margin) {
    // g rises on the whole stretch: one root at most.
    const double glo = ResidualAt(sf, r, lo).g, ghi = ResidualAt(sf, r, hi).g;
    if (!(glo <= 0 && ghi >= 0)) return false;
    const double t0 = -r.z / r.n;  // the crossing of the vertex plane
    t = RefineRoot(sf, r, lo, hi, Finite(t0) ? std::clamp(t0, lo, hi) : 0.5 * (lo + hi));
    return true;
  }
  if (r.n < -margin) return false;  // g falls all along: no rising root

  // Halving in the light's order, depth first; each part is [a, b] with g(a), g(b).
  struct Part {
    double a, b, ga, gb;
  };
  constexpr int kDepth = 64;
  Part stack[kDepth + 2];
  int top = 0;
  stack[top++] = {lo, hi, ResidualAt(sf, r, lo).g, ResidualAt(sf, r, hi).g};
  const double K = alpha * sf.curvatureBound;
  const bool forward = sf.travel > 0;
  int budget = 4096;
  while (top > 0 && budget-- > 0) {
    const Part p = stack[--top];
    const double w = 0.5 * (p.b - p.a), m = p.a + w;
    if (w <= sf.tolerance) {
      // Down to the tolerance: a rising sign change is the root, anything else a touch.
      if (p.ga <= 0 && p.gb >= 0 && p.ga < p.gb) {
        t = m;
        return true;
      }
      continue;
    }
    const double reach = K * (2 * w) * (2 * w) / 8;
    if ((p.ga > reach && p.gb > reach) || (p.ga < -reach && p.gb < -reach)) continue;
    const Residual at = ResidualAt(sf, r, m);
    if (std::fabs(at.dg) > K * w) {
      // g' keeps its sign over this piece of the bracket.
      if (at.dg > 0 && p.ga <= 0 && p.gb >= 0) {
        t = RefineRoot(sf, r, p.a, p.b, m);
        return true;
      }
      continue;
    }
    if (top > kDepth) continue;  // touches the surface at most
    const Part first{p.a, m, p.ga, at.g}, second{m, p.b, at.g, p.gb};
    stack[top++] = forward ? second : first;
    stack[top++] = forward ? first : second;
  }
  return false;
}

// The asphere: the root above, then the unit normal (-dz/dx, -dz/dy, 1) / length, turned
// along the ray. Scalar: the search stops at its own pace for every ray.
template <bool Turned>
inline int64_t StepAsphere(const SkewSurface& sf, const Lanes& in, Lanes& out) {
  Lanes r = Arrive<Turned>(sf, in);
  double t = 0;
  if (!MeetAsphere(sf, r, t)) {
    out = in;
    return kNoRoot;
  }
  MoveBy(r, t);
  const double u = r.x * r.x + r.y * r.y;
  double sag, zu;
  SagAt(sf, u, sag, zu);
  const double k = -2 * zu;
  const double len = std::sqrt(k * k * u + 1);
  const double along = (k * r.x * r.l + k * r.y * r.m + r.n) < 0 ? -len : len;
  return Refract<Turned>(sf, true, k * r.x / along, k * r.y / along, 1 / along, r, out);
}

}  // namespace vm::engine::skew
