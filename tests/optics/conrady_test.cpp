// The Conrady fit of indices at custom wavelengths. Reference glass: the synthetic medium
// n(lambda) = 1.5 + 5/lambda + 2e7/lambda^3.5, which the Conrady formula represents exactly,
// so the fit must give back the formula up to the single-precision arithmetic.
#include <gtest/gtest.h>

#include <cmath>

#include "optics/engine/conrady.h"
#include "optics/engine/spectral_lines.h"

using namespace vm::engine;

namespace {
double Synthetic(double nm) { return 1.5 + 5 / nm + 2e7 / std::pow(nm, 3.5); }

LineIndices AtLines() {
  LineIndices n;
  for (int i = 0; i < kLineCount; ++i) n[i] = Synthetic(kSpectralLines[i].nm);
  return n;
}

// The same medium sampled at the wavelengths the column names give (334 for the 334.1 line):
// what the second pass, which fits at those wavelengths, reproduces exactly.
LineIndices AtColumnNumbers() {
  LineIndices n;
  for (int i = 0; i < kLineCount; ++i)
    n[i] = Synthetic(std::stod(std::string(kSpectralLines[i].column)));
  return n;
}
}  // namespace

TEST(Conrady, SyntheticGlassAtCustomWavelengths) {
  struct Case { float nm; double expected; };
  for (const Case& c : {Case{550, 1.514217}, Case{1200, 1.504501}, Case{250, 1.600954}}) {
    SCOPED_TRACE(c.nm);
    auto n = CustomIndex(AtLines(), c.nm);
    ASSERT_TRUE(n);
    EXPECT_NEAR(*n, c.expected, 2e-6);
    EXPECT_NEAR(*n, Synthetic(c.nm), 2e-6);
  }
}

TEST(Conrady, FollowsTheFormulaOverTheWholeRange) {
  for (float nm = 200; nm <= 2000; nm += 7.5f) {
    SCOPED_TRACE(nm);
    auto n = ConradyMainPass(AtLines(), nm);
    ASSERT_TRUE(n);
    EXPECT_NEAR(*n, Synthetic(nm), 5e-6);
    EXPECT_EQ(*n, std::nearbyint(*n * 1e6) / 1e6);  // rounded to 6 decimals
  }
}

TEST(Conrady, ListedWavelengthGivesTheCataloguesValue) {
  for (int i = 0; i < kLineCount; ++i) {
    SCOPED_TRACE(kSpectralLines[i].nm);
    EXPECT_NEAR(*CustomIndex(AtLines(), kSpectralLines[i].nm), Synthetic(kSpectralLines[i].nm), 2e-6);
  }
}

TEST(Conrady, BracketsBelongToTheLowerLineAtTheirBounds) {
  struct Case { float nm; int first; };
  for (const Case& c : {Case{200, 0}, Case{404.7f, 0}, Case{404.8f, 2}, Case{480, 2},
                        Case{480.1f, 4}, Case{546.1f, 4}, Case{550, 6}, Case{643.8f, 6},
                        Case{706.5f, 8}, Case{706.6f, 10}, Case{1014, 10}, Case{1014.1f, 12},
                        Case{2000, 12}}) {
    SCOPED_TRACE(c.nm);
    EXPECT_EQ(ConradyBracket(c.nm), c.first);
  }
  // The bracket decides which lines must be present: 480 needs 404.7 and not 546.1,
  // 480.1 needs 546.1 and not 404.7.
  LineIndices no404 = AtLines(), no546 = AtLines();
  no404[2].reset();
  no546[6].reset();
  EXPECT_FALSE(ConradyMainPass(no404, 480));
  EXPECT_TRUE(ConradyMainPass(no404, 480.1f));
  EXPECT_TRUE(ConradyMainPass(no546, 480));
  EXPECT_FALSE(ConradyMainPass(no546, 480.1f));
}

TEST(Conrady, ConstantMediaKeepTheirIndex) {
  for (double value : {1.0, -1.0, 1.333}) {
    LineIndices n;
    n.fill(value);
    for (float nm : {200.0f, 333.0f, 550.0f, 1999.0f}) {
      SCOPED_TRACE(value);
      SCOPED_TRACE(nm);
      EXPECT_NEAR(*CustomIndex(n, nm), value, 1e-6);
    }
  }
}

TEST(Conrady, SecondPassFitsTheLinesNearestOneEndAtTheirColumnWavelengths) {
  struct Case { float nm; int missing; };
  // Below 600 nm the three shortest lines are used, from 600 nm on the three longest.
  for (const Case& c : {Case{550, 7}, Case{250, 1}, Case{1200, 13}, Case{700, 9}, Case{599, 7}}) {
    SCOPED_TRACE(c.nm);
    LineIndices n = AtColumnNumbers();
    n[c.missing].reset();
    EXPECT_FALSE(ConradyMainPass(n, c.nm));
    auto fitted = CustomIndex(n, c.nm);
    ASSERT_TRUE(fitted);
    EXPECT_NEAR(*fitted, Synthetic(c.nm), 3e-6);
  }
  // Which end: a glass known only at 334, 365, 404 and 1014, 1529, 1970 uses the short end
  // below 600 nm and the long end from 600 nm on; each end's curve is exact there.
  LineIndices ends;
  for (int i : {0, 1, 2}) ends[i] = 1.6;
  for (int i : {12, 13, 14}) ends[i] = 1.4;
  EXPECT_NEAR(*ConradySecondPass(ends, 599.9f), 1.6, 1e-6);
  EXPECT_NEAR(*ConradySecondPass(ends, 600.0f), 1.4, 1e-6);
}

TEST(Conrady, ZeroIsMissingInBothPasses) {
  // 0 at 546.1 (a bracket line of 550): the main pass refuses, and the second pass skips
  // the 0 at 334 as well, fitting 365, 404 and 435.
  LineIndices n;
  n[0] = 0.0;
  n[1] = 1.7;
  n[2] = 1.7;
  n[3] = 1.7;
  n[6] = 0.0;
  EXPECT_FALSE(ConradyMainPass(n, 550));
  EXPECT_NEAR(*CustomIndex(n, 550), 1.7, 1e-6);
  n[3] = 0.0;  // two values left: nothing to fit
  EXPECT_FALSE(CustomIndex(n, 550));
}

TEST(Conrady, TooFewValuesGiveNoIndex) {
  LineIndices none;
  EXPECT_FALSE(CustomIndex(none, 550));
  LineIndices two;
  two[5] = 1.5;
  two[6] = 1.5;
  EXPECT_FALSE(CustomIndex(two, 550));
  EXPECT_FALSE(CustomIndex(two, 1500));
}
