/*
 * Computes the sag, the slope dz/dh and the conic root S at one height for the meridional trace's
 * Newton search, sharing h^2 and S between them.
 */
#include "optics/engine/surface_math.h"

namespace vm::engine {

SagSlope ConicSagSlope(double h, double r, double ecc, double b, double c, double d) {
  SagSlope out;
  const double h2 = h * h;
  const double asphSlope = h * h2 * (4 * b + h2 * (6 * c + h2 * 8 * d));
  if (r == 0) {
    out.m = asphSlope;
    return out;
  }
  const double k = 1 - ecc * ecc;
  // For a sphere (k = 1) with r = 10 and h = 6, rad = 0.64 and S = 0.8.
  const double rad = 1 - k * h2 / (r * r);
  if (rad < 0) {
    out.ok = false;
    return out;
  }
  const double s = std::sqrt(rad);
  out.s = s;
  out.z = h2 / (r * (1 + s)) + h2 * h2 * (b + h2 * (c + h2 * d));
  out.m = 2 * h / (r * (1 + s)) + asphSlope;
  if (k != 0) {
    if (s == 0) {
      out.ok = false;
      return out;
    }
    out.m += h * h2 * k / (r * r * r * s * (1 + s) * (1 + s));
  }
  return out;
}

}  // namespace vm::engine
