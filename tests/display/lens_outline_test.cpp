// The outline of one surface: sag profile, sampling, decentre, rotation and arrowheads.
#include <gtest/gtest.h>

#include <cmath>

#include "display/lens_outline.h"
#include "optics/surface_type_text.h"

namespace vm::display {
namespace {

// The conic sag written the other way round, from the centre of curvature, as a check on
// the rationalised form: z = R - sign(R) sqrt(R^2 - (1 - e^2) y^2) over (1 - e^2).
double ConicSagDirect(double r, double ecc, double y) {
  const double k1 = 1 - ecc * ecc;
  if (k1 == 0) return y * y / (2 * r);
  return (r - (r > 0 ? 1 : -1) * std::sqrt(r * r - k1 * y * y)) / k1;
}

// A type by its stored text.
SurfaceType Type(const char* text) { return optics::SurfaceTypeOf(QString::fromLatin1(text)).value(); }

struct SagCase {
  const char* type;
  double r, ecc, b, c, d, y;
  double expected;
};

TEST(OutlineSag, MatchesTheSagFormula) {
  const SagCase cases[] = {
      {"Sphere", 50, 0, 0, 0, 0, 10, ConicSagDirect(50, 0, 10)},
      {"Sphere", -30, 0, 0, 0, 0, 12, ConicSagDirect(-30, 0, 12)},
      // A sphere ignores the coefficients even when they are present.
      {"Sphere", 50, 0, 0.001, 0, 0, 10, ConicSagDirect(50, 0, 10)},
      {"Parabola", 100, 1, 0, 0, 0, 20, 20.0 * 20 / 200},
      {"Ellipse", 40, 0.6, 0, 0, 0, 15, ConicSagDirect(40, 0.6, 15)},
      {"Hyperbola", -80, 1.4, 0, 0, 0, 25, ConicSagDirect(-80, 1.4, 25)},
      {"General", 100, 1, 1e-6, 2e-9, -3e-12, 20,
       400.0 / 200 + 1e-6 * 160000 + 2e-9 * 64e6 - 3e-12 * 2.56e10},
      // A plane with B is a pure polynomial face; a flat or an iris stays at its vertex.
      {"General", 0, 0, 0.001, 0, 0, 3, 0.001 * 81},
      {"Flat", 0, 0, 0.001, 0, 0, 3, 0},
      {"Iris", 0, 0, 0.001, 0, 0, 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " R=" << c.r << " e=" << c.ecc << " y=" << c.y);
    const auto z = OutlineSag(Type(c.type), c.r, c.ecc, c.b, c.c, c.d, c.y);
    ASSERT_TRUE(z.has_value());
    EXPECT_NEAR(*z, c.expected, 1e-12 * std::max(1.0, std::abs(c.expected)));
  }
}

TEST(OutlineSag, NoPointWhereTheConicDoesNotReach) {
  EXPECT_FALSE(OutlineSag(Type("Sphere"), 10, 0, 0, 0, 0, 10.0001).has_value());
  EXPECT_TRUE(OutlineSag(Type("Sphere"), 10, 0, 0, 0, 0, 10).has_value());  // the rim itself
  EXPECT_FALSE(OutlineSag(Type("Ellipse"), 10, 0.5, 0, 0, 0, 12).has_value());
  // A hyperbola (1 - e^2 < 0) and a parabola reach every height.
  EXPECT_TRUE(OutlineSag(Type("Hyperbola"), 10, 2, 0, 0, 0, 1000).has_value());
  EXPECT_TRUE(OutlineSag(Type("Parabola"), 10, 1, 0, 0, 0, 1000).has_value());
}

TEST(DecentrePercent, WholePerCentOfTheSemiDiameter) {
  EXPECT_EQ(DecentrePercent(2, 10), 40);
  EXPECT_EQ(DecentrePercent(-2.01, 10), -41);  // rounded down
  EXPECT_EQ(DecentrePercent(10, 10), 200);
  // A surface of diameter 0 has no per-cent scale: no decentre.
  EXPECT_EQ(DecentrePercent(3, 0), 0);
}

OutlineInput Centred(const char* type, double r, double dia) {
  OutlineInput in;
  in.type = Type(type);
  in.r = r;
  in.diameter = dia;
  in.plotSpan = 40;
  return in;
}

TEST(ComputeOutline, PlaneIsAVerticalLineOf201Samples) {
  OutlineInput in = Centred("Flat", 0, 20);
  in.vertex = QPointF(3, 1);
  const Outline o = ComputeOutline(in);
  ASSERT_EQ(o.points.size(), 201u);
  EXPECT_TRUE(o.complete);
  for (size_t k = 0; k < o.points.size(); ++k) {
    EXPECT_DOUBLE_EQ(o.points[k].x(), 3);
    EXPECT_NEAR(o.points[k].y(), 1 + (static_cast<int>(k) - 100) * 0.1, 1e-12);
  }
  EXPECT_NEAR(o.start()->y(), -9, 1e-12);
  EXPECT_NEAR(o.end()->y(), 11, 1e-12);
  EXPECT_EQ(o.points[100], QPointF(3, 1));  // sample 0 is the vertex
}

TEST(ComputeOutline, SamplesLieOnTheSagProfile) {
  OutlineInput in = Centred("Ellipse", 40, 30);
  in.ecc = 0.5;
  in.vertex = QPointF(-7, 2);
  const Outline o = ComputeOutline(in);
  ASSERT_EQ(o.points.size(), 201u);
  for (int i = -100; i <= 100; i += 10) {
    const double y = i * 15.0 / 100;
    const QPointF p = o.points[static_cast<size_t>(i + 100)];
    EXPECT_NEAR(p.x(), -7 + ConicSagDirect(40, 0.5, y), 1e-12) << "i=" << i;
    EXPECT_NEAR(p.y(), 2 + y, 1e-12) << "i=" << i;
  }
}

TEST(ComputeOutline, TiltTurnsTheOutlineAboutTheVertex) {
  OutlineInput in = Centred("Sphere", 25, 10);
  in.vertex = QPointF(1, 2);
  in.phi = 0.3;
  const Outline o = ComputeOutline(in);
  ASSERT_EQ(o.points.size(), 201u);
  for (int i : {-100, -37, 0, 64, 100}) {
    const double y = i * 5.0 / 100, z = ConicSagDirect(25, 0, y);
    const QPointF p = o.points[static_cast<size_t>(i + 100)];
    EXPECT_NEAR(p.x(), 1 + std::cos(0.3) * z - std::sin(0.3) * y, 1e-12) << "i=" << i;
    EXPECT_NEAR(p.y(), 2 + std::sin(0.3) * z + std::cos(0.3) * y, 1e-12) << "i=" << i;
  }
}

TEST(ComputeOutline, SphereSmallerThanItsApertureDrawsNothing) {
  const Outline o = ComputeOutline(Centred("Sphere", 10, 30));
  EXPECT_TRUE(o.points.empty());
  EXPECT_FALSE(o.complete);
  EXPECT_FALSE(o.start().has_value());
  EXPECT_FALSE(o.end().has_value());
  EXPECT_FALSE(o.lower.has_value());
  EXPECT_FALSE(o.upper.has_value());
}

TEST(ComputeOutline, OutlineEndingEarlyKeepsNoRims) {
  // Decentred by a whole diameter, the window runs from y = 10 to 30 on an R = 20 sphere:
  // the conic ends at y = 20, half way.
  OutlineInput in = Centred("Sphere", 20, 20);
  in.yDist = 20;
  const Outline o = ComputeOutline(in);
  EXPECT_EQ(o.firstIndex, 100);
  EXPECT_EQ(o.points.size(), 101u);  // y = 10 .. 20
  EXPECT_FALSE(o.complete);
  EXPECT_TRUE(o.lower.has_value());
  EXPECT_FALSE(o.upper.has_value());
  EXPECT_FALSE(o.start().has_value());
  EXPECT_FALSE(o.end().has_value());
}

TEST(ComputeOutline, IrisBladesReachBeyondTheOpening) {
  OutlineInput in = Centred("Iris", 0, 10);
  Outline o = ComputeOutline(in);
  ASSERT_EQ(o.points.size(), 251u);
  EXPECT_NEAR(o.points.front().y(), -6.25, 1e-12);
  EXPECT_NEAR(o.points.back().y(), 6.25, 1e-12);
  EXPECT_TRUE(o.segmentDrawn(-100));
  EXPECT_FALSE(o.segmentDrawn(-99));
  EXPECT_FALSE(o.segmentDrawn(99));
  EXPECT_TRUE(o.segmentDrawn(100));

  in.yDist = 2;  // 40 per cent
  o = ComputeOutline(in);
  EXPECT_EQ(o.off, 40);
  EXPECT_NEAR(o.points.front().y(), -4.25, 1e-12);
  EXPECT_NEAR(o.points.back().y(), 8.25, 1e-12);
  EXPECT_TRUE(o.segmentDrawn(-60));   // the lower blade ends at y = -3
  EXPECT_FALSE(o.segmentDrawn(-59));
  EXPECT_FALSE(o.segmentDrawn(139));
  EXPECT_TRUE(o.segmentDrawn(140));   // the upper one starts at about 7
}

TEST(ComputeOutline, DecentreOfAWholeDiameterLiftsTheWindow) {
  OutlineInput in = Centred("Flat", 0, 8);
  in.yDist = 8;
  const Outline o = ComputeOutline(in);
  EXPECT_NEAR(o.points.front().y(), 4, 1e-12);
  EXPECT_NEAR(o.points.back().y(), 12, 1e-12);
}

TEST(ComputeOutline, DiameterZeroIsAPointAtTheVertex) {
  OutlineInput in = Centred("Sphere", 10, 0);
  in.yDist = 5;
  in.vertex = QPointF(2, 3);
  const Outline o = ComputeOutline(in);
  ASSERT_EQ(o.points.size(), 201u);
  for (const QPointF& p : o.points) EXPECT_EQ(p, QPointF(2, 3));
}

TEST(ComputeOutline, ArrowheadsPointAtTheRims) {
  OutlineInput in = Centred("Flat", 0, 20);
  in.plotSpan = 50;
  const Outline o = ComputeOutline(in);
  ASSERT_TRUE(o.lower && o.upper);
  // Lower: tip at 1.16 x -10, barbs 0.03 x 50 further down and 0.01 x 50 to either side.
  EXPECT_NEAR((*o.lower)[0].y(), -11.6, 1e-12);
  EXPECT_NEAR((*o.lower)[1].x(), 0.5, 1e-12);
  EXPECT_NEAR((*o.lower)[1].y(), -13.1, 1e-12);
  EXPECT_NEAR((*o.lower)[2].x(), -0.5, 1e-12);
  EXPECT_NEAR((*o.lower)[2].y(), -13.1, 1e-12);
  EXPECT_NEAR((*o.upper)[0].y(), 11.6, 1e-12);
  EXPECT_NEAR((*o.upper)[1].y(), 13.1, 1e-12);
  EXPECT_NEAR((*o.upper)[2].x(), -0.5, 1e-12);
}

}  // namespace
}  // namespace vm::display
