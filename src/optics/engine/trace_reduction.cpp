// The reduction after the ray-code loop: focal length, image distances, longitudinal
// aberrations with their diffraction tolerances, the offense against the sine condition,
// tangential focus and coma of the oblique rays, image heights and distortion, field
// curvature, secondary spectrum, lateral colour, effective diameter and f/number.
//
// Every step is guarded on its own: a step whose arithmetic fails (a division by zero, an
// overflow, a value too large for single precision) leaves its target as it was.
//
// The focal length is -y6 D / u6' of the focal-length ray, with no further sign: the sign of
// the marginal heights (an intermediate image) says nothing about the focal length, and the
// drawing driver's trace of code 6 alone must give the same number as a full trace.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "optics/engine/trace_engine.h"

namespace vm::engine {

namespace {

inline bool SetD(double& target, double v) {
  if (!std::isfinite(v)) return false;
  target = v;
  return true;
}

inline bool SetS(Single& target, double v) {
  if (!std::isfinite(v) || std::abs(v) > FLT_MAX) return false;
  target = static_cast<Single>(v);
  return true;
}

}  // namespace

// What the steps of the reduction share: the point of the pass, the direction of travel and the
// index after the last surface, the design wavelength, and the final angles V = U - T of the real
// rays, as sines and cosines: no angle is needed. A guard "U differs from T" of the definitions
// is "sin V is not 0" here.
struct Tracer::ImageSpace {
  int p;
  double D;
  SinCos T;
  double nP;
  double lambda;
  const CodeArray<LazyAngle>& U;
  const CodeArray<double>& P;
  bool unitsInch;
  SinCos V(int c) const { return Minus(U[c].sinCos(), T); }
  // The height of ray c where it crosses the plane at z.
  bool H(int c, double z, double& out) const {
    const SinCos v = V(c);
    return SetD(out, (z * v.s + P[c]) / v.c);
  }
  // A tolerance worked out in millimetres, in the prescription's units.
  void toUnits(Single& tol) const {
    if (unitsInch) SetS(tol, tol / 25.4);
  }
};

void Tracer::reduce(TraceCall& call, const TraceInputs& in) {
  TraceResults& r = r_;
  const int p = std::clamp<int>(call.pointIdx, 0, kMaxPoint + 1);
  auto R = [&](int c) -> double& { return rayResult(c, p); };
  const auto& U = r.finalU;

  if (r.traceStatus == kNoAxialRay) {
    call.plotX = 0;
    r.plotXWritten = true;
    r.end = TraceEnd::NoAxialRay;
    return;
  }
  if (call.xParam == Sweep::HTanU) {
    r.end = TraceEnd::PupilScan;
    return;
  }

  const double D = r.direction[std::clamp<int>(r.lastSurf, 0, kMaxSurf)];
  // Focal length (U(6) is the paraxial slope u', a plain number).
  if (U[6] == 0) {
    r.eflInfinite = true;
  } else if (SetD(r.efl, -r.rayY[6 - kMinCode][1] * D / U[6])) {
    r.eflInfinite = false;
  }
  if (call.firstRay == 6 || call.firstRay == 8 || call.lastRay == 1) {
    r.end = TraceEnd::FocalOnly;
    return;
  }

  r.exitPupilZ = r.lastSurf == 1 ? 0 : R(7);
  r.paraxImageZ = R(0);
  if (in.tiltedRefractor == -1) R(0) = R(1);

  const ImageSpace x{p, D, imageAxisTurnSC_, std::abs(surfN_), r.designNm, U, r.traceRayWork, r.unitsInch};
  reduceLongitudinal(x);
  reduceTangential(x);
  reduceImageHeights(x);
  reduceSecondarySpectrum(x);
  reduceAperture(x, in);
}

// The longitudinal aberrations and their tolerances: marginal and zonal spherical, the offense
// against the sine condition, longitudinal colour.
void Tracer::reduceLongitudinal(const ImageSpace& x) {
  TraceResults& r = r_;
  const int p = x.p;
  const double D = x.D, nP = x.nP, lambda = x.lambda, u0 = paraxialStartU_;
  auto R = [&](int c) -> double& { return rayResult(c, p); };
  const auto& U = x.U;
  const SinCos v2 = x.V(2), vm2 = x.V(-2), v3 = x.V(3);

  SetS(r.marginalSpherical[p], (R(2) - R(0)) * D);
  if (vm2.s != 0 &&
      SetS(r.marginalTolerance, std::abs(lambda * 4e-6 / (nP * vm2.s * vm2.s))))
    x.toUnits(r.marginalTolerance);
  SetS(r.zonalSpherical[p], (R(3) - R(0)) * D);
  SetS(r.zonalTolerance, 1.5 * r.marginalTolerance);
  if (r.objDistText.isInfinite())
    r.sineRatio = 1;
  else if (u0 != 0)
    SetD(r.sineRatio, r.margStartU.sinCos().s / u0);
  if (v2.s != 0 && r.paraxImageZ != 0)
    SetS(r.sineOffense[p], 1 - (U[0] / v2.s) * r.sineRatio *
                                   (R(0) - r.exitPupilZ) / (R(2) - r.exitPupilZ));
  SetS(r.longitudinalColor[p], (R(5) - R(4)) * D);
  if (v3.s != 0 &&
      SetS(r.colorTolerance, std::abs(lambda * 5e-7 / (nP * v3.s * v3.s))))
    x.toUnits(r.colorTolerance);
}

// Tangential focus of the oblique top and bottom rays, the chief ray there, tangential coma and
// its tolerance.
void Tracer::reduceTangential(const ImageSpace& x) {
  TraceResults& r = r_;
  const int p = x.p;
  const double nP = x.nP, lambda = x.lambda;
  auto R = [&](int c) -> double& { return rayResult(c, p); };
  const auto& U = x.U;
  const SinCos v2 = x.V(2);

  const double t10 = x.V(10).tan();
  if (!(U[9].sinCos() == U[10].sinCos())) {
    const double t9 = x.V(9).tan();
    if (SetD(r.tangentialFocusZ, (t9 * R(9) - t10 * R(10)) / (t9 - t10)))
      r.endLocalZ[9] = r.endLocalZ[10] = r.endLocalZ[11] = r.tangentialFocusZ;
  }
  if (SetD(r.tangentialHeight, (r.tangentialFocusZ - R(10)) * t10))
    r.endLocalY[9] = r.endLocalY[10] = r.tangentialHeight;
  double h11 = 0;
  if (x.H(11, r.tangentialFocusZ, h11)) r.endLocalY[11] = h11;
  SetS(r.tangentialComa[p], r.tangentialHeight - h11);
  if (v2.s != 0 && SetS(r.comaTolerance, std::abs(lambda * 5e-7 / (nP * v2.s))))
    x.toUnits(r.comaTolerance);
}

// Heights in the paraxial (or, for a tilted refractor, parabasal) image plane: the chief ray's,
// the ideal image height, distortion; field curvature; lateral colour.
void Tracer::reduceImageHeights(const ImageSpace& x) {
  TraceResults& r = r_;
  const int p = x.p;
  const double D = x.D, nP = x.nP, No = objectSpaceIndex_, u0 = paraxialStartU_;
  auto R = [&](int c) -> double& { return rayResult(c, p); };
  const auto& U = x.U;

  double hr = 0, hb = 0;
  x.H(11, R(0), r.chiefImageHeight[p]);
  x.H(12, R(0), hr);
  x.H(13, R(0), hb);
  if (r.objDistText.isInfinite() && !r.eflInfinite)
    SetS(r.idealImageHeight, objAngleSinCos().tan() * r.efl * No / nP);
  else if (U[0] != r.imageAxisTurn)
    SetS(r.idealImageHeight, D * r.objHeight * u0 * No / (nP * U[0]));
  if (r.idealImageHeight != 0)
    SetS(r.distortionPct[p],
         (r.chiefImageHeight[p] - r.idealImageHeight) * 100 / r.idealImageHeight);
  if (r.tangentialFocusZ != 0) SetS(r.fieldCurvature[p], (R(2) - r.tangentialFocusZ) * D);
  SetS(r.lateralColor, hb - hr);
}

// Secondary spectrum: the colour focus farther from the zonal focus, blue on a tie.
void Tracer::reduceSecondarySpectrum(const ImageSpace& x) {
  TraceResults& r = r_;
  const double D = x.D;
  auto R = [&](int c) -> double& { return rayResult(c, x.p); };

  const double lz = R(3), lr = R(4), lb = R(5);
  if (std::abs(lz - lb) >= std::abs(lz - lr))
    SetS(r.secondarySpectrum, (lz - lb) * D);
  else
    SetS(r.secondarySpectrum, (lz - lr) * D);
}

// The effective diameter, the parabasal focal length of a tilted refractor, and the f/number.
void Tracer::reduceAperture(const ImageSpace& x, const TraceInputs& in) {
  TraceResults& r = r_;
  const double D = x.D;

  SetS(r.effectiveDiameter, 2 * std::abs(r.rayY[-2 - kMinCode][1]));
  if (in.tiltedRefractor == -1) {
    if (SetD(r.efl, -0.0001 * D * r.effectiveDiameter / 2 / x.V(1).tan())) r.eflInfinite = false;
    r.parabasalLabel = true;
  } else {
    r.parabasalLabel = false;
  }
  r.labelSet = true;
  if (r.effectiveDiameter != 0 && !r.eflInfinite)
    SetS(r.fNumber, r.efl / r.effectiveDiameter);
}

}  // namespace vm::engine
