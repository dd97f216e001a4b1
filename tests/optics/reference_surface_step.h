#pragma once
// The surface step as it was first written, in the angle form (sin, cos, atan and the arc
// sine at every surface), kept for the tests only: the engine's step (surface_math.h), which
// carries the sine and cosine of the slope instead of the angle, must give the same rays.
#include <cmath>
#include <cstdint>

#include "optics/engine/surface_math.h"

namespace vm::test::reference {

using engine::ArcSin;
using engine::ConicSagSlope;
using engine::HitStatus;
using engine::kArcSinFailed;
using engine::SagSlope;

struct Media {
  double n = 1, nOut = 1;
};

struct RealHit {
  double x = 0, y = 0;  // intersection in the arriving frame
  double uOut = 0;      // U' after the surface, arriving frame
  double pOut = 0;      // p' after the surface
  double refr = 0;      // I', -101 for TIR
  double isectH = 0;    // h of the intersection in the surface frame (conics)
  double sagRoot = 1;   // S at the intersection (conics)
  HitStatus status = HitStatus::Ok;
};

inline bool Refract(double u, double i, Media md, RayCode curRay, int16_t& traceStatus,
                    RealHit& hit) {
  const double ir = ArcSin(md.n * std::sin(i) / md.nOut, curRay, traceStatus);
  hit.refr = ir;
  if (ir == kArcSinFailed) {
    hit.status = HitStatus::Tir;
    return false;
  }
  hit.uOut = u + ir - i;
  return true;
}

inline void TracePlane(double u, double p, double tilt, Media md, RayCode curRay,
                       int16_t& traceStatus, RealHit& hit) {
  const double i = u + tilt;
  const double cosUT = std::cos(u + tilt);
  if (std::abs(cosUT) < 1e-12) {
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

inline void TraceSphere(double u, double p, double r, double tilt, Media md, RayCode curRay,
                        int16_t& traceStatus, RealHit& hit) {
  const double arg = p / r + std::sin(u + tilt);
  if (1 - arg * arg <= 0) {
    if (curRay == RayCode::PupilScan) traceStatus = 1;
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

inline void TraceConic(double u, double p, double r, double ecc, double b, double c, double d,
                       double tolerance, double tilt, Media md, RayCode curRay,
                       int16_t& traceStatus, RealHit& hit) {
  const double cu = std::cos(u + tilt), su = std::sin(u + tilt);
  double h = p;
  SagSlope ss;
  for (int pass = 0; pass < 50; ++pass) {
    ss = ConicSagSlope(h, r, ecc, b, c, d);
    if (!ss.ok) {
      if (curRay == RayCode::PupilScan) traceStatus = 1;
      hit.status = HitStatus::Missed;
      return;
    }
    const double f = h * cu - ss.z * su - p;
    const double fp = cu - ss.m * su;
    if (f == 0 || fp == 0) break;
    if (std::abs(f / fp) * std::sqrt(1 + ss.m * ss.m) <= tolerance) break;
    h -= f / fp;
  }
  hit.isectH = h;
  hit.sagRoot = ss.s;
  hit.x = ss.z * std::cos(tilt) + h * std::sin(tilt);
  hit.y = -ss.z * std::sin(tilt) + h * std::cos(tilt);
  const double i = std::atan(ss.m) + u + tilt;
  if (!Refract(u, i, md, curRay, traceStatus, hit)) return;
  hit.pOut = h * std::cos(hit.uOut + tilt) - ss.z * std::sin(hit.uOut + tilt);
  hit.status = HitStatus::Ok;
}

}  // namespace vm::test::reference
