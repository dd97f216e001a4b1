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

namespace vm::engine {

inline constexpr double kQuarterPi = 0.78539816339744830962;  // atan(1)
inline constexpr double kArcSinFailed = -101.0;               // the sign of TIR

// The program's arc sine, atan(x / sqrt(1 - x^2)). For |x| >= 1 (exactly 1 included) it
// answers +/- atan(1) while the stop-imaging ray (code 7) is traced, 0 with traceStatus = 1
// for the pupil-scan ray (code 8), and -101 otherwise.
inline double ArcSin(double x, int16_t curRay, int16_t& traceStatus) {
  const double q = 1.0 - x * x;
  if (q > 0) return std::atan(x / std::sqrt(q));
  if (curRay == 7) return x >= 0 ? kQuarterPi : -kQuarterPi;
  if (curRay == 8) {
    traceStatus = 1;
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

// Sag alone at the start surface, as the start ray needs it; ok false as above.
bool StartSag(double h, double r, double ecc, double b, double c, double d, double& sag,
              double& sagRoot);

// Outcome of one real ray at one surface.
enum class HitStatus : uint8_t {
  Ok,
  Missed,  // no real intersection: a sphere or conic the ray line does not meet, a plane
           // the ray runs parallel to
  Tir,     // the refraction's arc sine failed (-101): total internal reflection
};

// What a surface does to a real ray; fields not computed keep the caller's values (the
// trace's carry-on rule).
struct RealHit {
  double x = 0, y = 0;  // intersection in the arriving frame
  double uOut = 0;      // U' after the surface, arriving frame
  double pOut = 0;      // p' after the surface
  double refr = 0;      // I', -101 for TIR
  double isectH = 0;    // h of the intersection in the surface frame (conics)
  double sagRoot = 1;   // S at the intersection (conics)
  HitStatus status = HitStatus::Ok;
};

// Indices before (n) and after (n') the surface; n' = -n reflects.
struct Media {
  double n = 1, nOut = 1;
};

// A plane through the vertex ("Flat", "Iris").
void TracePlane(double u, double p, double tilt, Media md, int16_t curRay, int16_t& traceStatus,
                RealHit& hit);
// A sphere of radius r (not 0), in closed form, the intersection nearer the vertex.
void TraceSphere(double u, double p, double r, double tilt, Media md, int16_t curRay,
                 int16_t& traceStatus, RealHit& hit);
// A conic or asphere: at most ten Newton passes on f(h) = h cos(U+T) - z(h) sin(U+T) - p,
// starting from h = p and stopping at |f| < 1e-8.
void TraceConic(double u, double p, double r, double ecc, double b, double c, double d,
                double tilt, Media md, int16_t curRay, int16_t& traceStatus, RealHit& hit);

// Paraxial refraction (codes 0, 6, 7): u' at height y; curved false for a plane.
inline double ParaxialRefract(double y, double u, double r, bool curved, Media md) {
  if (!curved || r == 0) return u * md.n / md.nOut;
  return (y / r + u) * md.n / md.nOut - y / r;
}

}  // namespace vm::engine
