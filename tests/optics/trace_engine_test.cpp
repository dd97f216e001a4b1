// The trace engine against independently computed lenses and mirrors.
#include <gtest/gtest.h>

#include <cmath>

#include "engine_fixtures.h"

namespace vm::test {
namespace {

using engine::ObjectDistance;
using engine::TraceEnd;
using engine::Tracer;
using engine::kQuarterPi;

TEST(TraceEngine, PlanoConvexReferenceLens) {
  // Independent reference (exact ray trace by hand): EFL 100, l' 96.666667, L' 95.495765,
  // Lz' 96.084807, LA' -1.170902, LZA' -0.581859, effective diameter 20, f/5.
  Tracer t;
  RecordingSink sink;
  auto call = Plain(RayCode::Paraxial, RayCode::ChiefBlue);
  t.trace(PlanoConvex(), InfiniteAxial(), call, sink);
  const auto& r = t.results();
  EXPECT_EQ(r.traceStatus, 0);
  EXPECT_EQ(r.end, TraceEnd::Reduced);
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_EQ(sink.passes, 1);
  EXPECT_FALSE(r.eflInfinite);
  EXPECT_NEAR(r.efl, 100.0, 1e-9);
  EXPECT_NEAR(r.rayResult(RayCode::Paraxial, 0), 96.666667, 5e-7);
  EXPECT_NEAR(r.rayResult(RayCode::Marginal, 0), 95.495765, 5e-7);
  EXPECT_NEAR(r.rayResult(RayCode::Zonal, 0), 96.084807, 5e-7);
  EXPECT_NEAR(r.marginalSpherical[0], -1.170902, 2e-6);
  EXPECT_NEAR(r.zonalSpherical[0], -0.581859, 2e-6);
  EXPECT_FLOAT_EQ(r.effectiveDiameter, 20.0f);
  EXPECT_NEAR(r.fNumber, 5.0, 1e-6);
  EXPECT_EQ(r.lastSurf, 2);
  EXPECT_NEAR(r.paraxImageZ, 96.666667, 5e-7);
  // Exit pupil: the image of the stop (surface 1) by the lens lies 5 / 1.5 behind surface 1,
  // 3.3333 inside the last vertex.
  EXPECT_NEAR(r.exitPupilZ, -5.0 / 1.5, 1e-9);
}

TEST(TraceEngine, RayColumnsHoldTheMarginalHeights) {
  Tracer t;
  RecordingSink sink;
  auto call = Plain(RayCode::Paraxial, RayCode::ChiefBlue);
  t.trace(PlanoConvex(), InfiniteAxial(), call, sink);
  const auto& col = t.results().columns[1];
  EXPECT_EQ(col.writtenMask & (1u << engine::kMarginalPair), 1u << engine::kMarginalPair);
  EXPECT_DOUBLE_EQ(col.value[RayColumn::YmTop], 10.0);
  EXPECT_DOUBLE_EQ(col.value[RayColumn::YmBot], -10.0);
  EXPECT_NEAR(col.value[RayColumn::XmTop], 50 - std::sqrt(2500 - 100), 1e-12);  // the sag at 10
}


// Runs one call and returns the tracer.
struct Traced {
  Tracer t;
  RecordingSink sink;
  engine::TraceCall call;
  const engine::TraceResults& r() const { return t.results(); }
  void go(const std::vector<SurfaceRow>& rows, const engine::TraceInputs& in,
          engine::TraceCall c) {
    call = c;
    t.trace(rows, in, call, sink);
  }
};

TEST(TraceEngine, ParabolicMirrorHasNoSphericalAberration) {
  SurfaceRow m = Mirror(1, SurfaceType::Parabola, -200, 60, 0);
  m.ecc = 0;  // a plain trace takes e = 1 for a "Parabola" whatever the row holds
  Traced run;
  run.go({m}, InfiniteAxial(50), Plain(RayCode::Paraxial, RayCode::StopImaging));
  const auto& r = run.r();
  EXPECT_EQ(r.direction[1], -1);
  EXPECT_NEAR(r.efl, 100, 1e-9);
  EXPECT_NEAR(r.rayResult(RayCode::Paraxial, 0), -100, 1e-9);
  EXPECT_NEAR(r.rayResult(RayCode::Marginal, 0), -100, 1e-7);
  EXPECT_LT(std::abs(r.marginalSpherical[0]), 1e-7);  // 1e-9 of the focal length
  EXPECT_LT(std::abs(r.zonalSpherical[0]), 1e-7);
  EXPECT_EQ(r.exitPupilZ, 0);  // a one-surface system
}

TEST(TraceEngine, SphericalMirrorMarginalCrossing) {
  // A concave sphere of radius 100: the ray at height h crosses the axis at
  // |R| - |R| / (2 cos theta) from the vertex, sin theta = h / |R|.
  for (double h : {10.0, 30.0, 45.0}) {
    SCOPED_TRACE(h);
    Traced run;
    run.go({Mirror(1, SurfaceType::Sphere, -100, 100, 0)}, InfiniteAxial(2 * h), Plain(RayCode::Paraxial, RayCode::StopImaging));
    const double cosT = std::sqrt(1 - h * h / 1e4);
    EXPECT_NEAR(run.r().rayResult(RayCode::Marginal, 0), -(100 - 100 / (2 * cosT)), 1e-9);
    EXPECT_NEAR(run.r().rayResult(RayCode::Paraxial, 0), -50, 1e-9);
    EXPECT_NEAR(run.r().efl, 50, 1e-9);
  }
}

TEST(TraceEngine, FoldMirrorKeepsTheImageDistancesAlongTheFoldedAxis) {
  auto rows = PlanoConvex();
  SurfaceRow fold = Mirror(3, SurfaceType::Flat, 0, 30, 50);
  fold.tiltDeg = 45;
  rows.push_back(fold);
  Traced run;
  run.go(rows, InfiniteAxial(), Plain(RayCode::Paraxial, RayCode::StopImaging));
  const auto& r = run.r();
  EXPECT_EQ(r.direction[3], -1);
  EXPECT_NEAR(r.axisTurn[3], -2 * kQuarterPi, 1e-6);
  EXPECT_NEAR(r.efl, 100, 1e-9);
  EXPECT_NEAR(r.rayResult(RayCode::Paraxial, 0), -(96.666667 - 50), 5e-7);
  EXPECT_NEAR(r.rayResult(RayCode::Marginal, 0), -(95.495765 - 50), 5e-7);
  EXPECT_NEAR(r.marginalSpherical[0], -1.170902, 2e-6);
}

TEST(TraceEngine, PairCrossingBehindATiltedSurface) {
  // A tilted air-to-air plane 50 behind the lens changes no ray: the marginal pair crosses
  // on the axis 95.495765 - 50 beyond its vertex, found by the tilted-surface formula.
  auto rows = PlanoConvex();
  SurfaceRow plane = Row(3, SurfaceType::Flat, 0, 40, 50, 1.0);
  plane.tiltDeg = 10;
  rows.push_back(plane);
  rows.push_back(Row(4, SurfaceType::Flat, 0, 40, 20, 1.0));
  Traced run;
  run.go(rows, InfiniteAxial(), Plain(RayCode::Paraxial, RayCode::StopImaging));
  const auto& r = run.r();
  EXPECT_NEAR(r.rayLocalZ[RayCode::Marginal][3], 95.495765 - 50, 5e-7);
  EXPECT_NEAR(r.rayLocalY[RayCode::Marginal][3], 0, 1e-9);
  EXPECT_NEAR(r.rayResult(RayCode::Marginal, 0), 95.495765 - 70, 5e-7);
  EXPECT_NEAR(r.marginalSpherical[0], -1.170902, 2e-6);
}

TEST(TraceEngine, TotalInternalReflectionOfAParabasalRayEndsTheTrace) {
  std::vector<SurfaceRow> rows = {Row(1, SurfaceType::Flat, 0, 30, 0, 1.5),
                                  Row(2, SurfaceType::Flat, 0, 30, 10, 1.0)};
  rows[1].tiltDeg = 60;  // incidence 60 degrees inside glass of index 1.5
  Traced run;
  run.go(rows, InfiniteAxial(), Plain(RayCode::Paraxial, RayCode::StopImaging));
  ASSERT_EQ(run.sink.messages.size(), 1u);
  EXPECT_EQ(run.sink.messages[0].text,
            "One or more rays cannot pass through the Rx due to TIR at Surface 2.");
  EXPECT_EQ(run.sink.messages[0].title, "");
  EXPECT_EQ(run.r().traceStatus, 0);
  EXPECT_EQ(run.r().finalU[RayCode::Marginal], 0);  // later codes untraced
}

TEST(TraceEngine, TotalInternalReflectionOfTheMarginalRayReducesItsHeight) {
  // Inside glass the ray at height h meets R -12 at sin I = h / 12: TIR above h = 8.
  std::vector<SurfaceRow> rows = {Row(1, SurfaceType::Flat, 0, 30, 0, 1.5),
                                  Row(2, SurfaceType::Sphere, -12, 30, 5, 1.0)};
  Traced run;
  run.go(rows, InfiniteAxial(), Plain(RayCode::Paraxial, RayCode::StopImaging));
  const auto& r = run.r();
  ASSERT_EQ(run.sink.messages.size(), 2u);
  EXPECT_EQ(run.sink.messages[0].text,
            "One or more rays cannot pass through the Rx due to TIR at Surface 2.");
  EXPECT_EQ(run.sink.messages[1].text,
            "Marginal ray cannot traverse Surface # 2. Initial ray height will be reduced.");
  EXPECT_EQ(run.sink.messages[1].title, "Velmora Hint #6");
  EXPECT_EQ(r.marginalRetries, 21);  // 10 x 0.79 = 7.9 < 8 <= 10 x 0.80
  EXPECT_EQ(r.traceStatus, 0);
  EXPECT_FLOAT_EQ(r.effectiveDiameter, 15.8f);
  EXPECT_NEAR(r.pupilDia, 15.8, 1e-12);
}

TEST(TraceEngine, ClearApertureRetriesTheMarginalRayOnePercentAtATime) {
  auto rows = PlanoConvex();
  rows[1].diameter = 15;
  Traced run;
  run.go(rows, InfiniteAxial(), Plain(RayCode::Paraxial, RayCode::ChiefBlue));
  const auto& r = run.r();
  ASSERT_EQ(run.sink.messages.size(), 1u);
  EXPECT_EQ(run.sink.messages[0].text,
            "Marginal ray cannot traverse Surface # 2. Initial ray height will be reduced.");
  EXPECT_EQ(run.sink.messages[0].title, "Velmora Hint #6");
  const int k = r.marginalRetries;
  ASSERT_GT(k, 0);
  EXPECT_NEAR(r.y(RayCode::MarginalBottom, 1), -10.0 * (100 - k) / 100, 1e-12);
  EXPECT_LE(std::abs(r.y(RayCode::Marginal, 2)), 0.5001 * 15);
  // One percent more would have been blocked.
  Traced more;
  auto in = InfiniteAxial(20.0 * (101 - k) / 100);
  more.go(rows, in, Plain(RayCode::Paraxial, RayCode::StopImaging));
  EXPECT_EQ(more.r().marginalRetries, 1);
  // The retrace gave codes 0 to 2 the reduced pupil.
  EXPECT_FLOAT_EQ(r.effectiveDiameter, static_cast<float>(20.0 * (100 - k) / 100));
}

TEST(TraceEngine, RimToleranceIsOneTenThousandthOfTheDiameter) {
  struct Case { double startHeight; int retries; };
  for (Case c : {Case{5.0009, 0}, Case{5.0011, 1}}) {
    SCOPED_TRACE(c.startHeight);
    std::vector<SurfaceRow> rows = {Row(1, SurfaceType::Flat, 0, 10, 0, 1.5),
                                    Row(2, SurfaceType::Flat, 0, 30, 5, 1.0)};
    Traced run;
    run.go(rows, InfiniteAxial(2 * c.startHeight), Plain(RayCode::Paraxial, RayCode::StopImaging));
    EXPECT_EQ(run.r().marginalRetries, c.retries);
  }
}

TEST(TraceEngine, NoAxialRayAfterAHundredRetries) {
  auto rows = PlanoConvex();
  rows[1].diameter = -1;  // nothing passes
  Traced run;
  run.call.plotX = 7;
  run.go(rows, InfiniteAxial(), Plain(RayCode::Paraxial, RayCode::ChiefBlue));
  const auto& r = run.r();
  ASSERT_EQ(run.sink.messages.size(), 2u);
  EXPECT_EQ(run.sink.messages[1].text,
            "No axial rays can pass through this Rx. Trace operation suspended.");
  EXPECT_EQ(r.traceStatus, -3);
  EXPECT_EQ(r.end, TraceEnd::NoAxialRay);
  EXPECT_EQ(r.marginalRetries, 100);
  EXPECT_TRUE(r.plotXWritten);
  EXPECT_EQ(run.call.plotX, 0);
  EXPECT_EQ(run.sink.passes, 0);
}

TEST(TraceEngine, MissedSurfaceBlocksTheRay) {
  // A small sphere that the marginal ray (height 10) misses: R 8.
  std::vector<SurfaceRow> rows = {Row(1, SurfaceType::Sphere, 8, 30, 0, 1.5),
                                  Row(2, SurfaceType::Flat, 0, 30, 2, 1.0)};
  Traced run;
  run.go(rows, InfiniteAxial(), Plain(RayCode::Paraxial, RayCode::StopImaging));
  EXPECT_GT(run.r().marginalRetries, 20);  // retried down below the sphere's radius
  EXPECT_LT(std::abs(run.r().y(RayCode::Marginal, 1)), 8);
  EXPECT_EQ(run.r().traceStatus, 0);
}

TEST(TraceEngine, MirrorDirectionAndRetracedDistance) {
  // Cassegrain-like pair: concave primary, then a flat secondary 40 back toward the object.
  std::vector<SurfaceRow> rows = {Mirror(1, SurfaceType::Sphere, -200, 60, 0),
                                  Mirror(2, SurfaceType::Flat, 0, 30, -40)};
  Traced run;
  run.go(rows, InfiniteAxial(40), Plain(RayCode::Paraxial, RayCode::StopImaging));
  const auto& r = run.r();
  EXPECT_EQ(r.direction[1], -1);
  EXPECT_EQ(r.direction[2], 1);
  // Paraxial: focus 100 before the primary, the flat 40 before it folds it to 60 behind
  // the flat, measured forward again.
  EXPECT_NEAR(r.rayResult(RayCode::Paraxial, 0), 60, 1e-9);
  EXPECT_NEAR(r.efl, 100, 1e-9);
}

}  // namespace
}  // namespace vm::test
