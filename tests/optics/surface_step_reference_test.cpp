// The engine's surface step (slope carried as sine and cosine) against the step as it was
// first written in the angle form (reference_surface_step.h), over many random rays: planes,
// spheres, conics and aspheres, tilted and untilted, refracting and reflecting, passing,
// missing and totally reflected. Positions and p' agree to 1e-12 relative, angles to 1e-12
// (a conic's angle follows its Newton-found height, which carries the same 1e-12).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "optics/engine/surface_math.h"
#include "reference_surface_step.h"

namespace vm::engine {
namespace {

namespace ref = vm::test::reference;

enum class Kind { Plane, Sphere, Conic };

struct Case {
  Kind kind;
  double u, p, r, ecc, b, c, d, tilt, n, nOut;
  RayCode ray;
};

struct Counts {
  int ok = 0, missed = 0, tir = 0, unconverged = 0;
};

// |a - b| within 1e-12 of the larger magnitude; floor: 1e-14 of the ray's scale, for values
// that come out near 0 by cancellation (X of a nearly flat sag).
bool Close(double a, double b, double scale) {
  return std::abs(a - b) <= 1e-12 * std::max(std::abs(a), std::abs(b)) + 1e-14 * scale;
}

// Newton's stopping step: 1e-12 of a diameter of 40.
constexpr double kTolerance = 1e-12 * 40;

// Whether Newton's method finds the conic's point within its passes. A ray line that misses
// the conic can leave it wandering (the trace takes the last pass as it is); such rays are
// chaotic in the last bits of their input, so only converged rays are compared.
bool NewtonConverges(const Case& k) {
  const double cu = std::cos(k.u + k.tilt), su = std::sin(k.u + k.tilt);
  double h = k.p;
  for (int pass = 0; pass < kNewtonPasses; ++pass) {
    const SagSlope ss = ConicSagSlope(h, k.r, k.ecc, k.b, k.c, k.d);
    if (!ss.ok) return true;  // missed at a height the conic does not reach
    const double f = h * cu - ss.z * su - k.p;
    const double fp = cu - ss.m * su;
    if (f == 0) return true;
    if (fp == 0) return false;
    if (std::abs(f / fp) * std::sqrt(1 + ss.m * ss.m) <= kTolerance) return true;
    h -= f / fp;
  }
  return false;
}

Counts Compare(const Case& k) {
  int16_t s1 = 0, s2 = 0;
  ref::RealHit old;
  RealHit now;
  const SinCos u{std::sin(k.u), std::cos(k.u)};
  const Tilt tilt = Tilt::Of(k.tilt);
  switch (k.kind) {
    case Kind::Plane:
      ref::TracePlane(k.u, k.p, k.tilt, {k.n, k.nOut}, k.ray, s1, old);
      TracePlane(u, k.p, tilt, {k.n, k.nOut}, k.ray, s2, now);
      break;
    case Kind::Sphere:
      ref::TraceSphere(k.u, k.p, k.r, k.tilt, {k.n, k.nOut}, k.ray, s1, old);
      TraceSphere(u, k.p, 1 / k.r, tilt, {k.n, k.nOut}, k.ray, s2, now);
      break;
    case Kind::Conic:
      ref::TraceConic(k.u, k.p, k.r, k.ecc, k.b, k.c, k.d, kTolerance, k.tilt, {k.n, k.nOut}, k.ray, s1, old);
      TraceConic(u, k.p, k.r, k.ecc, k.b, k.c, k.d, kTolerance, tilt, {k.n, k.nOut}, k.ray, s2, now);
      break;
  }
  EXPECT_EQ(old.status, now.status);
  EXPECT_EQ(s1, s2);
  Counts n;
  if (old.status != now.status) return n;
  const double scale = std::max(1.0, std::abs(k.p));
  switch (old.status) {
    case HitStatus::Missed:
      ++n.missed;
      break;
    case HitStatus::Tir:
      ++n.tir;
      if (k.kind == Kind::Conic) {  // the conic places the point before it refracts
        EXPECT_TRUE(Close(old.x, now.x, scale)) << old.x << " " << now.x;
        EXPECT_TRUE(Close(old.y, now.y, scale)) << old.y << " " << now.y;
      }
      break;
    case HitStatus::Ok:
      ++n.ok;
      EXPECT_TRUE(Close(old.x, now.x, scale)) << old.x << " " << now.x;
      EXPECT_TRUE(Close(old.y, now.y, scale)) << old.y << " " << now.y;
      EXPECT_TRUE(Close(old.pOut, now.pOut, scale)) << old.pOut << " " << now.pOut;
      EXPECT_NEAR(old.uOut, now.uOut.angle(), 1e-12);
      EXPECT_NEAR(old.refr, now.refr.angle(), 1e-12);
      EXPECT_NEAR(now.uOut.s * now.uOut.s + now.uOut.c * now.uOut.c, 1, 1e-14);
      if (k.kind == Kind::Conic) {
        EXPECT_TRUE(Close(old.isectH, now.isectH, scale));
        EXPECT_TRUE(Close(old.sagRoot, now.sagRoot, 1));
      }
      break;
  }
  return n;
}

class SurfaceStepAgainstReference : public testing::TestWithParam<Kind> {};

TEST_P(SurfaceStepAgainstReference, RandomRaysAgree) {
  std::mt19937_64 gen(20240517u + static_cast<unsigned>(GetParam()));
  auto uni = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen); };
  using enum RayCode;
  const RayCode rays[] = {Marginal, MarginalBottom, Zonal, RedBottom, ObliqueTop, Chief, ChiefBlue, PupilScan};
  Counts total;
  for (int i = 0; i < 20000; ++i) {
    Case k{};
    k.kind = GetParam();
    k.u = uni(-0.5, 0.5);
    k.tilt = i % 2 ? uni(-0.7, 0.7) : 0.0;  // half of the rays meet an untilted surface
    k.r = std::copysign(uni(8, 400), uni(-1, 1));
    k.p = uni(-0.9, 0.9) * std::min(std::abs(k.r), 60.0);
    if (i % 7 == 0) k.p *= 1e-4;  // parabasal rays near the axis
    k.n = uni(1.0, 1.9);
    k.nOut = i % 5 == 0 ? -k.n : uni(1.0, 1.9);  // every fifth surface a mirror
    k.ray = rays[i % 8];
    if (k.kind == Kind::Conic) {
      k.ecc = i % 3 == 0 ? 1.0 : uni(0, 2.5);
      if (i % 4 == 0) {  // aspheric terms, up to a few micrometres of departure at h = 20
        k.b = uni(-1e-6, 1e-6);
        k.c = uni(-1e-10, 1e-10);
        k.d = uni(-1e-14, 1e-14);
      }
      if (i % 11 == 0) k.r = 0;  // an aspheric plate
    }
    SCOPED_TRACE(testing::Message() << "case " << i << " u " << k.u << " p " << k.p << " r "
                                    << k.r << " tilt " << k.tilt << " n " << k.n << " n' "
                                    << k.nOut << " ray " << RowOf(k.ray).name << " e " << k.ecc
                                    << " b " << k.b << " c " << k.c << " d " << k.d);
    if (k.kind == Kind::Conic && !NewtonConverges(k)) {
      ++total.unconverged;
      continue;
    }
    const Counts c = Compare(k);
    total.ok += c.ok;
    total.missed += c.missed;
    total.tir += c.tir;
    if (HasFailure()) return;  // one case with its trace is enough to read
  }
  // The random set reaches every outcome.
  EXPECT_GT(total.ok, 10000);
  EXPECT_GT(total.tir, 100);
  EXPECT_LT(total.unconverged, 200);
  if (GetParam() != Kind::Plane) {
    EXPECT_GT(total.missed, 50);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SurfaceStepAgainstReference,
                         testing::Values(Kind::Plane, Kind::Sphere, Kind::Conic),
                         [](const testing::TestParamInfo<Kind>& info) {
                           switch (info.param) {
                             case Kind::Plane: return std::string("Plane");
                             case Kind::Sphere: return std::string("Sphere");
                             default: return std::string("Conic");
                           }
                         });

}  // namespace
}  // namespace vm::engine
