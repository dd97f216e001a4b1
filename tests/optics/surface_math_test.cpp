// The surface step functions, each on its own.
#include <gtest/gtest.h>

#include <cmath>

#include "optics/engine/surface_math.h"

namespace vm::engine {
namespace {

// A quarter pi over 45 is one degree in radians.
constexpr double kDeg = kQuarterPi / 45;

// The step takes the slope and the tilt as sines and cosines.
SinCos U(double u) { return {std::sin(u), std::cos(u)}; }

// Inside the domain, ArcSin leaves the status untouched at 0.
TEST(ArcSin, InsideTheDomainIsTheArcSine) {
  int16_t status = 0;
  for (double x : {-0.9, -0.5, 0.0, 0.3, 0.99}) {
    SCOPED_TRACE(x);
    EXPECT_NEAR(ArcSin(x, RayCode::Marginal, status), std::asin(x), 1e-14);
  }
  EXPECT_EQ(status, 0);
}

// At or beyond ±1, Marginal, Zonal and Paraxial rays get -101 with the status left at 0;
// StopImaging gets kQuarterPi with the sign of x; PupilScan gets 0 and sets the status to 1.
TEST(ArcSin, FailureBranchDependsOnTheRayCode) {
  struct Case { double x; RayCode ray; double expected; int16_t status; };
  using enum RayCode;
  const Case cases[] = {
      {1.0, Marginal, -101, 0}, {-1.0, Zonal, -101, 0}, {1.2, Paraxial, -101, 0},
      {1.0, StopImaging, kQuarterPi, 0}, {-1.0, StopImaging, -kQuarterPi, 0},
      {1.0, PupilScan, 0, 1}, {-1.5, PupilScan, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x=" << c.x << " ray=" << RowOf(c.ray).name);
    int16_t status = 0;
    EXPECT_EQ(ArcSin(c.x, c.ray, status), c.expected);
    EXPECT_EQ(status, c.status);
  }
}

// An untilted plane at the vertex is met at x = 0, y = p / cos u, for example 3 / cos 0.2 ≈ 3.061.
// Because x is 0 there, pOut reduces to y cos U'.
TEST(PlaneStep, UntiltedPlaneFollowsSnell) {
  int16_t status = 0;
  RealHit hit;
  const double u = 0.2, p = 3.0;
  TracePlane(U(u), p, Tilt{}, {1.0, 1.5}, RayCode::Marginal, status, hit);
  ASSERT_EQ(hit.status, HitStatus::Ok);
  EXPECT_DOUBLE_EQ(hit.x, 0);
  EXPECT_NEAR(hit.y, p / std::cos(u), 1e-14);
  EXPECT_NEAR(1.0 * std::sin(u), 1.5 * hit.uOut.s, 1e-14);
  EXPECT_NEAR(hit.pOut, hit.y * hit.uOut.c, 1e-13);  // p' = Y cos U' - X sin U'
}

// A tilted plane is met on its own line x = y tan t, and the outgoing slope is the refraction
// angle minus the tilt.
TEST(PlaneStep, TiltedPlaneIntersectsOnItsOwnLine) {
  for (double deg : {-30.0, 20.0, 60.0}) {
    SCOPED_TRACE(deg);
    int16_t status = 0;
    RealHit hit;
    const double t = deg * kDeg;
    TracePlane(U(0.05), 2.0, Tilt::Of(t), {1.0, 1.6}, RayCode::Zonal, status, hit);
    ASSERT_EQ(hit.status, HitStatus::Ok);
    EXPECT_NEAR(hit.x, hit.y * std::tan(t), 1e-13);
    EXPECT_NEAR(hit.uOut.angle(), hit.refr.angle() - t, 1e-14);  // U' = I' - T
    EXPECT_NEAR(hit.pOut, hit.y * hit.uOut.c - hit.x * hit.uOut.s, 1e-12);
  }
}

// An index pair {1, -1} marks a mirror, which flips the slope. In the curved check, y = 2 and
// curvature -0.01 give -0.1 - 2·2·(-0.01) = -0.06.
TEST(PlaneStep, PlaneMirrorTurnsTheSlope) {
  int16_t status = 0;
  RealHit hit;
  TracePlane(U(0.1), 1.0, Tilt{}, {1.0, -1.0}, RayCode::Marginal, status, hit);
  EXPECT_NEAR(hit.uOut.angle(), -0.1, 1e-15);
  EXPECT_NEAR(ParaxialRefract(1.0, 0.1, 0, false, {1.0, -1.0}), -0.1, 1e-15);
  // A curved mirror: u' = -u - 2y / R.
  EXPECT_NEAR(ParaxialRefract(2.0, 0.1, 1 / -100.0, true, {1.0, -1.0}), -0.1 + 0.04, 1e-15);
}

// A ray at slope π/2 - 0.3 runs parallel to a plane tilted by 0.3, so there is no intersection.
TEST(PlaneStep, RayAlongThePlaneMisses) {
  int16_t status = 0;
  RealHit hit;
  TracePlane(U(2 * kQuarterPi - 0.3), 1.0, Tilt::Of(0.3), {1.0, 1.5}, RayCode::Zonal, status, hit);
  EXPECT_EQ(hit.status, HitStatus::Missed);
}

// A ray along the axis meets the vertex and leaves along the axis, so every output is exactly
// zero.
TEST(SphereStep, AxialRayPassesStraight) {
  int16_t status = 0;
  RealHit hit;
  TraceSphere(U(0), 0, 1 / 50.0, Tilt{}, {1.0, 1.5}, RayCode::Marginal, status, hit);
  EXPECT_EQ(hit.status, HitStatus::Ok);
  EXPECT_DOUBLE_EQ(hit.uOut.angle(), 0);
  EXPECT_DOUBLE_EQ(hit.x, 0);
  EXPECT_DOUBLE_EQ(hit.y, 0);
  EXPECT_DOUBLE_EQ(hit.pOut, 0);
}

// A ray parallel to the axis at height 10 meets R 50 at the sag 50 - √(2500 - 100) ≈ 1.01.
TEST(SphereStep, ParallelRayMeetsTheSphereAtItsSag) {
  int16_t status = 0;
  RealHit hit;
  TraceSphere(U(0), 10, 1 / 50.0, Tilt{}, {1.0, 1.5}, RayCode::Marginal, status, hit);
  EXPECT_NEAR(hit.y, 10, 1e-12);
  EXPECT_NEAR(hit.x, 50 - std::sqrt(2400.0), 1e-12);
}

// A height of 12 lies outside a sphere of radius 10. Only the pupil-scan ray raises the shared
// status; the marginal ray leaves it at 0.
TEST(SphereStep, LineOutsideTheSphereMisses) {
  int16_t status = 0;
  RealHit hit;
  TraceSphere(U(0), 12, 1 / 10.0, Tilt{}, {1.0, 1.5}, RayCode::Marginal, status, hit);
  EXPECT_EQ(hit.status, HitStatus::Missed);
  EXPECT_EQ(status, 0);
  TraceSphere(U(0), 12, 1 / 10.0, Tilt{}, {1.0, 1.5}, RayCode::PupilScan, status, hit);
  EXPECT_EQ(status, 1);  // the pupil-scan ray reports it
}

// Newton's stopping step for a surface of diameter 40.
constexpr double kTol40 = 1e-12 * 40;

// TraceSphere takes a curvature and TraceConic a radius. With e and the terms all 0, the two must
// agree for every tilt and for both signs of R.
TEST(ConicStep, EccentricityZeroIsTheSphere) {
  for (double deg : {0.0, 7.0, -25.0}) {
    for (double r : {40.0, -60.0}) {
      SCOPED_TRACE(testing::Message() << "tilt " << deg << " R " << r);
      int16_t s1 = 0, s2 = 0;
      RealHit a, b;
      TraceSphere(U(0.08), 6.0, 1 / r, Tilt::Of(deg * kDeg), {1.0, 1.62}, RayCode::Marginal, s1, a);
      TraceConic(U(0.08), 6.0, r, 0, 0, 0, 0, kTol40, Tilt::Of(deg * kDeg), {1.0, 1.62}, RayCode::Marginal, s2, b);
      ASSERT_EQ(a.status, HitStatus::Ok);
      ASSERT_EQ(b.status, HitStatus::Ok);
      // Newton's method converges to the closed form's point, to a double's precision.
      EXPECT_NEAR(a.x, b.x, 1e-13);
      EXPECT_NEAR(a.y, b.y, 1e-13);
      EXPECT_NEAR(a.uOut.angle(), b.uOut.angle(), 1e-14);
      EXPECT_NEAR(a.pOut, b.pOut, 1e-13);
    }
  }
}

// The sag uses the conic constant k = -e², and the returned slope m is checked against a central
// difference with dh = 1e-5.
TEST(ConicStep, SagAndSlopeAgreeWithTheirDefinition) {
  // z(h) of a conic asphere, and its slope against a central difference.
  const double r = 80, e = 1.3, b = 2e-7, c = -3e-11, d = 1e-15;
  for (double h : {0.0, 3.0, 12.5, -20.0}) {
    SCOPED_TRACE(h);
    const SagSlope s = ConicSagSlope(h, r, e, b, c, d);
    ASSERT_TRUE(s.ok);
    const double k = -e * e;  // conic constant
    const double zExpected = h * h / (r * (1 + std::sqrt(1 - (1 + k) * h * h / (r * r)))) +
                             b * std::pow(h, 4) + c * std::pow(h, 6) + d * std::pow(h, 8);
    EXPECT_NEAR(s.z, zExpected, 1e-12);
    const double dh = 1e-5;
    const double slope = (ConicSagSlope(h + dh, r, e, b, c, d).z -
                          ConicSagSlope(h - dh, r, e, b, c, d).z) / (2 * dh);
    EXPECT_NEAR(s.m, slope, 1e-8);
  }
}

// On a flat base with e = 1, the hit stays on the vertex plane and only the normal, with slope
// 4Bh³ = 0.05, bends the ray. The paraxial step ignores the term, so u' = u / 1.5.
TEST(ConicStep, AsphericPlateActsThroughItsNormalOnly) {
  int16_t status = 0;
  RealHit hit;
  const double b = 1e-4, h = 5;
  TraceConic(U(0), h, 0, 1, b, 0, 0, kTol40, Tilt{}, {1.0, 1.5}, RayCode::Marginal, status, hit);
  ASSERT_EQ(hit.status, HitStatus::Ok);
  EXPECT_DOUBLE_EQ(hit.x, 0);  // on the vertex plane
  EXPECT_DOUBLE_EQ(hit.y, h);
  const double incidence = std::atan(4 * b * h * h * h);
  EXPECT_NEAR(hit.uOut.angle(), std::asin(std::sin(incidence) / 1.5) - incidence, 1e-14);
  EXPECT_NEAR(ParaxialRefract(h, 0.01, 0, true, {1.0, 1.5}), 0.01 / 1.5, 1e-15);
}

// At h = 30 with R 20 and e 0.5, 0.75·900/400 = 1.6875 exceeds 1, so the root is imaginary and the
// ray misses.
TEST(ConicStep, HeightBeyondAnEllipseMisses) {
  int16_t status = 0;
  RealHit hit;
  TraceConic(U(0), 30, 20, 0.5, 0, 0, 0, kTol40, Tilt{}, {1.0, 1.5}, RayCode::Zonal, status, hit);
  EXPECT_EQ(hit.status, HitStatus::Missed);
}

// At height 10 on R -12, the incidence sine is about 0.833, and 1.5 × 0.833 = 1.25 exceeds 1 on
// leaving glass for air, so the ray is totally reflected.
TEST(ConicStep, TotalInternalReflectionIsReported) {
  int16_t status = 0;
  RealHit hit;
  TraceConic(U(0), 10, -12, 0, 0, 0, 0, kTol40, Tilt{}, {1.5, 1.0}, RayCode::Marginal, status, hit);
  EXPECT_EQ(hit.status, HitStatus::Tir);
}

}  // namespace
}  // namespace vm::engine
