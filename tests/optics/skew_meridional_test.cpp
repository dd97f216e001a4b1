// The skew trace held to the meridional trace. Both read the same rows, unrounded, and a skew
// ray launched as a meridional ray (in the drawing plane: y = 0, M = 0) is the meridional ray:
// it must meet every surface at the same point and leave it in the same direction. The rows
// hold every surface type: sphere, flat, iris, ellipse and hyperbola (bare and with B, C, D),
// parabola, General on a curved base with B, C, D and on a flat base, a tilted refracting
// surface, a fold mirror and tilted curved mirrors.
//
// One pair of rows cannot be held so: a General row with R = 0 and B, C, D. The meridional
// trace meets it on its vertex plane and refracts with the aspheric normal there, while the
// skew trace meets the aspheric plate itself; the test's flat-based General row has no
// aspheric terms (the skew trace's plate is held to an independent trace in skew_trace_test).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "skew_fixtures.h"

namespace vm::test {
namespace {

using engine::TraceSkewRay;

constexpr double kPi = 3.14159265358979323846;

struct AgreementCase {
  std::string name;
  std::vector<SurfaceRow> rows;
  double angleDeg;
};

SurfaceRow WithEcc(SurfaceRow row, double ecc) {
  row.ecc = ecc;
  return row;
}

std::vector<AgreementCase> Cases() {
  return {
      {"refracting surfaces of every type",
       {Row(1, SurfaceType::Sphere, 60.123456789, 40.0004321, 0, 1.6),
        Shaped(2, SurfaceType::Ellipse, -120.0004567, 0.6, 40, 6.25, 1.0, 1e-6, -2e-10, 3e-14),
        Row(3, SurfaceType::Iris, 0, 30.0001, 4.5, 1.0),
        Shaped(4, SurfaceType::Hyperbola, 80.0007, 1.4, 40, 5, 1.5, -2e-7, 1e-10, 1e-14),
        Shaped(5, SurfaceType::Parabola, -150.0003, 1, 40, 7, 1.0),
        Shaped(6, SurfaceType::General, 200.00049, 1, 40, 4, 1.55, 3e-6, -1e-9, 1e-13),
        Shaped(7, SurfaceType::General, 0, 1, 40, 5, 1.0),
        Shaped(8, SurfaceType::Ellipse, -90.00051, 0.5, 40, 3, 1.5),
        Shaped(9, SurfaceType::Hyperbola, 300.0002, 2, 40, 4, 1.0),
        Tilted(Row(10, SurfaceType::Flat, 0, 60, 5, 1.5), 4),
        Row(11, SurfaceType::Flat, 0, 80, 3, 1.0)},
       3},
      {"a fold mirror and tilted curved mirrors",
       {Row(1, SurfaceType::Sphere, 150.0004, 50, 0, 1.5),
        Row(2, SurfaceType::Sphere, -400.0006, 50, 5, 1.0),
        Tilted(Mirror(3, SurfaceType::Flat, 0, 90, 30), 45),
        Tilted(WithEcc(Mirror(4, SurfaceType::Ellipse, 500.0003, 80, -60), 0.4), 2),
        Tilted(Mirror(5, SurfaceType::Sphere, -700.0008, 80, 50), -3),
        Row(6, SurfaceType::Flat, 0, 200, -40, 1.0)},
       1.5},
      {"aspheric mirrors",
       {Shaped(1, SurfaceType::General, -400.0001, 1, 80, 0, -1, -2e-9, 1e-13, -1e-18),
        Shaped(2, SurfaceType::Hyperbola, -150.0002, 1.8, 30, -120, -1, 4e-8, -2e-11),
        Row(3, SurfaceType::Flat, 0, 100, 140, 1.0)},
       0.3},
  };
}

// Both traces of the same rows, up to surface `last` (a meridional trace ends with the
// direction after its last surface, FinalU).
const engine::TraceResults& Meridional(engine::Tracer& tracer, const std::vector<SurfaceRow>& rows,
                                       double angleDeg) {
  RecordingSink sink;
  engine::TraceInputs in = InfiniteAxial(20);
  in.objectAngleDeg = angleDeg;
  in.obliqueTopPct = 15;
  in.obliqueBotPct = 85;
  in.chiefPct = 51;
  engine::TraceCall call = Plain(RayCode::Paraxial, RayCode::ChiefBlue);
  tracer.trace(rows, in, call, sink);
  return tracer.results();
}

// 1e-9 relative: of the larger value, and at least of the scale (a surface's diameter for a
// point, 1 for an angle), since a coordinate may be near 0.
void ExpectClose(double skew, double meridional, double scale, const char* what, int surf) {
  const double tol = 1e-9 * std::max({std::abs(skew), std::abs(meridional), scale});
  EXPECT_NEAR(skew, meridional, tol) << what << " at surface " << surf;
}

TEST(SkewAgainstMeridional, MeridionalRaysMeetEverySurfaceAtTheSamePointInTheSameDirection) {
  for (const AgreementCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const int last = static_cast<int>(c.rows.size());
    engine::Tracer full;
    const engine::TraceResults& r = Meridional(full, c.rows, c.angleDeg);
    ASSERT_EQ(r.traceStatus, 0);
    ASSERT_EQ(r.marginalRetries, 0);
    // The skew trace turns its frames as the meridional trace turned the axis.
    const SkewSystem sys = Prepared(c.rows, SkewPass::Design, r.axisTurn);
    using enum RayCode;
    for (RayCode code : {Marginal, MarginalBottom, Zonal, ZonalBottom, ObliqueTop, ObliqueBottom, Chief}) {
      SCOPED_TRACE(testing::Message() << "ray " << engine::RowOf(code).name);
      // The meridional ray's line through its point on surface 1, started 10 in front.
      const double u0 = engine::IsOblique(code) ? c.angleDeg * kDeg : 0;
      const double back = (r.x(code, 1) + 10) / std::cos(u0);
      SkewRay ray{r.y(code, 1) - back * std::sin(u0), 0, -10, std::sin(u0), 0, std::cos(u0)};
      engine::SkewPath path;
      const auto outcome = TraceSkewRay(sys, ray, &path);
      ASSERT_TRUE(outcome.reached()) << static_cast<int>(outcome.loss) << " at " << outcome.surf;
      ASSERT_EQ(path.count, last);
      for (int s = 1; s <= last; ++s) {
        const SkewRay& at = path.atSurface[static_cast<std::size_t>(s - 1)];
        const double dia = c.rows[static_cast<std::size_t>(s - 1)].diameter;
        ExpectClose(at.z, r.x(code, s), dia, "X", s);
        ExpectClose(at.x, r.y(code, s), dia, "Y", s);
        EXPECT_EQ(at.y, 0);
        EXPECT_EQ(at.m, 0);
        // The direction after surface s: the slope U' of the meridional trace that ends there.
        // Both describe the ray's line, so the angles agree up to a half turn (near 90 degrees,
        // after the fold, one may read U' and the other U' - 180 degrees).
        engine::Tracer upTo;
        const std::vector<SurfaceRow> first(c.rows.begin(), c.rows.begin() + s);
        const double u = Meridional(upTo, first, c.angleDeg).finalU[code];
        const double skewU = std::atan2(at.l, at.n);
        ExpectClose(u + std::remainder(skewU - u, kPi), u, 1, "U'", s);
      }
    }
  }
}

}  // namespace
}  // namespace vm::test
