// The short way for plain plane and sphere rows against the general way: every result of a
// trace, to the bit, with the short way taken and with every row sent the general way.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <string>

#include "engine_fixtures.h"

namespace vm::test {
namespace {

using engine::ObjectDistance;
using engine::TraceCall;
using engine::TraceInputs;
using engine::Tracer;
using engine::TraceResults;

bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// A Cooke triplet, f about 50; the Iris between lens 2 and 3.
std::vector<SurfaceRow> Triplet() {
  return {Row(1, SurfaceType::Sphere, 22.01359, 20, 0, 1.6204),
          Row(2, SurfaceType::Sphere, -435.76044, 20, 3.25896, 1.0),
          Row(3, SurfaceType::Sphere, -22.21328, 16, 6.00755, 1.6200),
          Row(4, SurfaceType::Sphere, 20.29192, 16, 0.99997, 1.0),
          Row(5, SurfaceType::Iris, 0, 10, 4.75041, 1.0),
          Row(6, SurfaceType::Sphere, 79.68360, 20, 2.0, 1.6204),
          Row(7, SurfaceType::Sphere, -18.39533, 20, 2.95208, 1.0)};
}

// The triplet with dispersion (red and blue indices of their own).
std::vector<SurfaceRow> DispersiveTriplet() {
  auto rows = Triplet();
  for (SurfaceRow& r : rows)
    if (r.n != 1.0) {
      r.nred = r.n - 0.0052;
      r.nblue = r.n + 0.0113;
    }
  return rows;
}

// A lens, a plate tilted by 8 degrees (the gap after it is measured along the refracted axis)
// and a second lens.
std::vector<SurfaceRow> TiltedPlate() {
  std::vector<SurfaceRow> rows = {Row(1, SurfaceType::Sphere, 60, 30, 0, 1.5168),
                                  Row(2, SurfaceType::Sphere, -60, 30, 4, 1.0),
                                  Row(3, SurfaceType::Flat, 0, 30, 10, 1.5168),
                                  Row(4, SurfaceType::Flat, 0, 30, 3, 1.0),
                                  Row(5, SurfaceType::Sphere, 80, 30, 10, 1.6),
                                  Row(6, SurfaceType::Sphere, -200, 30, 3, 1.0)};
  rows[2].tiltDeg = 8;
  rows[3].tiltDeg = 8;
  return rows;
}

// A Newtonian telescope: a parabolic primary (the general way) folded by a flat at 45 degrees.
std::vector<SurfaceRow> Newtonian() {
  std::vector<SurfaceRow> rows = {Mirror(1, SurfaceType::Parabola, -1200, 150, 0),
                                  Mirror(2, SurfaceType::Flat, 0, 40, -520),
                                  Row(3, SurfaceType::Flat, 0, 30, 60, 1.0)};
  rows[1].tiltDeg = 45;
  return rows;
}

// A singlet behind a narrow stop that clips the marginal ray (the marginal retries run).
std::vector<SurfaceRow> Vignetted() {
  return {Row(1, SurfaceType::Sphere, 50, 25, 0, 1.5), Row(2, SurfaceType::Flat, 0, 25, 5, 1.0),
          Row(3, SurfaceType::Iris, 0, 6, 3, 1.0), Row(4, SurfaceType::Sphere, 40, 25, 2, 1.6),
          Row(5, SurfaceType::Sphere, -40, 25, 4, 1.0)};
}

// A spherical concave mirror with a flat behind it in the returning light.
std::vector<SurfaceRow> SphericalMirror() {
  return {Mirror(1, SurfaceType::Sphere, -1000, 100, 0), Row(2, SurfaceType::Flat, 0, 100, -400, 1.0)};
}

TraceInputs Field(double dia1, double angleDeg) {
  TraceInputs in = InfiniteAxial(dia1);
  in.objectAngleDeg = angleDeg;
  in.obliqueTopPct = 20;
  in.obliqueBotPct = 80;
  in.chiefPct = 51;
  return in;
}

TraceInputs Finite(double dia1, double distance, double height) {
  TraceInputs in = Field(dia1, 0);
  in.objectDistance = ObjectDistance::number(distance);
  in.objectHeight = height;
  return in;
}

TraceInputs Fan(double dia1, double angleDeg) {
  TraceInputs in = Field(dia1, angleDeg);
  in.fanMode = -1;
  in.fanZones = 3;
  return in;
}

struct Case {
  const char* name;
  std::vector<SurfaceRow> (*rows)();
  TraceInputs in;
  RayCode first, last;
};

// Every result a trace leaves for its callers, compared to the bit; the first difference is
// named.
std::string FirstDifference(const TraceResults& a, const TraceResults& b, int lastSurf) {
  auto differs = [](double x, double y) { return !SameBits(x, y); };
  for (const engine::RayCodeRow& ray : engine::kRayCodes) {
    const RayCode code = ray.code;
    const std::string c = " ray " + std::string(ray.name);
    for (int s = 0; s <= lastSurf; ++s) {
      const std::string at = c + " surf " + std::to_string(s);
      if (differs(a.x(code, s), b.x(code, s))) return "RayX" + at;
      if (differs(a.y(code, s), b.y(code, s))) return "RayY" + at;
      if (a.rayLocalZ.holds(code)) {
        const size_t k = static_cast<size_t>(s);
        if (differs(a.rayLocalZ[code][k], b.rayLocalZ[code][k])) return "RayLocalZ" + at;
        if (differs(a.rayLocalY[code][k], b.rayLocalY[code][k])) return "RayLocalY" + at;
      }
    }
    for (int p = 0; p <= engine::kMaxPoint; ++p)
      if (differs(a.rayResult(code, p), b.rayResult(code, p))) return "RayResults" + c;
    if (differs(a.finalU[code], b.finalU[code])) return "FinalU" + c;
    if (differs(a.endU[code], b.endU[code])) return "EndU" + c;
    if (differs(a.traceRayWork[code], b.traceRayWork[code])) return "TraceRayWork" + c;
  }
  for (int s = 0; s <= lastSurf; ++s) {
    const size_t k = static_cast<size_t>(s);
    const std::string at = " surf " + std::to_string(s);
    if (a.direction[k] != b.direction[k]) return "Direction" + at;
    if (differs(a.axisTurn[k], b.axisTurn[k])) return "AxisTurn" + at;
    if (differs(a.axisAngle[k], b.axisAngle[k])) return "AxisAngle" + at;
    if (a.columns[k].writtenMask != b.columns[k].writtenMask) return "column families" + at;
    for (const engine::RayColumnRow& column : engine::kRayColumns)
      if (differs(a.columns[k].value[column.column], b.columns[k].value[column.column]))
        return "ray column " + std::string(column.name) + at;
  }
  for (const engine::RayCodeRow& ray : engine::kRayCodes)
    if (differs(a.endLocalZ[ray.code], b.endLocalZ[ray.code]) || differs(a.endLocalY[ray.code], b.endLocalY[ray.code]))
      return "EndLocalZ/Y";
  auto scalars = [](const TraceResults& t) {
    return std::array<double, 29>{
        t.efl, t.paraxImageZ, t.pupilDia, t.lastAxisTurn, t.imageAxisTurn, t.exitPupilZ,
        t.sineRatio, t.tangentialFocusZ, t.tangentialHeight, t.pupilScanL,
        t.marginalSpherical[0], t.zonalSpherical[0], t.sineOffense[0], t.longitudinalColor[0],
        t.tangentialComa[0], t.distortionPct[0], t.fieldCurvature[0], t.chiefImageHeight[0],
        t.marginalTolerance, t.zonalTolerance, t.colorTolerance, t.comaTolerance,
        t.secondarySpectrum, t.lateralColor, t.effectiveDiameter, t.fNumber, t.refrAngle,
        t.margStartU, t.zoneStartU};
  };
  const auto scalarsA = scalars(a), scalarsB = scalars(b);
  for (size_t k = 0; k < scalarsA.size(); ++k)
    if (differs(scalarsA[k], scalarsB[k])) return "scalar result #" + std::to_string(k);
  if (a.traceStatus != b.traceStatus) return "TraceStatus";
  if (a.end != b.end) return "how the trace ended";
  if (a.lastSurf != b.lastSurf) return "LastSurf";
  if (a.marginalRetries != b.marginalRetries) return "marginal retries";
  if (a.curRay != b.curRay) return "CurRay";
  return {};
}

TEST(TraceShortWay, GivesTheGeneralWaysResultsToTheBit) {
  // A full trace: from the paraxial ray to the last chief ray.
  constexpr RayCode kFirst = RayCode::Paraxial, kLast = RayCode::ChiefBlue;
  const Case cases[] = {
      {"triplet on the axis, every ray", Triplet, Field(10, 0), kFirst, kLast},
      {"triplet at 20 degrees, every ray", Triplet, Field(10, 20), kFirst, kLast},
      {"dispersive triplet at 14 degrees", DispersiveTriplet, Field(10, 14), kFirst, kLast},
      {"triplet, finite object off the axis", Triplet, Finite(10, -300, 40), kFirst, kLast},
      {"triplet, fan of three zones", DispersiveTriplet, Fan(10, 10), kFirst, kLast},
      {"triplet, the oblique rays alone", DispersiveTriplet, Field(10, 18), RayCode::ObliqueTop, kLast},
      {"tilted plate between two lenses", TiltedPlate, Field(12, 3), kFirst, kLast},
      {"Newtonian folded at 45 degrees", Newtonian, Field(150, 0.4), kFirst, kLast},
      {"marginal ray clipped by a narrow stop", Vignetted, Field(20, 5), kFirst, kLast},
      {"spherical mirror", SphericalMirror, Field(100, 0.5), kFirst, kLast},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto rows = c.rows();
    Tracer shortWay, generalWay;
    generalWay.setShortWay(false);
    RecordingSink sinkShort, sinkGeneral;
    // Twice each: the second call starts from what the first left (the kept values).
    for (int round = 0; round < 2; ++round) {
      TraceCall a = Plain(c.first, c.last), b = Plain(c.first, c.last);
      shortWay.trace(rows, c.in, a, sinkShort);
      generalWay.trace(rows, c.in, b, sinkGeneral);
      EXPECT_EQ(FirstDifference(shortWay.results(), generalWay.results(),
                                static_cast<int>(rows.size())),
                "")
          << "round " << round;
    }
    ASSERT_EQ(sinkShort.messages.size(), sinkGeneral.messages.size());
    for (size_t k = 0; k < sinkShort.messages.size(); ++k)
      EXPECT_EQ(sinkShort.messages[k].text, sinkGeneral.messages[k].text);
    EXPECT_EQ(sinkShort.passes, sinkGeneral.passes);
    // The case traces something: a marginal (or the top oblique) ray reaches the last surface.
    EXPECT_NE(shortWay.results().y(c.first == RayCode::ObliqueTop ? RayCode::ObliqueTop : RayCode::Marginal,
                                   rows.back().surf),
              0);
  }
}

}  // namespace
}  // namespace vm::test
