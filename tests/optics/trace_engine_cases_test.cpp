// The trace's set-up rules, sweeps, messages and the mended faults.
#include <gtest/gtest.h>

#include <cmath>

#include "engine_fixtures.h"

namespace vm::test {
namespace {

using engine::ObjectDistance;
using engine::Sweep;
using engine::TraceCall;
using engine::TraceEnd;
using engine::TraceInputs;
using engine::Tracer;
using engine::kQuarterPi;

// Bundles a Tracer with the sink it reports to and the call it was last given. One object can then
// be traced several times in a row, and the test can read back what the trace wrote into the call,
// such as pointIdx and plotX. Results and any remembered state stay in the same Tracer between go
// calls, and the sweep tests depend on that when a Parabasal call comes before a sweep point.
struct Traced {
  Tracer t;
  RecordingSink sink;
  TraceCall call;
  const engine::TraceResults& r() const { return t.results(); }
  // The call is stored first and the stored member is what the tracer receives, so after the trace
  // run.call holds whatever the tracer changed in it.
  void go(const std::vector<SurfaceRow>& rows, const TraceInputs& in, TraceCall c) {
    call = c;
    t.trace(rows, in, call, sink);
  }
};

// Reversed plano-convex lens: flat first.
std::vector<SurfaceRow> FlatFirst() {
  return {Row(1, SurfaceType::Flat, 0, 25, 0, 1.5), Row(2, SurfaceType::Sphere, -50, 25, 5, 1.0)};
}

TEST(TraceSetUp, PercentPositionsRunAcrossTheFullDiameter) {
  TraceInputs in = InfiniteAxial();
  // Percentages run linearly over the full pupil of 20, 1 at the top edge and 101 at the bottom:
  // height = 10 - (pct - 1) x 20 / 100. So 11 gives 8, 91 gives -8, and 51 gives 0 for each of the
  // three chief rays.
  in.obliqueTopPct = 11;
  in.obliqueBotPct = 91;
  in.chiefPct = 51;
  Traced run;
  run.go(FlatFirst(), in, Plain(RayCode::Paraxial, RayCode::ChiefBlue));
  EXPECT_DOUBLE_EQ(run.r().y(RayCode::ObliqueTop, 1), 8);
  EXPECT_DOUBLE_EQ(run.r().y(RayCode::ObliqueBottom, 1), -8);
  for (RayCode code : {RayCode::Chief, RayCode::ChiefRed, RayCode::ChiefBlue})
    EXPECT_DOUBLE_EQ(run.r().y(code, 1), 0) << engine::RowOf(code).name;
  EXPECT_TRUE(run.r().tracedOblique);
}

TEST(TraceSetUp, FiniteObjectStartSlopes) {
  TraceInputs in = InfiniteAxial();
  in.objectDistance = ObjectDistance::number(-100);
  Traced run;
  run.go(FlatFirst(), in, Plain(RayCode::Paraxial, RayCode::StopImaging));
  // Start height 10 and an object 100 before the first surface give the slope atan(10 / 100).
  EXPECT_NEAR(run.r().margStartU, std::atan(0.1), 1e-15);
  // A flat start surface takes the start height as the ray's distance from the vertex.
  EXPECT_NEAR(run.r().y(RayCode::Marginal, 1), 10 / std::cos(std::atan(0.1)), 1e-12);
}

TEST(TraceSetUp, ObjectDistanceZeroIsTheObjectOnTheFirstSurface) {
  TraceInputs in = InfiniteAxial();
  in.objectDistance = ObjectDistance::number(0);
  Traced run;
  run.go(PlanoConvex(), in, Plain(RayCode::Paraxial, RayCode::StopImaging));
  // A zero object distance is replaced by -0.001, which leaves the start slope a nonzero distance
  // to divide by.
  EXPECT_EQ(run.r().objDistText.value, -0.001);
  EXPECT_NE(run.r().margStartU, 0);  // a real slope, not the 0 a failed division leaves
  // The subtracted 50 - sqrt(2400) is 50 - sqrt(50² - 10²), about 0.101, the sag of a radius-50
  // sphere at height 10. So the expected slope runs from the object, 0.001 before the vertex, to
  // where the height-10 ray meets the curved first surface.
  EXPECT_NEAR(run.r().margStartU, std::atan(-10 / (-0.001 - (50 - std::sqrt(2400.0)))), 1e-12);
}

TEST(TraceSetUp, PupilScanStartsAcrossThePupil) {
  struct Case { int k; double height; };
  // Scan index k sets the start height 10 - (k - 1) x 0.2: 1 is the top rim, 51 the axis and 101
  // the bottom rim.
  for (Case c : {Case{1, 10}, Case{51, 0}, Case{101, -10}}) {
    SCOPED_TRACE(c.k);
    Traced run;
    TraceCall call = Plain(RayCode::PupilScan, RayCode::PupilScan);
    call.xParam = Sweep::HTanU;
    call.subIdx = static_cast<engine::Integer>(c.k);
    run.go(PlanoConvex(), InfiniteAxial(), call);
    // The trace copies subIdx into the call's pointIdx, which is why the test reads run.call.
    EXPECT_EQ(run.call.pointIdx, c.k);
    EXPECT_NEAR(run.r().y(RayCode::PupilScan, 1), c.height, 1e-12);
    EXPECT_EQ(run.r().end, TraceEnd::PupilScan);
    EXPECT_EQ(run.r().traceStatus, 0);
    EXPECT_EQ(run.sink.passes, 0);
    // At the rim the scan ray is the marginal ray of the reference lens (L' = 95.495765); on the
    // axis it crosses nowhere and its image distance stays 0.
    EXPECT_NEAR(run.r().rayResult(RayCode::PupilScan, c.k), c.k == 51 ? 0 : 95.495765, 5e-7);
  }
}

TEST(TraceSetUp, BlockedScanRayStoresZeroAndClearsTheStatus) {
  auto rows = PlanoConvex();
  // Surface 2's diameter of 10 leaves a clear half-height of 5, below the scan ray's start height
  // of 10.
  rows[1].diameter = 10;
  Traced run;
  TraceCall call = Plain(RayCode::PupilScan, RayCode::PupilScan);
  call.xParam = Sweep::HTanU;
  call.subIdx = 1;  // start height 10, blocked at surface 2
  run.go(rows, InfiniteAxial(), call);
  // A blocked scan ray stores a scan angle of 0 and resets traceStatus to 0 without any message.
  EXPECT_EQ(run.r().scanAngle, 0);
  EXPECT_EQ(run.r().traceStatus, 0);
  EXPECT_TRUE(run.sink.messages.empty());
}

TEST(TraceSetUp, FanZonesArePassesOfDecreasingZone) {
  struct Case { int zones; int passes; double lastZoneHeight; };
  for (Case c : {Case{4, 4, 2.5}, Case{0, 1, 10}, Case{-3, 3, 10.0 / 3}}) {
    SCOPED_TRACE(c.zones);
    TraceInputs in = InfiniteAxial();
    in.fanMode = -1;
    // Only the magnitude reaches fanZones, so the -3 case checks three zones. The number of passes
    // equals the zone count, except that 0 still gives one pass.
    in.fanZones = static_cast<engine::Integer>(c.zones < 0 ? -c.zones : c.zones);
    Traced run;
    run.go(PlanoConvex(), in, Plain(RayCode::Paraxial, RayCode::StopImaging));
    EXPECT_EQ(run.sink.passes, c.passes);
    // The last pass traces the smallest zone, 10 / zones: 4 zones end at 2.5, 3 end at 3.333, and
    // 0 stays at the full height 10.
    EXPECT_NEAR(run.r().y(RayCode::Zonal, 1), c.lastZoneHeight, 1e-6);
  }
}

TEST(TraceSetUp, MultipleUoScalesTheFieldAnglePerPass) {
  TraceInputs in = InfiniteAxial();
  in.multipleUoMode = -1;
  in.multipleUoRays = 3;
  in.objectAngleDeg = 8;
  Traced run;
  run.go(PlanoConvex(), in, Plain(RayCode::Paraxial, RayCode::ChiefBlue));
  // Three field rays make four passes, and the last one uses the full object angle.
  EXPECT_EQ(run.sink.passes, 4);
  // kQuarterPi / 45 is pi / 180, so this is 8 degrees in radians.
  EXPECT_NEAR(run.r().objAngle, 8 * kQuarterPi / 45, 1e-15);  // the last pass: full angle
}

TEST(TraceSetUp, TiltLimitIsTestedOnCodeZeroOnly) {
  auto rows = PlanoConvex();
  rows.push_back(Row(3, SurfaceType::Flat, 0, 25, 10, 1.0));
  // A tilt of 89 degrees sits on the allowed limit and passes with no message.
  rows[2].tiltDeg = 89;
  Traced ok;
  ok.go(rows, InfiniteAxial(), Plain(RayCode::Paraxial, RayCode::Parabasal));
  EXPECT_TRUE(ok.sink.messages.empty());
  rows[2].tiltDeg = 89.5;
  Traced limit;
  // At 89.5 degrees the Paraxial-to-ChiefBlue call reports the limit once and stops before the
  // sink counts any pass.
  limit.go(rows, InfiniteAxial(), Plain(RayCode::Paraxial, RayCode::ChiefBlue));
  ASSERT_EQ(limit.sink.messages.size(), 1u);
  EXPECT_EQ(limit.sink.messages[0].text, "Tilt Angle Cannot Exceed +/-89 Degrees.");
  EXPECT_EQ(limit.r().end, TraceEnd::TiltLimit);
  EXPECT_EQ(limit.sink.passes, 0);
  Traced focal;
  focal.go(rows, InfiniteAxial(), Plain(RayCode::FocalLength, RayCode::FocalLength));
  // The same 89.5 degree row traced as a FocalLength call shows no message.
  EXPECT_TRUE(focal.sink.messages.empty());
}

TEST(TraceSetUp, MissingDesignIndexOncePerPrescription) {
  auto rows = PlanoConvex();
  // A negative design index on a named medium counts as a missing index for that medium.
  rows[0].n = -2;
  rows[0].medium = "UNOBTAINIUM";
  Tracer t;
  RecordingSink sink;
  TraceCall call = Plain(RayCode::Paraxial, RayCode::ChiefBlue);
  t.trace(rows, InfiniteAxial(), call, sink);
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0].text,
            "Glass Catalog index data for 'UNOBTAINIUM' is not available or could not be "
            "calculated for the design wavelength.\r\n\r\nSelect or Enter a different design "
            "wavelength.");
  // A missing design index sets traceStatus -4 and hintShown -1 and ends the trace at
  // MissingIndex.
  EXPECT_EQ(t.results().traceStatus, -4);
  EXPECT_EQ(t.results().end, TraceEnd::MissingIndex);
  EXPECT_EQ(t.results().hintShown, -1);
  // The second trace on the same Tracer does not repeat the message. It carries on to Reduced with
  // designIndexMissing set, so the Tracer remembers that this prescription's message was already
  // shown.
  call = Plain(RayCode::Paraxial, RayCode::ChiefBlue);
  t.trace(rows, InfiniteAxial(), call, sink);
  EXPECT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(t.results().end, TraceEnd::Reduced);
  EXPECT_TRUE(t.results().designIndexMissing);
  // An empty index shows the message on every trace.
  rows[0].n = engine::kNullIndex;
  call = Plain(RayCode::Paraxial, RayCode::ChiefBlue);
  // kNullIndex on the same Tracer brings the message back and sets traceStatus -4 again.
  t.trace(rows, InfiniteAxial(), call, sink);
  EXPECT_EQ(sink.messages.size(), 2u);
  EXPECT_EQ(t.results().traceStatus, -4);
}

// A glass name of 10,000 characters made the message's first line so long that a message box
// had room for nothing of it: the name is quoted by its first 60 bytes (never cutting a
// character) and "...".
TEST(TraceSetUp, AVeryLongGlassNameIsQuotedShortInTheMissingIndexMessage) {
  auto rows = PlanoConvex();
  rows[0].n = engine::kNullIndex;
  // Each 'G' is one byte, so the cut at 60 bytes keeps exactly 60 characters before the "...".
  rows[0].medium = std::string(10000, 'G');
  Tracer t;
  RecordingSink sink;
  TraceCall call = Plain(RayCode::Paraxial, RayCode::ChiefBlue);
  t.trace(rows, InfiniteAxial(), call, sink);
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0].text, "Glass Catalog index data for '" + std::string(60, 'G') +
                                       "...' is not available or could not be calculated for the design "
                                       "wavelength.\r\n\r\nSelect or Enter a different design wavelength.");
  // Two-byte characters: 60 bytes are 30 whole ones; after a one-byte "x" the 60th byte is the
  // first half of a character, which goes with it.
  std::string greek;
  for (int k = 0; k < 40; ++k) greek += "\xce\xb1";  // alpha
  // Forty alphas are 80 bytes; byte 60 ends the 30th character, so the cut stays at 60 bytes.
  EXPECT_EQ(engine::NameInMessage(greek), greek.substr(0, 60) + "...");
  // With the leading "x" the name is 81 bytes, and byte 60 is the first half of the 30th alpha.
  // That half is dropped, leaving 59 bytes: the "x" and 29 alphas.
  EXPECT_EQ(engine::NameInMessage("x" + greek), "x" + greek.substr(0, 58) + "...");
  // A name of 60 bytes is quoted whole.
  EXPECT_EQ(engine::NameInMessage(std::string(60, 'n')), std::string(60, 'n'));
}

TEST(TraceSetUp, MissingRedIndexIsToldOncePerPassBlueSilently) {
  {
    auto rows = PlanoConvex();
    rows[0].nblue = -2;
    Traced run;
    // A missing blue index alone is recorded with no message.
    run.go(rows, InfiniteAxial(), Plain(RayCode::Paraxial, RayCode::ChiefBlue));
    EXPECT_TRUE(run.sink.messages.empty());
    // redBlueMsgShown reads -1 although nothing reached the sink.
    EXPECT_EQ(run.r().redBlueMsgShown, -1);
    EXPECT_TRUE(run.r().blueIndexMissing);
    EXPECT_FALSE(run.r().redIndexMissing);
  }
  auto rows = PlanoConvex();
  rows[0].nred = -2;
  TraceInputs in = InfiniteAxial();
  in.multipleUoMode = -1;
  in.multipleUoRays = 1;  // two passes
  Traced run;
  run.go(rows, in, Plain(RayCode::Paraxial, RayCode::ChiefBlue));
  // With a missing red index the message comes once in each of the two passes, hence two messages.
  ASSERT_EQ(run.sink.messages.size(), 2u);
  EXPECT_EQ(run.sink.messages[0].text,
            "Index data are missing for one or more media in 'Red' or 'Blue' light.");
  EXPECT_TRUE(run.r().redIndexMissing);
  EXPECT_FALSE(run.r().blueIndexMissing);
}

TEST(TraceSetUp, ShorterPrescriptionLeavesNoOldSurfaces) {
  Tracer t;
  RecordingSink sink;
  auto rows = PlanoConvex();
  rows.push_back(Row(3, SurfaceType::Flat, 0, 25, 5, 1.5));
  rows.push_back(Row(4, SurfaceType::Flat, 0, 25, 5, 1.0));
  TraceCall call = Plain(RayCode::Paraxial, RayCode::ChiefBlue);
  t.trace(rows, InfiniteAxial(), call, sink);
  // The four-row trace leaves a marginal height at surface 4 for the shorter trace to clear.
  ASSERT_NE(t.results().y(RayCode::Marginal, 4), 0);
  call = Plain(RayCode::Paraxial, RayCode::ChiefBlue);
  t.trace(PlanoConvex(), InfiniteAxial(), call, sink);
  // Tracing two rows afterwards on the same Tracer zeroes what surfaces 3 and 4 held and leaves
  // designIndexMissing false.
  EXPECT_EQ(t.results().y(RayCode::Marginal, 4), 0);
  EXPECT_EQ(t.results().x(RayCode::Marginal, 3), 0);
  EXPECT_FALSE(t.results().designIndexMissing);
}

TEST(TraceSetUp, NewRowEndsTheTraceSilently) {
  auto rows = PlanoConvex();
  rows[1].type = SurfaceType::New;
  Traced run;
  run.go(rows, InfiniteAxial(), Plain(RayCode::Paraxial, RayCode::ChiefBlue));
  // A row of type New ends the trace at TraceEnd::NewRow before any pass and without a message.
  EXPECT_EQ(run.r().end, TraceEnd::NewRow);
  EXPECT_EQ(run.sink.passes, 0);
  EXPECT_TRUE(run.sink.messages.empty());
  // An unreadable row ends it the same way.
  rows[1].type = SurfaceType::Flat;
  rows[1].readFailed = true;
  Traced bad;
  bad.go(rows, InfiniteAxial(), Plain(RayCode::Paraxial, RayCode::ChiefBlue));
  EXPECT_EQ(bad.r().end, TraceEnd::NewRow);
}

TEST(TraceSetUp, MissingRecordKeepsThePreviousPupil) {
  Tracer t;
  RecordingSink sink;
  TraceCall call = Plain(RayCode::Paraxial, RayCode::StopImaging);
  // The first trace, with a pupil of 20, gives the Tracer a pupil to keep.
  t.trace(PlanoConvex(), InfiniteAxial(20), call, sink);
  TraceInputs in = InfiniteAxial(4);
  // With no record found, the second trace does not take its own pupil of 4. The marginal start
  // height stays 10, half the earlier 20, rather than 2.
  in.rxFound = false;
  call = Plain(RayCode::Paraxial, RayCode::StopImaging);
  t.trace(PlanoConvex(), in, call, sink);
  EXPECT_DOUBLE_EQ(t.results().y(RayCode::Marginal, 1), 10);
  EXPECT_FLOAT_EQ(t.results().designNm, 587.6f);
}

TEST(TraceReduction, DrawingDriverTracesGiveTheFocalLengthOnly) {
  Tracer t;
  RecordingSink sink;
  // A Paraxial call ending at Parabasal gives only the focal result: the end is FocalOnly, no
  // label is set and eflInfinite reads true.
  TraceCall call = Plain(RayCode::Paraxial, RayCode::Parabasal);
  t.trace(PlanoConvex(), InfiniteAxial(), call, sink);
  EXPECT_TRUE(t.results().eflInfinite);
  EXPECT_EQ(t.results().end, TraceEnd::FocalOnly);
  EXPECT_FALSE(t.results().labelSet);
  // The FocalLength call that follows gives the finite focal length 100, and neither call has the
  // sink count a pass.
  call = Plain(RayCode::FocalLength, RayCode::FocalLength);
  t.trace(PlanoConvex(), InfiniteAxial(), call, sink);
  EXPECT_FALSE(t.results().eflInfinite);
  EXPECT_NEAR(t.results().efl, 100, 1e-9);
  EXPECT_EQ(sink.passes, 0);
}

TEST(TraceReduction, TolerancesInMillimetresAndInches) {
  Traced mm;
  mm.go(PlanoConvex(), InfiniteAxial(), Plain(RayCode::Paraxial, RayCode::ChiefBlue));
  // V is the MarginalBottom ray's final angle less the turn of the image axis. The marginal
  // tolerance is 4 x lambda / sin²V, with lambda 587.6 nm written in millimetres as 587.6e-6.
  const double sinV = std::sin(mm.r().finalU[RayCode::MarginalBottom] - mm.r().imageAxisTurn);
  EXPECT_NEAR(mm.r().marginalTolerance, 587.6e-6 * 4 / (sinV * sinV), 1e-6);
  // Here sin V is about 0.1014, so 4 x 587.6e-6 / 0.01027 gives about 0.2288.
  EXPECT_NEAR(mm.r().marginalTolerance, 0.2288, 5e-5);
  // The zonal tolerance is 1.5 times the marginal one.
  EXPECT_FLOAT_EQ(mm.r().zonalTolerance, 1.5f * mm.r().marginalTolerance);
  TraceInputs in = InfiniteAxial();
  in.unitsInch = true;
  Traced inch;
  inch.go(PlanoConvex(), in, Plain(RayCode::Paraxial, RayCode::ChiefBlue));
  // Inch units divide each tolerance by 25.4.
  EXPECT_NEAR(inch.r().marginalTolerance, mm.r().marginalTolerance / 25.4, 1e-7);
  EXPECT_NEAR(inch.r().comaTolerance, mm.r().comaTolerance / 25.4, 1e-8);
  EXPECT_NEAR(inch.r().colorTolerance, mm.r().colorTolerance / 25.4, 1e-7);
}

TEST(TraceReduction, TiltedRefractorUsesTheParabasalRay) {
  TraceInputs in = InfiniteAxial();
  in.tiltedRefractor = -1;
  Traced run;
  run.go(PlanoConvex(), in, Plain(RayCode::Paraxial, RayCode::StopImaging));
  // The tilted-refractor setting labels the result with the parabasal ray.
  EXPECT_TRUE(run.r().parabasalLabel);
  EXPECT_TRUE(run.r().labelSet);
  // 96.666667 is 100 - 5 / 1.5, the back focal distance f - t / n of the f 100 lens.
  EXPECT_NEAR(run.r().paraxImageZ, 96.666667, 5e-7);
  // A tolerance of 0 requires the Paraxial result to equal the Parabasal one exactly.
  EXPECT_NEAR(run.r().rayResult(RayCode::Paraxial, 0), run.r().rayResult(RayCode::Parabasal, 0), 0);
  EXPECT_NEAR(run.r().efl, 100, 1e-4);
}

TEST(TraceReduction, FieldAngleGivesTheIdealImageHeight) {
  TraceInputs in = InfiniteAxial();
  in.objectAngleDeg = 10;
  in.chiefPct = 51;
  in.obliqueTopPct = 1;
  in.obliqueBotPct = 101;
  Traced run;
  run.go(PlanoConvex(), in, Plain(RayCode::Paraxial, RayCode::ChiefBlue));
  // The ideal image height is f tan(field angle): 100 x tan 10 degrees, about 17.63.
  EXPECT_NEAR(run.r().idealImageHeight, std::tan(10 * kQuarterPi / 45) * 100, 1e-4);
  EXPECT_NE(run.r().distortionPct[0], 0);
  // A field angle also produces a distortion and a tangential focus.
  EXPECT_NE(run.r().tangentialFocusZ, 0);
}

// The mended faults.

TEST(TraceMended, ExitPupilIsTheParaxialImageOfTheStop) {
  // Cooke triplet with the Iris directly before its third lens surface (XDist 0).
  const double n1 = 1.6204, n2 = 1.6200;
  std::vector<SurfaceRow> rows = {
      Row(1, SurfaceType::Sphere, 22.01359, 20, 0, n1),
      Row(2, SurfaceType::Sphere, -435.76044, 20, 3.25896, 1.0),
      Row(3, SurfaceType::Iris, 0, 10, 6.00755, 1.0),
      Row(4, SurfaceType::Sphere, -22.21328, 16, 0, n2),
      Row(5, SurfaceType::Sphere, 20.29192, 16, 0.99997, 1.0),
      Row(6, SurfaceType::Sphere, 79.68360, 20, 6.75041, n1),
      Row(7, SurfaceType::Sphere, -18.39533, 20, 2.95208, 1.0)};
  Traced run;
  run.go(rows, InfiniteAxial(10), Plain(RayCode::Paraxial, RayCode::StopImaging));
  // Independent: image the stop (at the vertex of surface 4, so its image there is itself)
  // surface by surface with n'/l' = n/l + (n' - n)/R.
  struct S { double r, nBefore, nAfter, gapAfter; };
  const S after[] = {{20.29192, n2, 1.0, 6.75041}, {79.68360, 1.0, n1, 2.95208},
                     {-18.39533, n1, 1.0, 0}};
  double l = -0.99997;  // the stop seen from surface 5
  for (const S& s : after) {
    const double lp = s.nAfter / (s.nBefore / l + (s.nAfter - s.nBefore) / s.r);
    // Each image distance becomes the next surface's object distance once the gap is subtracted.
    // The last gap is 0, so l ends up measured from surface 7.
    l = lp - s.gapAfter;
  }
  EXPECT_NEAR(run.r().exitPupilZ, l, 1e-9);
  // The exit pupil lies more than 5 before the last surface.
  EXPECT_LT(run.r().exitPupilZ, -5);
}

TEST(TraceMended, FocalLengthThroughAnIntermediateImage) {
  // Two plano-convex f 100 lenses whose principal planes are 131.333 apart:
  // f = 100 x 100 / (200 - 131.333) = 145.631, positive, with a real image between them.
  auto rows = PlanoConvex();
  rows.push_back(Row(3, SurfaceType::Sphere, 50, 25, 128, 1.5));
  rows.push_back(Row(4, SurfaceType::Flat, 0, 25, 5, 1.0));
  Tracer t;
  RecordingSink sink;
  TraceCall call = Plain(RayCode::FocalLength, RayCode::FocalLength);
  t.trace(rows, InfiniteAxial(), call, sink);
  // The focal length from a FocalLength call is kept to compare with the full trace below.
  const double drawn = t.results().efl;
  call = Plain(RayCode::Paraxial, RayCode::ChiefBlue);
  t.trace(rows, InfiniteAxial(), call, sink);
  // A negative marginal height at surface 3 shows the real intermediate image between the lenses.
  EXPECT_LT(t.results().y(RayCode::Marginal, 3), 0);  // the marginal ray crossed the axis
  // This is f1 f2 / (f1 + f2 - d) with f1 = f2 = 100 and d = 128 + 10 / 3 = 131.333.
  EXPECT_NEAR(t.results().efl, 10000 / (200 - (128 + 10 / 3.0)), 1e-9);
  EXPECT_NEAR(t.results().efl, 145.631, 5e-4);
  // Both kinds of call must give the same focal length exactly.
  EXPECT_DOUBLE_EQ(t.results().efl, drawn);
}

// Sweeps.

TraceCall SweepPoint(Sweep code, int k, float frac, float lo, float hi) {
  // Builds a Paraxial-to-StopImaging call for point k of a sweep of the given parameter. frac 0
  // makes [lo, hi] an absolute range; a nonzero frac makes the range relative, as the cases below
  // show.
  TraceCall c = Plain(RayCode::Paraxial, RayCode::StopImaging);
  c.xParam = code;
  c.pointIdx = static_cast<engine::Integer>(k);
  c.xRangeFrac = frac;
  c.xMin = lo;
  c.xMax = hi;
  return c;
}

TEST(TraceSweep, AbsoluteAndRelativeRanges) {
  struct Case { float frac; int k; float expected; };
  // With frac 0 the range runs 30 to 40 over points 1 to 101, as 30 + (k - 1) x 10 / 100, so point
  // 51 is 35. With frac 0.1 it runs over xCurrent 50 plus or minus 10%, from 45 to 55.
  const Case cases[] = {{0, 1, 30}, {0, 51, 35}, {0, 101, 40},
                        {0.1f, 1, 45}, {0.1f, 51, 50}, {0.1f, 101, 55}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frac " << c.frac << " k " << c.k);
    TraceInputs in = InfiniteAxial();
    in.xCurrent = 50;
    Traced run;
    run.go(PlanoConvex(), in, Plain(RayCode::Paraxial, RayCode::Parabasal));  // a sweep point uses the pupil saved by it
    run.go(PlanoConvex(), in, SweepPoint(Sweep::R, c.k, c.frac, 30, 40));
    EXPECT_TRUE(run.r().plotXWritten);
    EXPECT_FLOAT_EQ(run.call.plotX, c.expected);
    // The swept radius reaches the trace: f = R / 0.5.
    EXPECT_NEAR(run.r().efl, c.expected / 0.5, 1e-4);
    EXPECT_TRUE(run.sink.messages.empty());
  }
}

TEST(TraceSweep, SweptZoneReachesTheZonalStartHeights) {
  for (int k : {1, 34, 101}) {
    SCOPED_TRACE(k);
    Traced run;
    run.go(PlanoConvex(), InfiniteAxial(), Plain(RayCode::Paraxial, RayCode::Parabasal));
    run.go(PlanoConvex(), InfiniteAxial(), SweepPoint(Sweep::Z, k, 0, 0.1f, 1.0f));
    // Point k of 101 runs linearly from 0.1 to 1.0. k = 34 gives 0.1 + 33 x 0.009 = 0.397, a zonal
    // start height of 3.97.
    const float zone = 0.1f + static_cast<float>(k - 1) * (1.0f - 0.1f) / 100.0f;
    EXPECT_NEAR(run.r().y(RayCode::Zonal, 1), zone * 10.0, 1e-6);
    // RedBottom starts at the same zone below the axis.
    EXPECT_NEAR(run.r().y(RayCode::RedBottom, 1), -zone * 10.0, 1e-6);
  }
}

TEST(TraceSweep, ElementCurvatureHoldKeepsThePower) {
  struct Case { float swept; double heldR2; };
  // The held 0.01 matches c1 - c2 of the two curvatures. Swept R1 50 pairs with R2 100 (0.02 -
  // 0.01); R1 100 pairs with R2 999999, so 0.01 - 1/999999 is nearly 0.01 and the second surface
  // nearly flat.
  for (Case c : {Case{50, 100}, Case{100, 999999}}) {
    SCOPED_TRACE(c.swept);
    std::vector<SurfaceRow> lens = {Row(1, SurfaceType::Sphere, 80, 25, 0, 1.5),
                                    Row(2, SurfaceType::Sphere, -80, 25, 4, 1.0)};
    TraceInputs in = InfiniteAxial();
    in.plotSurf = 1;
    in.holdElementCurvature = -1;
    in.heldCurvature = 0.01f;
    Traced swept;
    swept.go(lens, in, Plain(RayCode::Paraxial, RayCode::Parabasal));
    swept.go(lens, in, SweepPoint(Sweep::R, 1, 0, c.swept, c.swept));
    lens[0].radius = c.swept;
    lens[1].radius = c.heldR2;
    Traced plain;
    plain.go(lens, InfiniteAxial(), Plain(RayCode::Paraxial, RayCode::StopImaging));
    EXPECT_NEAR(swept.r().rayResult(RayCode::Paraxial, 1), plain.r().rayResult(RayCode::Paraxial, 0), 1e-9);
  }
}

TEST(TraceSweep, ParabolaIsAConicOfItsOwnEccentricityAtSweepPoints) {
  SurfaceRow m = Mirror(1, SurfaceType::Parabola, -200, 60, 0);
  m.ecc = 0;
  Traced run;
  run.go({m}, InfiniteAxial(50), Plain(RayCode::Paraxial, RayCode::StopImaging));
  // On a plain trace the parabola is traced with eccentricity 1 despite its stored 0, so its
  // marginal spherical aberration is near 0.
  EXPECT_LT(std::abs(run.r().marginalSpherical[0]), 1e-7);  // e = 1 on a plain trace
  TraceInputs in = InfiniteAxial(50);
  in.sweepSurf = 5;  // no such row: the point changes nothing but the eccentricity rule
  // At a sweep point the stored eccentricity 0 is used instead, which makes the mirror a sphere.
  run.go({m}, in, SweepPoint(Sweep::R, 1, 0, 1, 1));
  // e = 0 at the sweep point: the sphere's marginal focus, 100 - 100 / cos(theta) from R 200.
  const double cosT = std::sqrt(1 - 25.0 * 25.0 / 4e4);
  // Height 25 on radius 200 gives cos theta = sqrt(1 - 25² / 200²), about 0.99219. The focus then
  // falls 200 - 200 / 1.98438, about 99.21, from the vertex, compared with 100 paraxially.
  EXPECT_NEAR(run.r().rayResult(RayCode::Marginal, 1), -(200 - 200 / (2 * cosT)), 1e-9);
}

TEST(TraceSweep, SweptObjectDistanceReachesTheStartRays) {
  TraceInputs in = InfiniteAxial();
  in.objectDistance = ObjectDistance::number(-1000);
  in.sweepSurf = 2;  // the current surface is not the first one
  Traced run;
  run.go(PlanoConvex(), in, Plain(RayCode::Paraxial, RayCode::Parabasal));
  for (float o : {-200.0f, -400.0f}) {
    SCOPED_TRACE(o);
    run.go(PlanoConvex(), in, SweepPoint(Sweep::O, 1, 0, o, o));
    // Paraxial: 1/l' = 1/100 + 1/l from the lens's first principal plane (its curved vertex),
    // l' then measured from the flat side, 3.3333 nearer.
    const double l = 1 / (0.01 + 1 / static_cast<double>(o)) - 5 / 1.5;
    // For o = -200: 1 / (0.01 - 0.005) = 200, less 3.333, gives 196.667. For -400: 133.333 - 3.333
    // = 130.
    EXPECT_NEAR(run.r().rayResult(RayCode::Paraxial, 1), l, 1e-6);
  }
}

TEST(TraceSweep, CouplingHoldsActOnTheFollowingRows) {
  // Each sweep point is compared with a plain trace of the prescription the hold describes.
  const std::vector<SurfaceRow> base = {Row(1, SurfaceType::Sphere, 80, 30, 0, 1.5),
                                        Row(2, SurfaceType::Sphere, -80, 30, 4, 1.0),
                                        Row(3, SurfaceType::Sphere, 120, 30, 10, 1.6),
                                        Row(4, SurfaceType::Flat, 0, 30, 3, 1.0)};
  struct Case {
    const char* name;
    Sweep code;
    int sweepSurf, plotSurf;
    float value;
    int hold;  // 0 equal radii, 1 opposite distance, 2 equal surfaces
    void (*expected)(std::vector<SurfaceRow>&, float);
  };
  const Case cases[] = {
      {"equal radii", Sweep::R, 1, 1, 60, 0,
       [](std::vector<SurfaceRow>& r, float v) { r[0].radius = v; r[1].radius = v; }},
      {"opposite distance", Sweep::T, 2, 1, 6, 1,
       [](std::vector<SurfaceRow>& r, float v) { r[1].xdist = v; r[2].xdist = -v; }},
      {"equal surfaces", Sweep::R, 1, 1, 70, 2,
       [](std::vector<SurfaceRow>& r, float v) { r[0].radius = v; r[2].radius = v; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TraceInputs in = InfiniteAxial();
    in.sweepSurf = c.sweepSurf;
    in.plotSurf = static_cast<engine::Integer>(c.plotSurf);
    (c.hold == 0 ? in.holdEqualRadii : c.hold == 1 ? in.holdOppositeDist : in.holdEqualSurfaces) =
        -1;
    Traced swept;
    swept.go(base, in, Plain(RayCode::Paraxial, RayCode::Parabasal));
    swept.go(base, in, SweepPoint(c.code, 1, 0, c.value, c.value));
    auto rows = base;
    // expected rewrites a copy of the base rows into the prescription the hold describes, and that
    // copy is traced plainly as the reference.
    c.expected(rows, c.value);
    Traced plain;
    plain.go(rows, InfiniteAxial(), Plain(RayCode::Paraxial, RayCode::StopImaging));
    EXPECT_NEAR(swept.r().rayResult(RayCode::Paraxial, 1), plain.r().rayResult(RayCode::Paraxial, 0), 1e-9);
    EXPECT_NEAR(swept.r().efl, plain.r().efl, 1e-9);
  }
}

TEST(TraceSweep, SweepPointsShowNoMessagesAndKeepTheSavedPupil) {
  auto rows = PlanoConvex();
  // Surface 2's diameter of 15 limits the pupil, so the trace saves a pupil below 20.
  rows[1].diameter = 15;
  Tracer t;
  RecordingSink sink;
  TraceCall call = Plain(RayCode::Paraxial, RayCode::StopImaging);
  t.trace(rows, InfiniteAxial(), call, sink);
  const double saved = t.results().savedPupilDia;
  ASSERT_LT(saved, 20);
  sink.messages.clear();
  call = SweepPoint(Sweep::T, 1, 0, 5, 5);
  t.trace(rows, InfiniteAxial(), call, sink);
  EXPECT_TRUE(sink.messages.empty());
  // The sweep point starts its marginal ray at half the saved pupil diameter, not from the inputs'
  // own pupil.
  EXPECT_DOUBLE_EQ(t.results().y(RayCode::Marginal, 1), saved / 2);
  // The point's own reduced pupil is not kept: the next pupil scan starts from the saved one.
  EXPECT_EQ(t.results().savedPupilDia, saved);
  // pupilDia also reads the saved value after the sweep point.
  EXPECT_EQ(t.results().pupilDia, saved);
}

}  // namespace
}  // namespace vm::test
