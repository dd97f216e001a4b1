// The trace engine against independently computed lenses and mirrors.
#include <gtest/gtest.h>

#include <cmath>

#include "engine_fixtures.h"

namespace vm::test {
namespace {

using engine::ObjectDistance;
using engine::TraceEnd;
using engine::Tracer;

TEST(TraceEngine, PlanoConvexReferenceLens) {
  // Independent reference (exact ray trace by hand): EFL 100, l' 96.666667, L' 95.495765,
  // Lz' 96.084807, LA' -1.170902, LZA' -0.581859, effective diameter 20, f/5.
  Tracer t;
  RecordingSink sink;
  auto call = Plain(0, 13);
  t.trace(PlanoConvex(), InfiniteAxial(), call, sink);
  const auto& r = t.results();
  EXPECT_EQ(r.traceStatus, 0);
  EXPECT_EQ(r.end, TraceEnd::Reduced);
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_EQ(sink.passes, 1);
  EXPECT_FALSE(r.eflInfinite);
  EXPECT_NEAR(r.efl, 100.0, 1e-9);
  EXPECT_NEAR(r.rayResult(0, 0), 96.666667, 5e-7);
  EXPECT_NEAR(r.rayResult(2, 0), 95.495765, 5e-7);
  EXPECT_NEAR(r.rayResult(3, 0), 96.084807, 5e-7);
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
  auto call = Plain(0, 13);
  t.trace(PlanoConvex(), InfiniteAxial(), call, sink);
  const auto& col = t.results().columns[1];
  EXPECT_EQ(col.writtenMask & 1, 1);
  EXPECT_DOUBLE_EQ(col.value[1], 10.0);   // YmTop
  EXPECT_DOUBLE_EQ(col.value[3], -10.0);  // YmBot
  EXPECT_NEAR(col.value[0], 50 - std::sqrt(2500 - 100), 1e-12);  // XmTop: the sag at 10
}

}  // namespace
}  // namespace vm::test
