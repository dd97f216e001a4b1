// The root search along skew rays, against closed-form intersections with a parabola, a
// sphere (as the General surface carrying the sphere's sag series to the eighth power) and
// an aspheric surface.
#include <gtest/gtest.h>

#include <cmath>

#include "optics/engine/root_finder.h"

using namespace vm::engine;

namespace {
struct Ray { double x0, y0, z0, l, m, n; };

RootProblem Problem(const Ray& r, double radius, double b = 0, double c = 0, double d = 0) {
  RootProblem p;
  const double len = std::sqrt(r.l * r.l + r.m * r.m + r.n * r.n);
  p.RayX0 = r.x0; p.RayY0 = r.y0; p.RayZ0 = r.z0;
  p.RayL = r.l / len; p.RayM = r.m / len; p.RayN = r.n / len;
  p.RootR = radius; p.SurfB = b; p.SurfC = c; p.SurfD = d;
  return p;
}

// The smaller root of a t^2 + b t + c = 0 closest to t0.
double QuadraticRootNear(double a, double b, double c, double t0) {
  if (a == 0) return -c / b;
  const double disc = std::sqrt(b * b - 4 * a * c);
  const double q = -0.5 * (b + std::copysign(disc, b));  // Numerical Recipes 5.6
  const double t1 = q / a, t2 = c / q;
  return std::fabs(t1 - t0) < std::fabs(t2 - t0) ? t1 : t2;
}

// Search as the spot trace does: a bracket of +-w around the plane estimate -z0 / n.
double Search(RootProblem& p, double w, int16_t& found) {
  const double t0 = -p.RayZ0 / p.RayN;
  double root = -999;
  FindRoot(p, static_cast<float>(t0 - w), static_cast<float>(t0 + w), root, found, 1);
  return root;
}

const Ray kRays[] = {
    {3, -2, -10, 0.05, 0.03, 1}, {0, 8, -5, 0, -0.2, 1},   {-6, 4, -20, 0.1, -0.1, 1},
    {1, 1, -1, -0.3, 0.4, 1},    {0, 0, -3, 0, 0, 1},      {9, -9, -15, -0.15, 0.12, 1},
};
}  // namespace

TEST(RootFinder, ParabolaMatchesTheQuadratic) {
  for (double radius : {50.0, -50.0, 200.0}) {
    for (const Ray& ray : kRays) {
      SCOPED_TRACE(testing::Message() << "R=" << radius << " ray from " << ray.x0 << "," << ray.y0);
      RootProblem p = Problem(ray, radius);
      // z = rho^2 / 2R along the ray: a quadratic in t.
      const double k = 0.5 / radius;
      const double a = k * (p.RayL * p.RayL + p.RayM * p.RayM);
      const double b = 2 * k * (p.RayX0 * p.RayL + p.RayY0 * p.RayM) - p.RayN;
      const double c = k * (p.RayX0 * p.RayX0 + p.RayY0 * p.RayY0) - p.RayZ0;
      const double expected = QuadraticRootNear(a, b, c, -p.RayZ0 / p.RayN);
      int16_t found = 0;
      const double root = Search(p, 5, found);
      ASSERT_EQ(found, -1);
      EXPECT_NEAR(root, expected, 1e-7);
      EXPECT_LT(std::fabs(SkewSurfFn(p, root)), kRootTolerance);
      EXPECT_DOUBLE_EQ(p.RootHalfC, k);
    }
  }
}

TEST(RootFinder, SphereSeriesMatchesTheSphere) {
  // z = R - sqrt(R^2 - rho^2) = rho^2/2R + rho^4/8R^3 + rho^6/16R^5 + 5 rho^8/128R^7 + ...;
  // the first left-out term, 7 rho^10/256R^9, is below 3e-10 for rho <= 13, R = +-100.
  for (double radius : {100.0, -100.0}) {
    for (const Ray& ray : kRays) {
      SCOPED_TRACE(testing::Message() << "R=" << radius << " ray from " << ray.x0 << "," << ray.y0);
      const double r3 = std::pow(radius, 3), r5 = std::pow(radius, 5), r7 = std::pow(radius, 7);
      RootProblem p = Problem(ray, radius, 1 / (8 * r3), 1 / (16 * r5), 5 / (128 * r7));
      // |P - (0, 0, R)|^2 = R^2 along the ray.
      const double zc = p.RayZ0 - radius;
      const double b = 2 * (p.RayX0 * p.RayL + p.RayY0 * p.RayM + zc * p.RayN);
      const double c = p.RayX0 * p.RayX0 + p.RayY0 * p.RayY0 + zc * zc - radius * radius;
      const double expected = QuadraticRootNear(1, b, c, -p.RayZ0 / p.RayN);
      int16_t found = 0;
      const double root = Search(p, 5, found);
      ASSERT_EQ(found, -1);
      EXPECT_NEAR(root, expected, 1e-7);
    }
  }
}

TEST(RootFinder, AsphereMeetsItsSag) {
  struct Surface { double r, b, c, d; };
  for (const Surface& s : {Surface{80, 1e-6, -2e-10, 5e-14}, Surface{-60, -3e-6, 1e-9, 0},
                           Surface{0, 2e-5, 0, 1e-12}}) {
    auto sag = [&](double rho2) {
      return (s.r != 0 ? rho2 / (2 * s.r) : 0) + s.b * rho2 * rho2 + s.c * std::pow(rho2, 3) +
             s.d * std::pow(rho2, 4);
    };
    for (const Ray& ray : kRays) {
      SCOPED_TRACE(testing::Message() << "R=" << s.r << " B=" << s.b << " ray from " << ray.x0 << "," << ray.y0);
      RootProblem p = Problem(ray, s.r, s.b, s.c, s.d);
      int16_t found = 0;
      const double root = Search(p, 5, found);
      ASSERT_EQ(found, -1);
      const double x = p.RayX0 + p.RayL * root, y = p.RayY0 + p.RayM * root;
      EXPECT_NEAR(p.RayZ0 + p.RayN * root, sag(x * x + y * y), 1e-8);
      if (s.r == 0) {
        EXPECT_EQ(p.RootHalfC, 0);
      }
    }
    // A ray parallel to the axis meets the surface at the sag of its height.
    for (double h : {0.0, 2.5, 7.0, 12.0}) {
      SCOPED_TRACE(h);
      RootProblem p = Problem({h * 0.6, -h * 0.8, -4, 0, 0, 1}, s.r, s.b, s.c, s.d);
      int16_t found = 0;
      const double root = Search(p, 5, found);
      ASSERT_EQ(found, -1);
      EXPECT_NEAR(root, sag(h * h) + 4, 1e-8);
    }
  }
}

TEST(RootFinder, RootAtAnEndIsReturnedAsIs) {
  // F(t) = 0.5 - t: a parallel ray whose root is exactly t = 0.5.
  RootProblem p = Problem({0, 0, -0.5, 0, 0, 1}, 0);
  double root = -1;
  int16_t found = 0;
  FindRoot(p, 0.5f, 3.0f, root, found, 1);
  EXPECT_EQ(found, -1);
  EXPECT_EQ(root, 0.5);
  FindRoot(p, -2.0f, 0.5f, root, found, 1);
  EXPECT_EQ(found, -1);
  EXPECT_EQ(root, 0.5);
}

TEST(RootFinder, SingleBracketEndEntersAsItsDecimalValue) {
  EXPECT_EQ(SngToDbl(0.1f), 0.1);
  EXPECT_EQ(SngToDbl(0.3f), 0.3);
  EXPECT_EQ(SngToDbl(-2.5e-8f), -2.5e-8);
  EXPECT_EQ(SngToDbl(123456.7f), 123456.7);
  EXPECT_EQ(SngToDbl(0.0f), 0.0);
  // F(t) = 0.3 - t: found at the end 0.3 exactly, which the Single 0.3 (0.300000012)
  // would miss by more than the tolerance.
  RootProblem p = Problem({0, 0, -0.3, 0, 0, 1}, 0);
  double root = -1;
  int16_t found = 0;
  FindRoot(p, 0.3f, 1.0f, root, found, 1);
  EXPECT_EQ(found, -1);
  EXPECT_EQ(root, 0.3);
}

TEST(RootFinder, ScanFindsTheSignChangeNearestTheCoarseGrid) {
  // A ray across a paraboloid of R = 0.5 (half-curvature 1) along x: F(t) = (t - c)^2 - z0,
  // same sign at both ends of [0, 1], with roots c -+ sqrt(z0).
  struct Case { double centre, half, expected; };
  for (const Case& k : {Case{0.5, 0.3, 0.2},       // midpoint between the roots: bisect [0, 0.5]
                        Case{0.075, 0.025, 0.05},  // found at n = 16 (t = 0.0625)
                        Case{0.9, 0.02, 0.88}}) {  // found at n = 32 (t = 0.890625)
    SCOPED_TRACE(k.centre);
    RootProblem p = Problem({-k.centre, 0, k.half * k.half, 1, 0, 0}, 0.5);
    double root = -1;
    int16_t found = 0;
    FindRoot(p, 0.0f, 1.0f, root, found, 1);
    ASSERT_EQ(found, -1);
    // |F| < 1e-8 with |F'| = 2 * half at the root bounds the error of t.
    EXPECT_NEAR(root, k.expected, kRootTolerance / (2 * k.half) * 1.01);
  }
}

TEST(RootFinder, NoSignChangeLeavesTheRootAlone) {
  RootProblem p = Problem({-0.5, 0, -1, 1, 0, 0}, 0.5);  // F(t) = (t - 0.5)^2 + 1 > 0
  double root = 42;
  int16_t found = -1;
  FindRoot(p, 0.0f, 1.0f, root, found, 1);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(root, 42);
}

TEST(RootFinder, SteepResidualEndsAsNotFound) {
  // Half-curvature 5e13: near the root F changes by about 2e-5 between neighbouring doubles,
  // so |F| never comes within 1e-8. The bisection must give up, not run on.
  RootProblem p = Problem({-1, 0, 5e7 - 1.001, 1, 0, 0}, 1e-14);
  p.RayN = 1;  // F(t) = 5e13 (t - 1)^2 - (t + z0), root near t = 1.001
  double root = 42;
  int16_t found = -1;
  FindRoot(p, 1.0005f, 1.5f, root, found, 1);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(root, 42);

  double a = 1.0005, b = 1.5, fa = SkewSurfFn(p, a), fb = SkewSurfFn(p, b);
  ASSERT_LT(fa * fb, 0);
  Bisect(p, a, b, fa, fb, root, kRootTolerance, found, 1);
  EXPECT_EQ(found, 0);
  EXPECT_NEAR(a, 1.001, 1e-6);  // the bracket closed in on the sign change
  EXPECT_LE(b - a, 4.5e-16);
}

TEST(RootFinder, MeridionalFormSolvesItsQuadraticInZ) {
  // -z + (z0 - z)^2 tan^2 U / ((1 + S) R) = 0.
  RootProblem p;
  p.RootZ0 = -10;
  p.RayU = 0.3;
  p.SagRoot = 0.9;
  p.RootR = 40;
  const double k = std::pow(std::tan(p.RayU), 2) / ((1 + p.SagRoot) * p.RootR);
  // k z^2 - (2 k z0 + 1) z + k z0^2 = 0
  const double expected = QuadraticRootNear(k, -(2 * k * p.RootZ0 + 1), k * p.RootZ0 * p.RootZ0, 0);
  double root = 0;
  int16_t found = 0;
  FindRoot(p, -0.5f, 3.0f, root, found, 0);
  ASSERT_EQ(found, -1);
  EXPECT_NEAR(root, expected, 1e-7);
  p.RootR = 0;  // plane base: F(z) = -z
  EXPECT_EQ(MeridSurfFn(p, 2.5), -2.5);
  p.RootR = 40;
  p.SagRoot = -1;
  EXPECT_EQ(MeridSurfFn(p, 2.5), -2.5);
}
