#pragma once
// The surface step of the meridional real-ray trace, one small function per job: the conic
// and aspheric sag, the intersection with planes, spheres and conics/aspheres (Newton's
// method), Snell's law (a mirror is n' = -n), and the program's arc sine.
//
// Conventions (all of the engine):
//   - Lengths are in the prescription's units ("mm" or "in"); angles in radians.
//   - A ray is its slope angle U to the arriving axis (positive when Y grows with X) and its
//     perpendicular distance p = Y cos U - X sin U from the current vertex.
//   - Arriving frame of a surface: origin at its vertex, X along the arriving axis, Y up.
//     Surface frame: the arriving frame turned by the tilt T; a surface point (z, h) lies at
//     X = z cos T + h sin T, Y = -z sin T + h cos T.
//   - R > 0 puts the centre of curvature beyond the vertex (+X); R = 0 is a plane.
//   - The direction of travel is kept apart (+1, or -1 after an odd number of reflections);
//     a reflection is Snell's law with n' = -n, so sin I' = -sin I.
//
//          surface s-1            surface s
//              |  Dist (along the      )
//   --axis---->+---- arriving axis ---->+----> X
//              |                        |\  tilt T turns the surface's own axis
#include <cmath>
#include <cstdint>

#include "optics/engine/ray_code.h"
#include "optics/engine/trace_status.h"

namespace vm::engine {

inline constexpr double kQuarterPi = 0.78539816339744830962;  // atan(1)
inline constexpr double kArcSinFailed = -101.0;               // the sign of TIR

// The program's arc sine, atan(x / sqrt(1 - x^2)). For |x| >= 1 (exactly 1 included) it
// answers +/- atan(1) while the stop-imaging ray is traced, 0 with traceStatus = kRayBlocked
// for the pupil-scan ray, and -101 otherwise.
inline double ArcSin(double x, RayCode curRay, int16_t& traceStatus) {
  const double q = 1.0 - x * x;
  if (q > 0) return std::atan(x / std::sqrt(q));
  if (curRay == RayCode::StopImaging) return x >= 0 ? kQuarterPi : -kQuarterPi;
  if (curRay == RayCode::PupilScan) {
    traceStatus = kRayBlocked;
    return 0.0;
  }
  return kArcSinFailed;
}

// Conic plus aspheric terms, one surface for sag, slope and normal:
//   z(h) = h^2 / (R (1 + S)) + B h^4 + C h^6 + D h^8,  S = sqrt(1 - (1 - e^2) h^2 / R^2).
// With R = 0 the sag is the vertex plane (B, C, D do not enter it) while the slope keeps the
// aspheric terms: an aspheric plate acts through its normal only.
// ok is false where the conic does not reach the height h (negative radicand, or the rim
// tangent S = 0 of a non-parabolic conic).
struct SagSlope {
  double z = 0, m = 0, s = 1;
  bool ok = true;
};
SagSlope ConicSagSlope(double h, double r, double ecc, double b, double c, double d);

// Sag alone at the start surface, as the start ray needs it; false as above (sag and sagRoot
// then keep their values).
inline bool StartSag(double h, double r, double ecc, double b, double c, double d, double& sag,
                     double& sagRoot) {
  if (r == 0) {
    sag = 0;
    return true;
  }
  const double invR = 1 / r;  // apart from the ray's values: one division less on its way
  const double h2 = h * h;
  const double rad = 1 - h2 * (1 - ecc * ecc) * (invR * invR);
  if (rad < 0) return false;
  sagRoot = std::sqrt(rad);
  sag = h2 * invR / (sagRoot + 1) + b * h2 * h2 + c * h2 * h2 * h2 + d * h2 * h2 * h2 * h2;
  return true;
}

// Outcome of one real ray at one surface.
enum class HitStatus : uint8_t {
  Ok,
  Missed,  // no real intersection: a sphere or conic the ray line does not meet, a plane
           // the ray runs parallel to
  Tir,     // the refraction's arc sine failed (-101): total internal reflection
};

// An angle held as its sine and cosine. The trace carries the slope U of a ray this way from
// surface to surface: every angle the step needs is a sum or difference of U, the tilt T and
// the angles of incidence and refraction, so it costs a few multiplications instead of a sin,
// cos or atan each. The angle itself is worked out (atan2) only where a result needs it.
struct SinCos {
  double s = 0, c = 1;
  static SinCos Of(double angle) {
    if (angle == 0) return {};  // the common untilted case, exact without a call
    return {std::sin(angle), std::cos(angle)};
  }
  double angle() const { return std::atan2(s, c); }
  double tan() const { return s / c; }
};
inline SinCos Plus(SinCos a, SinCos b) { return {a.s * b.c + a.c * b.s, a.c * b.c - a.s * b.s}; }
inline SinCos Minus(SinCos a, SinCos b) { return {a.s * b.c - a.c * b.s, a.c * b.c + a.s * b.s}; }
inline bool operator==(SinCos a, SinCos b) { return a.s == b.s && a.c == b.c; }

// The angle whose tangent is t, as atan(t) gives it (cos >= 0).
inline SinCos FromTangent(double t) {
  if (std::abs(t) > 1e150) return {std::copysign(1.0, t), 1 / std::abs(t)};
  const double k = 1 / std::sqrt(1 + t * t);
  return {t * k, k};
}

// A surface's tilt T, with the functions of it the step uses.
struct Tilt {
  double angle = 0;
  SinCos sc;
  double tan = 0;
  static Tilt Of(double angle) {
    if (angle == 0) return {};
    return {angle, SinCos::Of(angle), std::tan(angle)};
  }
};

// What a surface does to a real ray; fields not computed keep the caller's values (the
// trace's carry-on rule).
struct RealHit {
  double x = 0, y = 0;  // intersection in the arriving frame
  SinCos uOut;          // U' after the surface, arriving frame
  double pOut = 0;      // p' after the surface
  SinCos refr;          // I'; meaningless when status is Tir (I' = -101)
  double isectH = 0;    // h of the intersection in the surface frame (conics)
  double sagRoot = 1;   // S at the intersection (conics)
  HitStatus status = HitStatus::Ok;
};

// Indices before (n) and after (n') the surface; n' = -n reflects.
struct Media {
  double n = 1, nOut = 1;
  double ratio() const { return n / nOut; }
};

// The program's arc sine of x = sin I', as a sine and cosine: for |x| < 1 the angle is
// atan(x / sqrt(1 - x^2)), so its sine is x and its cosine sqrt(1 - x^2). For |x| >= 1 the
// rules of ArcSin hold: +/- pi/4 for the stop-imaging ray, 0 with traceStatus = kRayBlocked for the
// pupil-scan ray, and false (total internal reflection, -101) for every other ray.
inline bool ArcSinSC(double x, RayCode curRay, int16_t& traceStatus, SinCos& out) {
  const double q = 1.0 - x * x;
  if (q > 0) {
    out = {x, std::sqrt(q)};
    return true;
  }
  if (curRay == RayCode::StopImaging) {
    const double h = 0.70710678118654752440;  // sin(pi/4)
    out = {x >= 0 ? h : -h, h};
    return true;
  }
  if (curRay == RayCode::PupilScan) {
    traceStatus = kRayBlocked;
    out = {0, 1};
    return true;
  }
  return false;
}

// Snell's law, shared by every surface type: I' from sin I' = n sin I / n'. The caller turns
// U' = U + I' - I into the cheapest form its I allows.
inline bool Refract(double sinI, Media md, RayCode curRay, int16_t& traceStatus, RealHit& hit) {
  if (!ArcSinSC(md.ratio() * sinI, curRay, traceStatus, hit.refr)) {
    hit.status = HitStatus::Tir;
    return false;
  }
  return true;
}

// The steps below come in two forms: kTilted false for T = 0, where U + T is U and the
// rotations by T drop out (most surfaces), and kTilted true for a tilted surface. The plain
// names choose by the tilt.

// A plane through the vertex ("Flat", "Iris"): I = U + T, Y = p cos T / cos(U + T),
// X = Y tan T.
template <bool kTilted>
inline void TracePlaneT(SinCos u, double p, const Tilt& t, Media md, RayCode curRay,
                        int16_t& traceStatus, RealHit& hit) {
  const SinCos i = kTilted ? Plus(u, t.sc) : u;
  if (std::abs(i.c) < 1e-12) {  // the ray runs along the plane
    hit.status = HitStatus::Missed;
    return;
  }
  if (!Refract(i.s, md, curRay, traceStatus, hit)) return;
  hit.uOut = kTilted ? Minus(hit.refr, t.sc) : hit.refr;  // U + I' - I = I' - T
  hit.y = kTilted ? p * t.sc.c / i.c : p / i.c;
  hit.x = hit.y * t.tan;
  const double den = u.c + (kTilted ? Plus(i, t.sc).c : i.c);
  if (den != 0)
    hit.pOut = (hit.uOut.c + (kTilted ? Plus(hit.refr, t.sc).c : hit.refr.c)) * (p / den);
  hit.status = HitStatus::Ok;
}

// A sphere of curvature invR (R not 0), in closed form, the intersection nearer the vertex:
// sin I = p / R + sin(U + T); with q = p / (cos U + cos(I + T)), Y = (1 + cos(I - U + T)) q,
// X = sin(I - U + T) q and p' = (cos U' + cos(I' + T)) q (the classical meridional trace; see
// Kingslake & Johnson, Lens Design Fundamentals, ch. 2).
template <bool kTilted>
inline void TraceSphereT(SinCos u, double p, double invR, const Tilt& t, Media md,
                         RayCode curRay, int16_t& traceStatus, RealHit& hit) {
  const double arg = p * invR + (kTilted ? Plus(u, t.sc).s : u.s);
  const double q = 1 - arg * arg;
  if (q <= 0) {  // the line passes outside the sphere (or grazes it)
    if (curRay == RayCode::PupilScan) traceStatus = kRayBlocked;
    hit.status = HitStatus::Missed;
    return;
  }
  const SinCos i{arg, std::sqrt(q)};
  if (!Refract(i.s, md, curRay, traceStatus, hit)) return;
  const SinCos w = kTilted ? Minus(i, Minus(u, t.sc)) : Minus(i, u);  // I - U + T
  hit.uOut = kTilted ? Plus(u, Minus(hit.refr, i)) : Minus(hit.refr, w);  // U + I' - I
  const double den = u.c + (kTilted ? Plus(i, t.sc).c : i.c);
  if (den != 0) {
    const double k = p / den;
    hit.y = (1 + w.c) * k;
    hit.x = w.s * k;
    hit.pOut = (hit.uOut.c + (kTilted ? Plus(hit.refr, t.sc).c : hit.refr.c)) * k;
  }
  hit.status = HitStatus::Ok;
}

// A conic or asphere: Newton's method on f(h) = h cos(U+T) - z(h) sin(U+T) - p from h = p,
// I = atan(m) + U + T at the point found. The passes stop where the next Newton step would move
// the point by no more than `tolerance` (1e-12 of the surface's diameter: the point is then
// that close to the root, a double's precision), where f is exactly 0, or after kNewtonPasses;
// z and m are those of the last evaluation, at the last h.
inline constexpr int kNewtonPasses = 50;
template <bool kTilted>
inline void TraceConicT(SinCos u, double p, double r, double ecc, double b, double c, double d,
                        double tolerance, const Tilt& t, Media md, RayCode curRay,
                        int16_t& traceStatus, RealHit& hit) {
  const SinCos ut = kTilted ? Plus(u, t.sc) : u;
  double h = p;
  SagSlope ss;
  for (int pass = 0; pass < kNewtonPasses; ++pass) {
    ss = ConicSagSlope(h, r, ecc, b, c, d);
    if (!ss.ok) {
      if (curRay == RayCode::PupilScan) traceStatus = kRayBlocked;
      hit.status = HitStatus::Missed;
      return;
    }
    const double f = h * ut.c - ss.z * ut.s - p;
    const double fp = ut.c - ss.m * ut.s;
    if (f == 0 || fp == 0) break;  // on the root, or a Newton step that cannot be taken
    const double step = f / fp;
    if (std::abs(step) * std::sqrt(1 + ss.m * ss.m) <= tolerance) break;
    h -= step;
  }
  hit.isectH = h;
  hit.sagRoot = ss.s;
  hit.x = kTilted ? ss.z * t.sc.c + h * t.sc.s : ss.z;
  hit.y = kTilted ? -ss.z * t.sc.s + h * t.sc.c : h;
  const SinCos a = FromTangent(ss.m);  // I = atan(m) + U + T
  if (!Refract(Plus(a, ut).s, md, curRay, traceStatus, hit)) return;
  hit.uOut = Minus(hit.refr, kTilted ? Plus(a, t.sc) : a);  // U + I' - I = I' - atan(m) - T
  const SinCos uOutT = kTilted ? Plus(hit.uOut, t.sc) : hit.uOut;
  hit.pOut = h * uOutT.c - ss.z * uOutT.s;
  hit.status = HitStatus::Ok;
}

inline void TracePlane(SinCos u, double p, const Tilt& t, Media md, RayCode curRay,
                       int16_t& traceStatus, RealHit& hit) {
  if (t.angle == 0)
    TracePlaneT<false>(u, p, t, md, curRay, traceStatus, hit);
  else
    TracePlaneT<true>(u, p, t, md, curRay, traceStatus, hit);
}
inline void TraceSphere(SinCos u, double p, double invR, const Tilt& t, Media md,
                        RayCode curRay, int16_t& traceStatus, RealHit& hit) {
  if (t.angle == 0)
    TraceSphereT<false>(u, p, invR, t, md, curRay, traceStatus, hit);
  else
    TraceSphereT<true>(u, p, invR, t, md, curRay, traceStatus, hit);
}
inline void TraceConic(SinCos u, double p, double r, double ecc, double b, double c, double d,
                       double tolerance, const Tilt& t, Media md, RayCode curRay,
                       int16_t& traceStatus, RealHit& hit) {
  if (t.angle == 0)
    TraceConicT<false>(u, p, r, ecc, b, c, d, tolerance, t, md, curRay, traceStatus, hit);
  else
    TraceConicT<true>(u, p, r, ecc, b, c, d, tolerance, t, md, curRay, traceStatus, hit);
}

// Paraxial refraction (codes 0, 6, 7): u' at height y; curved false for a plane; invR is
// 1 / R, 0 for R = 0.
inline double ParaxialRefract(double y, double u, double invR, bool curved, Media md) {
  if (!curved || invR == 0) return u * md.ratio();
  const double c = y * invR;
  return (c + u) * md.ratio() - c;
}

}  // namespace vm::engine
