// The reduction after the ray-code loop: focal length, image distances, longitudinal
// aberrations with their diffraction tolerances, the offense against the sine condition,
// tangential focus and coma of the oblique rays, image heights and distortion, field
// curvature, secondary spectrum, lateral colour, effective diameter and f/number.
//
// Every step is guarded on its own: a step whose arithmetic fails (a division by zero, an
// overflow, a value too large for single precision) leaves its target as it was.
//
// The focal length is -y D / u' of the focal-length ray, with no further sign: the sign of the
// marginal heights (an intermediate image) says nothing about the focal length, and the
// drawing driver's trace of the focal-length ray alone must give the same number as a full trace.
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
  SinCos V(RayCode c) const { return Minus(U[c].sinCos(), T); }
  // The height of ray c where it crosses the plane at z.
  bool H(RayCode c, double z, double& out) const {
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
  auto R = [&](RayCode c) -> double& { return rayResult(c, p); };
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
  // Focal length (the focal-length ray's U is its paraxial slope u', a plain number).
  const double uFocal = U[RayCode::FocalLength];
  if (uFocal == 0) {
    r.eflInfinite = true;
  } else if (SetD(r.efl, -r.y(RayCode::FocalLength, 1) * D / uFocal)) {
    r.eflInfinite = false;
  }
  if (call.firstRay == RayCode::FocalLength || call.firstRay == RayCode::PupilScan ||
      call.lastRay == RayCode::Parabasal) {
    r.end = TraceEnd::FocalOnly;
    return;
  }

  r.exitPupilZ = r.lastSurf == 1 ? 0 : R(RayCode::StopImaging);
  r.paraxImageZ = R(RayCode::Paraxial);
  if (in.tiltedRefractor == -1) R(RayCode::Paraxial) = R(RayCode::Parabasal);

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
  using enum RayCode;
  const int p = x.p;
  const double D = x.D, nP = x.nP, lambda = x.lambda, u0 = paraxialStartU_;
  auto R = [&](RayCode c) -> double& { return rayResult(c, p); };
  const auto& U = x.U;
  const SinCos vMarginal = x.V(Marginal), vMarginalBottom = x.V(MarginalBottom), vZonal = x.V(Zonal);

  SetS(r.marginalSpherical[p], (R(Marginal) - R(Paraxial)) * D);
  if (vMarginalBottom.s != 0 &&
      SetS(r.marginalTolerance, std::abs(lambda * 4e-6 / (nP * vMarginalBottom.s * vMarginalBottom.s))))
    x.toUnits(r.marginalTolerance);
  SetS(r.zonalSpherical[p], (R(Zonal) - R(Paraxial)) * D);
  SetS(r.zonalTolerance, 1.5 * r.marginalTolerance);
  if (r.objDistText.isInfinite())
    r.sineRatio = 1;
  else if (u0 != 0)
    SetD(r.sineRatio, r.margStartU.sinCos().s / u0);
  if (vMarginal.s != 0 && r.paraxImageZ != 0)
    SetS(r.sineOffense[p], 1 - (U[Paraxial] / vMarginal.s) * r.sineRatio *
                                   (R(Paraxial) - r.exitPupilZ) / (R(Marginal) - r.exitPupilZ));
  SetS(r.longitudinalColor[p], (R(Blue) - R(Red)) * D);
  if (vZonal.s != 0 &&
      SetS(r.colorTolerance, std::abs(lambda * 5e-7 / (nP * vZonal.s * vZonal.s))))
    x.toUnits(r.colorTolerance);
}

// Tangential focus of the oblique top and bottom rays, the chief ray there, tangential coma and
// its tolerance.
void Tracer::reduceTangential(const ImageSpace& x) {
  TraceResults& r = r_;
  using enum RayCode;
  const int p = x.p;
  const double nP = x.nP, lambda = x.lambda;
  auto R = [&](RayCode c) -> double& { return rayResult(c, p); };
  const auto& U = x.U;
  const SinCos vMarginal = x.V(Marginal);

  const double tBottom = x.V(ObliqueBottom).tan();
  if (!(U[ObliqueTop].sinCos() == U[ObliqueBottom].sinCos())) {
    const double tTop = x.V(ObliqueTop).tan();
    if (SetD(r.tangentialFocusZ, (tTop * R(ObliqueTop) - tBottom * R(ObliqueBottom)) / (tTop - tBottom)))
      r.endLocalZ[ObliqueTop] = r.endLocalZ[ObliqueBottom] = r.endLocalZ[Chief] = r.tangentialFocusZ;
  }
  if (SetD(r.tangentialHeight, (r.tangentialFocusZ - R(ObliqueBottom)) * tBottom))
    r.endLocalY[ObliqueTop] = r.endLocalY[ObliqueBottom] = r.tangentialHeight;
  double hChief = 0;
  if (x.H(Chief, r.tangentialFocusZ, hChief)) r.endLocalY[Chief] = hChief;
  SetS(r.tangentialComa[p], r.tangentialHeight - hChief);
  if (vMarginal.s != 0 && SetS(r.comaTolerance, std::abs(lambda * 5e-7 / (nP * vMarginal.s))))
    x.toUnits(r.comaTolerance);
}

// Heights in the paraxial (or, for a tilted refractor, parabasal) image plane: the chief ray's,
// the ideal image height, distortion; field curvature; lateral colour.
void Tracer::reduceImageHeights(const ImageSpace& x) {
  TraceResults& r = r_;
  using enum RayCode;
  const int p = x.p;
  const double D = x.D, nP = x.nP, No = objectSpaceIndex_, u0 = paraxialStartU_;
  auto R = [&](RayCode c) -> double& { return rayResult(c, p); };
  const auto& U = x.U;

  double hr = 0, hb = 0;
  x.H(Chief, R(Paraxial), r.chiefImageHeight[p]);
  x.H(ChiefRed, R(Paraxial), hr);
  x.H(ChiefBlue, R(Paraxial), hb);
  if (r.objDistText.isInfinite() && !r.eflInfinite)
    SetS(r.idealImageHeight, objAngleSinCos().tan() * r.efl * No / nP);
  else if (U[Paraxial] != r.imageAxisTurn)
    SetS(r.idealImageHeight, D * r.objHeight * u0 * No / (nP * U[Paraxial]));
  if (r.idealImageHeight != 0)
    SetS(r.distortionPct[p],
         (r.chiefImageHeight[p] - r.idealImageHeight) * 100 / r.idealImageHeight);
  if (r.tangentialFocusZ != 0) SetS(r.fieldCurvature[p], (R(Marginal) - r.tangentialFocusZ) * D);
  SetS(r.lateralColor, hb - hr);
}

// Secondary spectrum: the colour focus farther from the zonal focus, blue on a tie.
void Tracer::reduceSecondarySpectrum(const ImageSpace& x) {
  TraceResults& r = r_;
  using enum RayCode;
  const double D = x.D;
  auto R = [&](RayCode c) -> double& { return rayResult(c, x.p); };

  const double lz = R(Zonal), lr = R(Red), lb = R(Blue);
  if (std::abs(lz - lb) >= std::abs(lz - lr))
    SetS(r.secondarySpectrum, (lz - lb) * D);
  else
    SetS(r.secondarySpectrum, (lz - lr) * D);
}

// The effective diameter, the parabasal focal length of a tilted refractor, and the f/number.
void Tracer::reduceAperture(const ImageSpace& x, const TraceInputs& in) {
  TraceResults& r = r_;
  using enum RayCode;
  const double D = x.D;

  SetS(r.effectiveDiameter, 2 * std::abs(r.y(MarginalBottom, 1)));
  if (in.tiltedRefractor == -1) {
    if (SetD(r.efl, -0.0001 * D * r.effectiveDiameter / 2 / x.V(Parabasal).tan())) r.eflInfinite = false;
    r.parabasalLabel = true;
  } else {
    r.parabasalLabel = false;
  }
  r.labelSet = true;
  if (r.effectiveDiameter != 0 && !r.eflInfinite)
    SetS(r.fNumber, r.efl / r.effectiveDiameter);
}

}  // namespace vm::engine
