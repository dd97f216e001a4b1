#pragma once
// Rows, prepared systems and ray fans for the skew-trace tests.
#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "engine_fixtures.h"
#include "optics/engine/skew_system.h"
#include "optics/engine/skew_trace.h"

namespace vm::test {

using engine::SkewPass;
using engine::SkewRay;
using engine::SkewSystem;

inline constexpr double kDeg = engine::kQuarterPi / 45;

// A surface with eccentricity and aspheric terms.
inline SurfaceRow Shaped(int surf, SurfaceType type, double r, double ecc, double dia, double xdist,
                         double n, double b = 0, double c = 0, double d = 0) {
  SurfaceRow row = Row(surf, type, r, dia, xdist, n);
  row.ecc = ecc;
  row.b = b;
  row.c = c;
  row.d = d;
  return row;
}

inline SurfaceRow Tilted(SurfaceRow row, double degrees) {
  row.tiltDeg = degrees;
  return row;
}

inline SkewSystem Prepared(const std::vector<SurfaceRow>& rows, SkewPass pass = SkewPass::Design,
                           std::span<const double> axisTurn = {}) {
  SkewSystem sys;
  EXPECT_EQ(engine::PrepareSkewSystem(rows, pass, sys, axisTurn), engine::SkewSetup::Ok);
  return sys;
}

inline SkewRay UnitRay(double x, double y, double z, double l, double m, double n) {
  const double len = std::sqrt(l * l + m * m + n * n);
  return {x, y, z, l / len, m / len, n / len};
}

// Skew rays from the plane z = z0: points across a disc of radius h, each with a small skew
// direction of its own.
inline std::vector<SkewRay> SkewFan(double z0, double h) {
  std::vector<SkewRay> rays;
  const double f[] = {-1, -0.55, 0, 0.35, 0.8};
  for (double a : f)
    for (double b : f) {
      if (a * a + b * b > 1) continue;
      rays.push_back(UnitRay(a * h, b * h, z0, 0.03 * b - 0.02, 0.05 * a + 0.01, 1));
    }
  return rays;
}

}  // namespace vm::test
