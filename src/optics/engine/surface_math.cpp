#include "optics/engine/surface_math.h"

namespace vm::engine {

namespace {

// Snell's law and the leaving ray shared by every surface type; I is the angle of incidence.
bool Refract(double u, double i, Media md, int16_t curRay, int16_t& traceStatus, RealHit& hit) {
  const double ir = ArcSin(md.n * std::sin(i) / md.nOut, curRay, traceStatus);
  hit.refr = ir;
  if (ir == kArcSinFailed) {
    hit.status = HitStatus::Tir;
    return false;
  }
  hit.uOut = u + ir - i;
  return true;
}

}  // namespace

SagSlope ConicSagSlope(double h, double r, double ecc, double b, double c, double d) {
  SagSlope out;
  const double h2 = h * h;
  const double asphSlope = h * h2 * (4 * b + h2 * (6 * c + h2 * 8 * d));
  if (r == 0) {
    out.m = asphSlope;
    return out;
  }
  const double k = 1 - ecc * ecc;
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

bool StartSag(double h, double r, double ecc, double b, double c, double d, double& sag,
              double& sagRoot) {
  if (r == 0) {
    sag = 0;
    return true;
  }
  const double h2 = h * h;
  const double rad = 1 - h2 * (1 - ecc * ecc) / (r * r);
  if (rad < 0) return false;
  sagRoot = std::sqrt(rad);
  sag = h2 / r / (sagRoot + 1) + b * h2 * h2 + c * h2 * h2 * h2 + d * h2 * h2 * h2 * h2;
  return true;
}

void TracePlane(double u, double p, double tilt, Media md, int16_t curRay, int16_t& traceStatus,
                RealHit& hit) {
  const double i = u + tilt;
  const double cosUT = std::cos(u + tilt);
  if (std::abs(cosUT) < 1e-12) {  // the ray runs along the plane
    hit.status = HitStatus::Missed;
    return;
  }
  if (!Refract(u, i, md, curRay, traceStatus, hit)) return;
  hit.y = p * std::cos(tilt) / cosUT;
  hit.x = hit.y * std::tan(tilt);
  const double den = std::cos(u) + std::cos(i + tilt);
  if (den != 0) hit.pOut = (std::cos(hit.uOut) + std::cos(hit.refr + tilt)) * p / den;
  hit.status = HitStatus::Ok;
}

// Sphere in closed form (the classical meridional trace with the incidence angle from
// sin I = p / R + sin(U + T); see Kingslake & Johnson, Lens Design Fundamentals, ch. 2).
void TraceSphere(double u, double p, double r, double tilt, Media md, int16_t curRay,
                 int16_t& traceStatus, RealHit& hit) {
  const double arg = p / r + std::sin(u + tilt);
  if (1 - arg * arg <= 0) {  // the line passes outside the sphere (or grazes it)
    if (curRay == 8) traceStatus = 1;
    hit.status = HitStatus::Missed;
    return;
  }
  const double i = ArcSin(arg, curRay, traceStatus);
  if (!Refract(u, i, md, curRay, traceStatus, hit)) return;
  const double den = std::cos(u) + std::cos(i + tilt);
  if (den != 0) {
    const double q = p / den;
    hit.y = (1 + std::cos(i - u + tilt)) * q;
    hit.x = std::sin(i - u + tilt) * q;
    hit.pOut = (std::cos(hit.uOut) + std::cos(hit.refr + tilt)) * p / den;
  }
  hit.status = HitStatus::Ok;
}

void TraceConic(double u, double p, double r, double ecc, double b, double c, double d,
                double tilt, Media md, int16_t curRay, int16_t& traceStatus, RealHit& hit) {
  const double cu = std::cos(u + tilt), su = std::sin(u + tilt);
  double h = p;
  SagSlope ss;
  for (int pass = 0; pass < 10; ++pass) {
    ss = ConicSagSlope(h, r, ecc, b, c, d);
    if (!ss.ok) {
      if (curRay == 8) traceStatus = 1;
      hit.status = HitStatus::Missed;
      return;
    }
    const double f = h * cu - ss.z * su - p;
    if (std::abs(f) < 1e-08) break;
    const double fp = cu - ss.m * su;
    if (fp == 0) break;  // a Newton step that cannot be taken keeps h
    h -= f / fp;
  }
  // After the tenth pass the z and m of the last evaluation are used with the last h.
  hit.isectH = h;
  hit.sagRoot = ss.s;
  hit.x = ss.z * std::cos(tilt) + h * std::sin(tilt);
  hit.y = -ss.z * std::sin(tilt) + h * std::cos(tilt);
  const double i = std::atan(ss.m) + u + tilt;
  if (!Refract(u, i, md, curRay, traceStatus, hit)) return;
  hit.pOut = h * std::cos(hit.uOut + tilt) - ss.z * std::sin(hit.uOut + tilt);
  hit.status = HitStatus::Ok;
}

}  // namespace vm::engine
