// The numbers of the spot and encircled-energy scales: window ends rounded to one digit, the
// point image's window, the Airy disk, arc-second ends, the axis box's number form, and the
// spot hits' store and centring.
#include <gtest/gtest.h>

#include <cmath>

#include "imaging/spot_hits.h"
#include "imaging/spot_scale.h"
#include "support/qt_print.h"

namespace vm::test {
namespace {

using imaging::AiryDiskRadius;
using imaging::ArcsecText;
using imaging::AutoscaleSpotWindow;
using imaging::EncircledRadiusEnd;
using imaging::GeneralNumberText;
using imaging::RoundDownOneDigit;
using imaging::RoundUpOneDigit;
using imaging::SpotHits;

TEST(SpotGrid, PointsInThePupilOfEachRayCount) {
  // Integer points with k^2 + j^2 <= N^2: OEIS A000328 (Gauss's circle problem), N = 10, 15, 20,
  // 25 for 300, 700, 1250 and 2000 rays, and 16 for the resolution test's 2000-ray grid.
  const int cases[][2] = {{10, 317}, {15, 709}, {16, 797}, {20, 1257}, {25, 1961}, {0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    EXPECT_EQ(imaging::GridPointsInPupil(c[0]), c[1]);
  }
}

TEST(SpotScale, EndsRoundedToOneDigit) {
  struct Case {
    float value;
    float down, up;  // worked by hand: down to one digit; up to one digit, exact multiples one step on
  };
  const Case cases[] = {
      {-0.0234f, -0.03f, -0.02f}, {0.0187f, 0.01f, 0.02f}, {0.5f, 0.5f, 0.6f}, {1.0f, 1.0f, 1.1f},
      {23.0f, 20.0f, 30.0f},      {0.0234f, 0.02f, 0.03f}, {-0.5f, -0.5f, -0.4f},
      // The single-precision 0.03 lies just below 0.03 and is rounded up to it, not beyond.
      {0.03f, 0.02f, 0.03f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ASSERT_TRUE(RoundDownOneDigit(c.value));
    ASSERT_TRUE(RoundUpOneDigit(c.value));
    EXPECT_FLOAT_EQ(*RoundDownOneDigit(c.value), c.down);
    EXPECT_FLOAT_EQ(*RoundUpOneDigit(c.value), c.up);
  }
  // Beyond the powers of ten tried, 10^-10 to 10^10.
  EXPECT_FALSE(RoundUpOneDigit(0.0f));
  EXPECT_FALSE(RoundUpOneDigit(1e-10f));
  EXPECT_FALSE(RoundDownOneDigit(3e10f));
}

TEST(SpotScale, AutoscaledWindow) {
  struct Case {
    const char* what;
    float minimum, maximum;
    float lo, hi;
  };
  const Case cases[] = {
      {"rounded ends, four times", -0.0234f, 0.0187f, -0.12f, 0.08f},
      {"a maximum of 0.5 goes one step on", -0.5f, 0.5f, -2.0f, 2.4f},
      {"ends of equal size below 1e-7 take the smallest window", -2.5e-8f, 2.5e-8f, -4e-7f, 4e-7f},
      {"tiny but unequal ends are kept", -2.5e-8f, 1.5e-8f, -1.2e-7f, 8e-8f},
      {"a perfect point", 0.0f, 0.0f, -4e-7f, 4e-7f},
      {"every hit within 1e-10 of the centre", -5e-11f, 3e-11f, -4e-7f, 4e-7f},
      {"no hit right of 1e-10: the right end is 0", -0.5f, 0.0f, -2.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto w = AutoscaleSpotWindow(c.minimum, c.maximum, {7, 9});
    EXPECT_FLOAT_EQ(w.lo, c.lo);
    EXPECT_FLOAT_EQ(w.hi, c.hi);
  }
  // A left end that cannot be rounded keeps the previous one (there are no hits).
  EXPECT_FLOAT_EQ(AutoscaleSpotWindow(3e10f, 0.0187f, {-0.25f, 9}).lo, -1.0f);
}

TEST(SpotScale, EncircledRadiusEnd) {
  EXPECT_FLOAT_EQ(EncircledRadiusEnd(0.0234f), 0.03f);
  EXPECT_FLOAT_EQ(EncircledRadiusEnd(1.0f), 1.1f);
  EXPECT_FLOAT_EQ(EncircledRadiusEnd(23.0f), 30.0f);
  // A point image gets a range, not the one the last plot left.
  EXPECT_FLOAT_EQ(EncircledRadiusEnd(0.0f), 1e-7f);
  EXPECT_FLOAT_EQ(EncircledRadiusEnd(1e-10f), 1e-7f);
}

TEST(SpotScale, AiryDiskRadius) {
  // r = 1.22 lambda N (Born & Wolf, Principles of Optics, 8.5.2): by hand,
  // 1.22 x 587.6e-6 mm x 10 = 0.00716872 mm, and the first bright ring at 1.64 / 1.22 of it
  // (0.00963664 mm); f/5 gives 0.00358436 and 0.00481832 mm.
  struct Case {
    double fNumber;
    const char* units;
    double airy, ring;
  };
  const Case cases[] = {{10, "mm", 0.00716872, 0.00963664},
                        {5, "mm", 0.00358436, 0.00481832},
                        {10, "in", 0.00716872 / 25.4, 0.00963664 / 25.4},
                        {-10, "mm", 0.00716872, 0.00963664}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fNumber) + c.units);
    const double r = AiryDiskRadius(587.6, c.fNumber, c.units);
    EXPECT_NEAR(r, c.airy, 1e-12);
    EXPECT_NEAR(imaging::FirstMaxRadius(r), c.ring, 1e-12);
  }
}

TEST(SpotScale, ArcsecEnds) {
  // 0.08 mm seen from 100 mm: 0.0008 rad x 206264.806 "/rad = 165.0118".
  EXPECT_EQ(ArcsecText(0.08f, 100).value_or("none"), "165.01");
  EXPECT_EQ(ArcsecText(-0.08f, 100).value_or("none"), "-165.01");
  // 0.004 in seen from 2 in: 412.53".
  EXPECT_EQ(ArcsecText(0.004f, 2).value_or("none"), "412.53");
  EXPECT_FALSE(ArcsecText(0.08f, 0));
  // Behind a single mirror the plane lies at -100: the left end stays negative.
  EXPECT_EQ(ArcsecText(-0.08f, -100).value_or("none"), "-165.01");
  EXPECT_EQ(ArcsecText(0.08f, -100).value_or("none"), "165.01");
}

TEST(SpotScale, AxisBoxNumbers) {
  EXPECT_EQ(GeneralNumberText(0.03f), ".03");
  EXPECT_EQ(GeneralNumberText(30.0f), "30");
  EXPECT_EQ(GeneralNumberText(1.1f), "1.1");
  EXPECT_EQ(GeneralNumberText(0.6f), ".6");
  EXPECT_EQ(GeneralNumberText(1e-7f), "1E-07");
}

TEST(SpotHits, StoreSumAndCentre) {
  SpotHits hits;
  hits.reserve(3);
  hits.startPass(3);
  const double a[][3] = {{1.0, 2.0, 3.0}, {2.0, 4.0, 5.0}, {4.5, 6.0, 7.0}};
  const double y[3] = {0.25, -0.5, 0.75};
  for (const auto& x : a) EXPECT_TRUE(hits.add(x, y));
  EXPECT_FALSE(hits.add(a[0], y));  // no room left: nothing stored
  EXPECT_EQ(hits.SpotCount, 3);
  hits.centre();
  // Each plane on its own mean x (2.5, 4 and 5); y stays.
  const float expected[3][3] = {{-1.5f, -0.5f, 2.0f}, {-2.0f, 0.0f, 2.0f}, {-2.0f, 0.0f, 2.0f}};
  for (int p = 0; p < 3; ++p)
    for (int h = 0; h < 3; ++h) {
      EXPECT_FLOAT_EQ(hits.xAt(p, h), expected[p][h]) << p << " " << h;
      EXPECT_FLOAT_EQ(hits.yAt(p, h), static_cast<float>(y[p]));
    }
  hits.startPass(1);
  EXPECT_EQ(hits.SpotCount, 0);
  EXPECT_EQ(hits.IncidentRays, 0);
  EXPECT_EQ(hits.planes(), 1);
}

}  // namespace
}  // namespace vm::test
