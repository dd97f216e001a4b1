// The ray-code loop of the trace: passes, attempts, start rays, reading of rows with their
// messages, the sweep hooks, the surface step and the end-of-code bookkeeping. The reduction
// lives in trace_reduction.cpp.
//
// Deliberate departures from the historical behaviour, each tested:
//  - A ray that misses a surface (no real intersection) is blocked there: the marginal ray
//    takes its retry path, the pupil-scan ray sets TraceStatus 1, any other ray ends the trace
//    as total internal reflection does (silently: it is no reflection).
//  - The stop-imaging ray is a paraxial ray from the centre of the stop (the Iris, or
//    surface 1 without one), refracted by the stop surface and every surface after it, so
//    that its image distance is the paraxial image of the stop: the exit pupil. It leaves the
//    pupil diameter alone.
//  - A fan of fewer than 1 zone is traced as 1 zone; an object distance of exactly 0 is taken
//    as -0.001 (the object on the first surface), as the stop positioning always did.
//  - A row whose Diameter or Surf cannot be read, or whose Type names no surface type, ends
//    the trace as a row of Type "New" does: re-reading an unchanged snapshot would fail again,
//    without end.
//  - Parabola and General rows use e = 1 for the start sag as for the intersection, so the top
//    and bottom rays of a pair start on the same surface.
//  - A swept object distance ("O") reaches the start rays whatever the current surface, as a
//    swept zone does; otherwise only a sweep with surface 1 current would move the object.
//  - A sweep point whose marginal ray is blocked lowers its start height by 1 % of Dia(1) per
//    retry, as the plain trace of the same value does, instead of retrying the same ray until
//    the point is dropped: a sweep point agrees with a trace at its value.
#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "optics/engine/trace_engine.h"

namespace vm::engine {

namespace {

// The slope of the stop-imaging ray at the stop; any non-zero value gives the same image.
constexpr double kStopRaySlope = 0.01;

inline bool Finite(double v) { return std::isfinite(v); }

// The trace's carry-on rule: an assignment whose arithmetic failed leaves its target as it was.
inline void Set(double& target, double v) {
  if (Finite(v)) target = v;
}

inline bool IsCurved(SurfaceType t) { return !IsPlane(t) && t != SurfaceType::New; }

// A number taken as the object distance: exactly 0 becomes -0.001 (see above).
inline ObjectDistance ObjectAt(double v) { return ObjectDistance::number(v == 0 ? -0.001 : v); }

// The index column a ray reads, by its light: 0 design (N), 1 red (Nred), 2 blue (Nblue).
static_assert(static_cast<int>(RayLight::Design) == 0 && static_cast<int>(RayLight::Red) == 1 &&
              static_cast<int>(RayLight::Blue) == 2);
inline int Colour(RayCode code) { return static_cast<int>(LightOf(code)); }

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// U - A, the slope in the next arriving frame after an axis turn A: an untilted system has no
// turn, and leaving out the rotation by (0, 1) (exact) shortens the ray's chain of
// dependent operations from surface to surface.
inline SinCos Turned(SinCos u, SinCos a) { return a.s == 0 && a.c == 1 ? u : Minus(u, a); }

}  // namespace

double Round3(double x) {
  const double v = std::nearbyint(x * 1000.0) / 1000.0;  // default rounding: half to even
  return Finite(v) ? v : x;
}

double MeridionalLength(double length, bool unitsInch) {
  if (!unitsInch) return Round3(length);
  constexpr double kMmPerInch = 25.4;
  const double v = Round3(length * kMmPerInch) / kMmPerInch;
  return Finite(v) ? v : length;
}

std::string NumberWithLeadingBlank(int n) {
  std::string s = std::to_string(n);
  if (n >= 0) s.insert(s.begin(), ' ');
  return s;
}

std::string NameInMessage(std::string_view name) {
  if (name.size() <= kLongestNameInMessage) return std::string(name);
  // Cut on a character's first byte (UTF-8), never inside a character.
  size_t cut = kLongestNameInMessage;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return std::string(name.substr(0, cut)) + "...";
}

TraceMessage MissingIndexMessage(std::string_view medium) {
  return {"Glass Catalog index data for '" + NameInMessage(medium) +
              "' is not available or could not be calculated for the design wavelength.\r\n\r\n"
              "Select or Enter a different design wavelength.",
          {}};
}
TraceMessage TirMessage(int surf) {
  return {"One or more rays cannot pass through the Rx due to TIR at Surface" +
              NumberWithLeadingBlank(surf) + ".",
          {}};
}
TraceMessage Hint6Message(int surf) {
  return {"Marginal ray cannot traverse Surface #" + NumberWithLeadingBlank(surf) +
              ". Initial ray height will be reduced.",
          "Velmora Hint #6"};
}
TraceMessage NoAxialRaysMessage() {
  return {"No axial rays can pass through this Rx. Trace operation suspended.", {}};
}
TraceMessage RedBlueMissingMessage() {
  return {"Index data are missing for one or more media in 'Red' or 'Blue' light.", {}};
}
TraceMessage TiltLimitMessage() { return {"Tilt Angle Cannot Exceed +/-89 Degrees.", {}}; }
TraceMessage LostRayMessage(int surf) {
  return {"One or more rays cannot pass through the Rx at Surface" + NumberWithLeadingBlank(surf) +
              ": they miss the surface or their path gives no finite number.\r\n\r\n"
              "The read-outs computed from these rays are left empty.",
          {}};
}

void Tracer::clearColumnWrites() {
  // The surfaces written, by their bits.
  for (size_t word = 0; word < r_.columnSurfaces.size(); ++word)
    for (uint64_t bits = r_.columnSurfaces[word]; bits; bits &= bits - 1)
      r_.columns[word * 64 + static_cast<size_t>(std::countr_zero(bits))].writtenMask = 0;
  r_.columnSurfaces = {};
}

void Tracer::startCall(const TraceInputs& in) {
  TraceResults& r = r_;
  // Values kept by the reduction start at 0 with every call and carry over between passes.
  r.marginalTolerance = r.zonalTolerance = r.colorTolerance = r.comaTolerance = 0;
  r.secondarySpectrum = r.lateralColor = r.effectiveDiameter = r.fNumber = 0;
  r.imageAxisTurn = r.exitPupilZ = r.sineRatio = r.tangentialFocusZ = r.tangentialHeight = 0;
  imageAxisTurnSC_ = {};
  r.idealImageHeight = 0;
  r.labelSet = false;
  r.pupilScanLWritten = false;
  r.plotXWritten = false;
  r.end = TraceEnd::Reduced;
  zoneFrac_ = 0;
  objectSpaceIndex_ = 0;
  paraxialStartU_ = 0;
  xCurrent_ = in.xCurrent;

  const Integer fanZones = std::max<Integer>(1, in.fanZones);
  if (in.fanMode == -1)
    r.passCount = fanZones;
  else if (in.multipleUoMode == -1)
    r.passCount = static_cast<Integer>(std::max(1, in.multipleUoRays + 1));
  else
    r.passCount = 1;
}

void Tracer::storeScanAngle() {
  TraceResults& r = r_;
  if (r.traceStatus == kRayBlocked) {
    r.scanAngle = 0;
    r.traceStatus = kTraceOk;
  } else {
    r.scanAngle = r.finalU[r.curRay] - r.lastAxisTurn;
  }
}

void Tracer::trace(const std::vector<SurfaceRow>& rows, const TraceInputs& in, TraceCall& call,
                   TraceSink& sink) {
  TraceResults& r = r_;
  startCall(in);
  if (rows.empty()) {  // nothing to trace: an empty working copy ends like a "New" row
    r.end = TraceEnd::NewRow;
    return;
  }
  prepareRows(rows, in, call);
  // A sweep point's reduced pupil is its own: the next pupil scan takes the saved one, as after
  // any sweep.
  const bool sweepPoint = call.pointIdx > 0 && call.xParam != Sweep::HTanU;
  struct PupilRestore {
    TraceResults& r;
    bool on;
    ~PupilRestore() {
      if (on) r.pupilDia = r.savedPupilDia;
    }
  } pupilRestore{r, sweepPoint};

  for (;;) {
    startPass(rows, in, call);
    Flow flow = Flow::Next;
    for (ray_ = call.firstRay; ray_ <= call.lastRay; ray_ = NextCode(ray_)) {
      if (call.firstRay == RayCode::PupilScan && call.lastRay == RayCode::PupilScan) call.pointIdx = call.subIdx;
      // A full trace skips the pupil scan.
      if (call.lastRay == RayCode::ChiefBlue && ray_ == RayCode::PupilScan) ray_ = RayCode::ObliqueTop;
      if (FromAxis(ray_)) {
        r.objHeight = 0;
        rayU_ = 0;
      } else if (in.objectHeightValid) {
        r.objHeight = in.objectHeight;
      }
      if (IsOblique(ray_)) r.tracedOblique = true;
      const int point = std::clamp<int>(call.pointIdx, 0, kMaxPoint + 1);
      bool again;
      do {  // an attempt of the code; a marginal retry or the restart from the paraxial ray comes back here
        again = false;
        objIndex_ = objectSpaceIndex_;
        if (call.pointIdx == 0 && in.rxFound) {
          r.pupilDia = in.dia1 * (100 - r.marginalRetries) / 100;
          r.savedPupilDia = r.pupilDia;
        }
        if (sweepPoint) {
          // A sweep point lowers its own start height as the plain trace of its value would.
          r.pupilDia = (in.rxFound ? in.dia1 : r.savedPupilDia) * (100 - r.marginalRetries) / 100;
        } else if (call.xParam != Sweep::HTanU) {
          r.pupilDia = r.savedPupilDia;
        }
        r.direction[0] = 1;
        imageDefined_ = false;
        imageLost_ = false;
        int lastRowSurf = 0;
        flow = IsParaxial(ray_) ? paraxialAttempt(rows, in, call, sink, lastRowSurf)
                                : realAttempt(rows, in, call, sink, lastRowSurf);
        endImageDistance(point);
        if (flow == Flow::Next && !imageLost_) r.tracedCodes |= CodeBit(ray_);
        if (flow == Flow::Return) return;
        if (flow == Flow::RetryMarginal) {
          again = true;
          continue;
        }
        if (flow == Flow::EndLoop) break;
        if (endOfCode(lastRowSurf, in)) {
          ray_ = RayCode::Paraxial;  // the paraxial, parabasal and marginal rays again with the reduced pupil
          again = true;
        }
      } while (again);
      if (flow == Flow::EndLoop) break;
    }
    // A ray lost without a message of its own: the user is told why read-outs stay empty.
    if (r.lostSurf != 0 && r.traceStatus != kNoAxialRay && call.xParam == Sweep::None &&
        call.pointIdx == 0 && in.zoomRetrace == 0 && in.printing == 0 && in.fromSpotMenu == 0 &&
        in.fanMode == 0)
      sink.message(LostRayMessage(r.lostSurf));

    reduce(call, in);
    if (r.end == TraceEnd::NoAxialRay || r.end == TraceEnd::FocalOnly) return;
    if (r.end == TraceEnd::PupilScan) {
      storeScanAngle();
      return;
    }
    sink.endOfPass(*this, call);
    --r.passCount;
    if (r.passCount <= 0) return;
  }
}

// The row values that do not depend on the ray, once per call. The tilt's sine, cosine and
// tangent are kept from the last call while the row's mAxis is unchanged (a sweep traces the
// same rows 101 times).
void Tracer::prepareRows(const std::vector<SurfaceRow>& rows, const TraceInputs& in,
                         const TraceCall& call) {
  if (prepared_.size() < rows.size()) prepared_.resize(rows.size());
  const bool sweeping = call.xParam >= Sweep::R && call.xParam <= Sweep::O;
  const bool holds = in.holdElementCurvature == -1 || in.holdEqualRadii == -1 ||
                     in.holdOppositeDist == -1 || in.holdEqualSurfaces == -1;
  const SurfaceRow* const rowData = rows.data();
  PreparedRow* const prepData = prepared_.data();
  const size_t rowCount = rows.size();
  for (size_t k = 0; k < rowCount; ++k) {
    const SurfaceRow& row = rowData[k];
    PreparedRow& pr = prepData[k];
    if (pr.tiltDeg != row.tiltDeg) {  // a new entry starts right for 0
      pr.tiltDeg = row.tiltDeg;
      pr.tilt = Tilt::Of(kQuarterPi * row.tiltDeg / 45);
    }
    pr.invR = row.radius == 0 ? 0 : 1 / row.radius;
    pr.apertureHalf = 0.5001 * row.diameter * pr.tilt.sc.c;
    const int s = row.surf;
    const bool readable = !row.readFailed && row.type != SurfaceType::New && s >= 1 &&
                          s <= kMaxSurf && std::abs(row.tiltDeg) <= kMaxTiltDeg;
    const bool hooked =
        sweeping && (s == in.sweepSurf || (s > in.sweepSurf && holds));
    const bool planeOrSphere = row.type == SurfaceType::Flat || row.type == SurfaceType::Iris ||
                               row.type == SurfaceType::Sphere;
    const double index[3] = {row.n, row.nred, row.nblue};
    for (int c = 0; c < 3; ++c) {
      pr.index[c] = index[c];
      pr.flip[c] = index[c] == -1;
      pr.plain[c] = readable && !hooked && index[c] != kNullIndex && index[c] != -2;
      pr.fastReal[c] = pr.plain[c] && planeOrSphere;
    }
  }
}

void Tracer::startPass(const std::vector<SurfaceRow>& rows, const TraceInputs& in,
                       const TraceCall& call) {
  TraceResults& r = r_;
  r.finalU.clear();
  // Only the points an earlier pass wrote hold anything to clear.
  for (int w = 0; w < 2; ++w) {
    for (uint64_t bits = dirtyPoints_[static_cast<size_t>(w)]; bits != 0; bits &= bits - 1) {
      const int p = w * 64 + __builtin_ctzll(bits);
      for (auto& a : r.rayResults) a[static_cast<size_t>(p)] = 0;
      r.marginalSpherical[p] = r.zonalSpherical[p] = r.sineOffense[p] = 0;
      r.longitudinalColor[p] = r.tangentialComa[p] = r.distortionPct[p] = 0;
      r.fieldCurvature[p] = 0;
      r.chiefImageHeight[p] = 0;
    }
  }
  dirtyPoints_ = {};
  // The per-surface arrays are cleared up to the last surface of the prescription (what lies
  // beyond was cleared by an earlier pass and nothing writes there).
  int top = 0;
  for (const SurfaceRow& row : rows) top = std::max<int>(top, row.surf);
  top = std::clamp(top, 0, kMaxSurf);
  const int end = std::max(top, dirtySurfaces_) + 1;
  dirtySurfaces_ = top;
  // A short prescription clears a fixed 8 or 16 entries per code: stores the compiler lays
  // out itself, instead of a library call per code and table.
  auto clear = [end](auto& table) {
    for (auto& a : table) {
      if (end <= 8)
        std::memset(a.data(), 0, 8 * sizeof(double));
      else if (end <= 16)
        std::memset(a.data(), 0, 16 * sizeof(double));
      else
        std::memset(a.data(), 0, static_cast<size_t>(end) * sizeof(double));
    }
  };
  clear(r.rayX);
  clear(r.rayY);
  clear(r.rayLocalZ);
  clear(r.rayLocalY);
  retraceDone_ = 0;
  if (in.rxFound) {
    if (call.pointIdx == 0) {
      r.pupilDia = in.dia1;
      r.savedPupilDia = r.pupilDia;
    }
    r.designNm = in.designNm;
    r.unitsInch = in.unitsInch;
  }
  r.objDistText = in.objectDistance;
  if (r.objDistText.isNumber()) r.objDistText = ObjectAt(r.objDistText.value);
  if (in.objectAngleValid) r.objAngle = kQuarterPi * in.objectAngleDeg / 45;
  if (rows.front().no != kNullIndex) objectSpaceIndex_ = rows.front().no;
  if (in.fanMode == -1)
    zoneFrac_ = static_cast<Single>(static_cast<double>(r.passCount) /
                                    std::max<Integer>(1, in.fanZones));
  else if (in.zoneValid)
    zoneFrac_ = in.zone;
  r.marginalRetries = 0;
  r.redBlueMsgShown = 0;
  r.tracedCodes = 0;
  r.lostSurf = 0;
  stopSurf_ = 1;
  for (const SurfaceRow& row : rows) {
    if (row.type == SurfaceType::Iris && !row.readFailed) {
      stopSurf_ = row.surf;
      break;
    }
  }
  // A trace of the axial rays to the stop-imaging ray, or of every ray, is whole; any other is
  // partial (its rays are not drawn).
  const bool whole = call.lastRay == RayCode::StopImaging ||
                     (call.firstRay == RayCode::Paraxial && call.lastRay == RayCode::ChiefBlue);
  r.partialTrace = whole ? 0 : -1;
  r.traceStatus = kTraceOk;
  r.tracedOblique = false;
  r.designIndexMissing = false;
  r.redIndexMissing = false;
  r.blueIndexMissing = false;
}

double Tracer::RowChain::distance(const SurfaceRow& row) const {
  double dist = row.xdist;
  if (prevTilt != 0 && prevN > 1) {
    const double x = prevSinTilt / prevN;
    Set(dist, row.xdist / std::sqrt(1 - x * x));
  }
  return dist;
}

void Tracer::setChain(const RowChain& c) {
  surfN_ = c.surfN;
  objIndex_ = c.objIndex;
  prevN_ = c.prevN;
  prevTilt_ = c.prevTilt;
  prevSinTilt_ = c.prevSinTilt;
}

// The end of a surface: its index is the index before the next one, and its index and tilt
// are what the next row's distance rule looks back at.
inline void Tracer::endSurface(double n, const Tilt& tilt) {
  surfN_ = n;
  objIndex_ = std::abs(n);
  prevN_ = n;
  prevTilt_ = tilt.angle;
  prevSinTilt_ = tilt.sc.s;
}

Tracer::Flow Tracer::readRow(const SurfaceRow& row, const PreparedRow& pr, const TraceInputs& in,
                             TraceCall& call, TraceSink& sink) {
  TraceResults& r = r_;
  if (row.readFailed || row.type == SurfaceType::New || row.surf < 1 || row.surf > kMaxSurf) {
    r.end = TraceEnd::NewRow;
    return Flow::Return;
  }
  const int s = row.surf;
  surfDia_ = row.diameter;
  surfType_ = row.type;
  surfR_ = row.radius;
  surfEcc_ = row.ecc;
  surfB_ = row.b;
  surfC_ = row.c;
  surfD_ = row.d;
  dist_ = row.xdist;
  invR_ = pr.invR;
  apertureHalf_ = pr.apertureHalf;

  double index;
  const RayLight light = LightOf(ray_);
  if (light == RayLight::Red) {
    index = row.nred;
  } else if (light == RayLight::Blue) {
    index = row.nblue;
  } else {
    index = row.n;
    if (index == kNullIndex || (index == -2 && r.hintShown == 0)) {
      sink.message(MissingIndexMessage(row.medium));
      r.hintShown = -1;
      r.traceStatus = kIndexMissing;
      r.end = TraceEnd::MissingIndex;
      return Flow::Return;
    }
    if (index == -2) r.designIndexMissing = true;
  }
  surfN_ = index;
  if (index == -2) {
    if (ray_ == RayCode::Red && r.redBlueMsgShown == 0) sink.message(RedBlueMissingMessage());
    if (light != RayLight::Design) r.redBlueMsgShown = -1;
    if (light == RayLight::Red) r.redIndexMissing = true;
    if (light == RayLight::Blue) r.blueIndexMissing = true;
  } else {
    passDirection(s, index == -1);
  }
  if (row.reflecting) surfN_ = -objIndex_;

  if (ray_ == RayCode::Paraxial && std::abs(row.tiltDeg) > kMaxTiltDeg) {
    // A stored tilt the trace cannot take is told once: every redraw and view switch traces
    // again and would repeat it.
    if (r.tiltLimitShown == 0) sink.message(TiltLimitMessage());
    r.tiltLimitShown = -1;
    r.end = TraceEnd::TiltLimit;
    return Flow::Return;
  }
  tilt_ = pr.tilt;
  surfTilt_ = tilt_.angle;

  // After a tilted refracting surface the gap is measured along the refracted axis:
  // Dist / cos(ArcSin(sin T / n)), and with |sin T / n| < 1 that cosine is sqrt(1 - x^2).
  if (prevTilt_ != 0 && prevN_ > 1) {
    const double x = prevSinTilt_ / prevN_;
    Set(dist_, row.xdist / std::sqrt(1 - x * x));
  }

  // The sweep hooks: only a swept parameter changes the prescription.
  const bool sweeping = call.xParam >= Sweep::R && call.xParam <= Sweep::O;
  if (sweeping) {
    if (s == in.sweepSurf) {
      applySweepValue(call);
    } else if (s > in.sweepSurf &&
               (in.holdElementCurvature == -1 || in.holdEqualRadii == -1 ||
                in.holdOppositeDist == -1 || in.holdEqualSurfaces == -1)) {
      applyHolds(row, in, call);
    }
    if (surfR_ != row.radius) invR_ = surfR_ == 0 ? 0 : 1 / surfR_;
  }
  return Flow::Next;
}

void Tracer::applySweepValue(TraceCall& call) {
  const int k = call.pointIdx;
  Single value;
  bool absolute = call.xRangeFrac == 0;
  if (absolute) {
    sweepValue_ = call.xMin + static_cast<Single>(k - 1) * (call.xMax - call.xMin) / 100.0f;
    value = sweepValue_;
  } else {
    sweepValue_ = call.xRangeFrac * static_cast<Single>(51 - k) / 50.0f;
    value = (1.0f - sweepValue_) * xCurrent_;
  }
  switch (call.xParam) {
    case Sweep::R: surfR_ = value; break;
    case Sweep::E: surfEcc_ = value; break;
    case Sweep::B: surfB_ = value; break;
    case Sweep::C: surfC_ = value; break;
    case Sweep::D: surfD_ = value; break;
    case Sweep::T: dist_ = value; break;
    case Sweep::Z: if (absolute) zoneFrac_ = value; break;
    case Sweep::I: if (absolute) surfN_ = value; break;
    case Sweep::O: if (absolute) r_.objDistText = ObjectAt(value); break;
    default: break;
  }
  call.plotX = value;
  r_.plotXWritten = true;
}

void Tracer::applyHolds(const SurfaceRow& row, const TraceInputs& in, const TraceCall& call) {
  const Single px = call.plotX;
  if (row.surf == in.plotSurf + 1 && call.xParam == Sweep::R) {
    if (in.holdElementCurvature == -1 && in.plotSurf >= 0 && in.plotSurf <= kMaxSurf &&
        px != 0 && r_.direction[in.plotSurf] != 0) {
      const Single c =
          1.0f / px - in.heldCurvature / static_cast<Single>(r_.direction[in.plotSurf]);
      if (c == 0)
        surfR_ = 999999;
      else
        surfR_ = static_cast<Single>(1.0f / c);
    }
    if (in.holdEqualRadii == -1) surfR_ = px;
  }
  if (row.surf == in.plotSurf + 2) {
    if (in.holdOppositeDist == -1) dist_ = -px;
    if (in.holdEqualSurfaces == -1) {
      switch (call.xParam) {
        case Sweep::R: surfR_ = px; break;
        case Sweep::E: surfEcc_ = px; break;
        case Sweep::B: surfB_ = px; break;
        case Sweep::C: surfC_ = px; break;
        case Sweep::D: surfD_ = px; break;
        default: break;
      }
    }
  }
}

SinCos Tracer::objAngleSinCos() {
  if (r_.objAngle != objAngleKey_) {  // the cache starts right for 0
    objAngleKey_ = r_.objAngle;
    objAngleSC_ = SinCos::Of(objAngleKey_);
  }
  return objAngleSC_;
}

void Tracer::startRay(const SurfaceRow& row, const TraceInputs& in, TraceCall& call) {
  TraceResults& r = r_;
  const RayCode cur = r.curRay;
  const RayCodeRow& ray = RowOf(cur);
  const int s = row.surf;
  // A swept zone or object distance reaches every start ray.
  if ((call.xParam == Sweep::Z || call.xParam == Sweep::O) && ray.start != RayStart::Stop) applySweepValue(call);

  if (ray.start == RayStart::Stop) {  // from the centre of the stop
    rayX0_ = 0;
    startSag_ = 0;
    r.rayY[cur][static_cast<size_t>(s)] = 0;
    rayU_ = kStopRaySlope;
    return;
  }
  if ((surfType_ == SurfaceType::Parabola || surfType_ == SurfaceType::General) &&
      call.pointIdx == 0)
    surfEcc_ = 1;

  // The start height: a fraction of the pupil's radius on the ray's side, or the pupil position
  // the scan found for an oblique ray.
  auto pct = [&](Integer p) { return in.dia1 * ((1 - p) / 100.0 + 0.5); };
  auto ofPupil = [&](double fraction) { rayX0_ = r.pupilDia * 0.5 * fraction; };
  if (call.xParam == Sweep::HTanU) {
    rayX0_ = r.pupilDia * ((1 - call.subIdx) / 100.0 + 0.5);
  } else {
    switch (ray.start) {
      case RayStart::Rim: ofPupil(ray.side); break;
      case RayStart::Parabasal: ofPupil(ray.side * 0.0001); break;
      case RayStart::Zone: ofPupil(ray.side * static_cast<double>(zoneFrac_)); break;
      case RayStart::Stop: break;  // started above
      case RayStart::ObliqueTopPct:
        if (in.rxFound) rayX0_ = pct(in.obliqueTopPct);
        break;
      case RayStart::ObliqueBotPct:
        if (in.rxFound) rayX0_ = pct(in.obliqueBotPct);
        break;
      case RayStart::ChiefPct:
        if (in.rxFound) rayX0_ = pct(in.chiefPct);
        break;
    }
  }

  if (surfR_ == 0)
    startSag_ = 0;
  else
    StartSag(rayX0_, surfR_, surfEcc_, surfB_, surfC_, surfD_, startSag_, r.sagRoot);

  const ObjectDistance& od = r.objDistText;
  if (ray.paraxial) {
    r.rayY[cur][static_cast<size_t>(s)] = rayX0_;
    if (cur == RayCode::FocalLength) r.objDistText = ObjectDistance::infinite();
    if (od.isInfinite())
      rayU_ = 0;
    else if (od.isNumber() && od.value == -0.001)
      rayU_ = 2 * kQuarterPi;
    else if (od.isNumber() && Finite(-rayX0_ / od.value))
      rayU_ = -rayX0_ / od.value;
    if (cur == RayCode::Paraxial) paraxialStartU_ = rayU_;
  } else {
    if (od.isInfinite()) {
      if (!FromAxis(ray_))
        rayU_.set(r.objAngle, objAngleSinCos());
      else
        rayU_ = 0;
    } else if (od.isNumber() && od.value - startSag_ != 0) {
      // U = atan(t), carried as its sine and cosine (the angle is worked out if read).
      const double t = (r.objHeight - rayX0_) / (od.value - startSag_);
      if (!std::isnan(t)) rayU_.setSinCos(FromTangent(t));
    }
    if (cur == RayCode::Marginal) r.margStartU = rayU_;
    if (cur == RayCode::Zonal) r.zoneStartU = rayU_;
    const SinCos u = rayU_.sinCos();
    if (surfR_ == 0)
      rayH_ = rayX0_;
    else
      rayH_ = rayX0_ * u.c - startSag_ * u.s;
  }

  // The axial intercept of the start ray (PupilScanL(SubIdx)).
  if (od.isInfinite()) {
    const SinCos u = rayU_.sinCos();
    if (u.s == 0) {
      r.pupilScanL = 0;
      r.pupilScanLWritten = true;
    } else if (Finite(startSag_ - rayX0_ * (u.c / u.s))) {
      r.pupilScanL = startSag_ - rayX0_ * (u.c / u.s);  // X0 / tan U
      r.pupilScanLWritten = true;
    }
  } else if (od.isNumber() && rayX0_ != r.objHeight) {
    r.pupilScanL = od.value + r.objHeight * (od.value - startSag_) / (rayX0_ - r.objHeight);
    r.pupilScanLWritten = true;
  }
}

// The short way of a paraxial code through the plain rows from row k on (not its start row):
// y from the transfer, u' from the paraxial refraction, the run's state in locals. Returns the
// first row not taken: the end of the rows, or a row for the general way (a row that is not
// plain, the start row, a row before the stop for the stop-imaging ray, a step whose arithmetic
// fails).
size_t Tracer::paraxialRun(const std::vector<SurfaceRow>& rows, size_t k, RayCode code,
                           int startSurf, int& lastRowSurf) {
  TraceResults& r = r_;
  const int colour = Colour(code);
  const SurfaceRow* const rowData = rows.data();
  const PreparedRow* const prepData = prepared_.data();
  const size_t rowCount = rows.size();
  const int lastSurf = r.lastSurf;
  const bool fromStop = RowOf(code).start == RayStart::Stop;
  auto takes = [&](size_t at) {
    return at < rowCount && prepData[at].plain[colour] && rowData[at].surf != startSurf &&
           !(fromStop && rowData[at].surf < stopSurf_);
  };
  if (!takes(k)) return k;
  const size_t first = k;
  double* const y = r.rayY[code].data();
  RowChain c = chain();
  double u = r.finalU[code], lastU = 0;
  int lastS = 0;
  for (; takes(k); ++k) {
    const SurfaceRow& row = rowData[k];
    const PreparedRow& pr = prepData[k];
    const int s = row.surf;
    const double n = c.indexAfter(row, pr, colour);
    const double ys = y[s - 1] + c.distance(row) * u;
    const double uOut = ParaxialRefract(ys, u, pr.invR, IsCurved(row.type), {c.objIndex, n});
    if (!Finite(ys) || !Finite(uOut)) break;
    passDirection(s, pr.flip[colour]);
    y[s] = ys;
    lastU = u;
    u = uOut;
    if (s == lastSurf) r.endU[code] = uOut;
    if (uOut != 0) noteImageDistance(ys, uOut);  // -y / u'
    c.pass(n, pr.tilt);
    lastS = s;
  }
  if (k == first) return k;
  r.curRay = code;
  rayU_ = lastU;
  r.finalU[code] = u;
  setChain(c);
  lastRowSurf = lastS;
  return k;
}

// One attempt of a paraxial ray (paraxial, focal-length, stop-imaging) through the rows: y from
// the transfer, u' from the paraxial refraction. The stop-imaging ray starts at the stop. A plain row takes the
// short way (paraxialRun); any other row, and a step whose arithmetic fails, takes readRow.
Tracer::Flow Tracer::paraxialAttempt(const std::vector<SurfaceRow>& rows, const TraceInputs& in,
                                     TraceCall& call, TraceSink& sink, int& lastRowSurf) {
  TraceResults& r = r_;
  const RayCode cur = ray_;
  const bool fromStop = RowOf(cur).start == RayStart::Stop;
  const int startSurf = fromStop ? stopSurf_ : 1;
  auto& y = r.rayY[cur];
  for (size_t k = 0; k < rows.size(); ++k) {
    if (shortWay_) {
      k = paraxialRun(rows, k, cur, startSurf, lastRowSurf);
      if (k == rows.size()) break;
    }
    const SurfaceRow& row = rows[k];
    const PreparedRow& pr = prepared_[k];
    if (fromStop && !row.readFailed && row.type != SurfaceType::New && row.surf < stopSurf_)
      continue;  // the stop-imaging ray starts at the stop
    const int s = row.surf;
    const Flow flow = readRow(row, pr, in, call, sink);
    if (flow != Flow::Next) return flow;
    r.curRay = cur;
    if (s == startSurf) {
      startRay(row, in, call);
    } else {
      rayU_ = r.finalU[cur];
      const double ys = y[s - 1] + dist_ * rayU_;
      if (!Finite(ys)) return lost(s);
      y[s] = ys;
    }
    const double u =
        ParaxialRefract(y[s], rayU_, invR_, IsCurved(surfType_), {objIndex_, surfN_});
    if (!Finite(u)) return lost(s);
    r.finalU[cur] = u;
    if (s == r.lastSurf) r.endU[cur] = r.finalU[cur];
    if (r.finalU[cur] != 0) noteImageDistance(y[s], r.finalU[cur]);  // -y / u'
    endSurface();
    lastRowSurf = s;
  }
  return Flow::Next;
}

// The step of a real ray (not the stop-imaging or pupil-scan ray) at a plane or sphere row into
// h, true when it passes cleanly: a real intersection, no total internal reflection, every result finite, inside
// the clear aperture where that is tested. Changes nothing else.
[[gnu::always_inline]] inline bool Tracer::cleanStep(const SurfaceRow& row, const PreparedRow& pr, SinCos u, double p,
                              Media md, RayCode c, bool testAperture, RealHit& h) {
  h.x = h.y = h.pOut = kNaN;  // a result the step does not reach stays NaN
  int16_t status = 0;         // rays other than the stop-imaging and pupil-scan rays never change it
  const bool tilted = pr.tilt.angle != 0;
  if (row.type != SurfaceType::Sphere || pr.invR == 0) {
    if (tilted)
      TracePlaneT<true>(u, p, pr.tilt, md, c, status, h);
    else
      TracePlaneT<false>(u, p, pr.tilt, md, c, status, h);
  } else {
    if (tilted)
      TraceSphereT<true>(u, p, pr.invR, pr.tilt, md, c, status, h);
    else
      TraceSphereT<false>(u, p, pr.invR, pr.tilt, md, c, status, h);
  }
  return h.status == HitStatus::Ok && Finite(h.x + h.y + h.pOut + h.uOut.s + h.uOut.c) &&
         !(testAperture && pr.apertureHalf < std::abs(h.y));
}

// The short way of a real code (one ray, or both rays of a pair) through the plain plane and
// sphere rows from row k on: both rays of a pair are stepped into local values, and only when
// each passes cleanly (a real intersection, no total internal reflection, finite results,
// inside the clear aperture where that is tested) are they committed. The run's state (the
// rays' slope and p', the index and tilt the next row looks back at) stays in locals from row
// to row and goes back to the members once, when the run ends.
// Returns the first row not taken: the end of the rows, or a row for the general way, which
// then does exactly what it would have done.
template <int sides>
size_t Tracer::fastRun(const std::vector<SurfaceRow>& rows, size_t k, const RunSpec& spec,
                       int& lastRowSurf) {
  TraceResults& r = r_;
  const RayCode code = spec.code;
  const int colour = spec.colour;
  // The rays of the run in their order: a pair's top and bottom ray, or the one ray twice.
  const RayCode top = code, last = sides == 2 ? PartnerOf(code) : code;
  const RayCode cur[2] = {top, last};
  // The rows and their prepared values, held apart from the members the run writes.
  const SurfaceRow* const rowData = rows.data();
  const PreparedRow* const prepData = prepared_.data();
  const size_t rowCount = rows.size();
  auto takes = [&](size_t at) {
    return at < rowCount && prepData[at].fastReal[colour] && rowData[at].surf != 1;
  };
  if (!takes(k)) return k;
  const size_t first = k;

  SinCos u[sides];
  double p[sides];
  for (int i = 0; i < sides; ++i) {
    u[i] = r.finalU[cur[i]].sinCos();
    p[i] = r.traceRayWork[cur[i]];
  }
  RowChain chainState = chain();
  SinCos lastU, lastRefr;
  double lastH = 0;
  int lastS = 0;
  const int lastSurf = r.lastSurf;
  auto* rayX0 = r.rayX[top].data();
  auto* rayY0 = r.rayY[top].data();
  auto* rayX1 = r.rayX[last].data();
  auto* rayY1 = r.rayY[last].data();

  for (; takes(k); ++k) {
    const SurfaceRow& row = rowData[k];
    const PreparedRow& pr = prepData[k];
    const int s = row.surf;
    const double dist = chainState.distance(row);
    const double n = chainState.indexAfter(row, pr, colour);
    const Media md{chainState.objIndex, n};
    const SinCos turn = axisTurnSC_[s - 1];
    // One side's transfer and step into h; false when the row must take the general way.
    auto step = [&](SinCos uPrev, double pPrev, RayCode c, SinCos& ua, double& pa, RealHit& h) {
      ua = Turned(uPrev, turn);
      pa = dist * ua.s + pPrev;
      return Finite(pa) && cleanStep(row, pr, ua, pa, md, c, spec.testAperture, h);
    };
    RealHit hit0, hit1;
    SinCos ua0, ua1;
    double pa0 = 0, pa1 = 0;
    bool clean = step(u[0], p[0], top, ua0, pa0, hit0);
    if (sides == 2) clean = step(u[sides - 1], p[sides - 1], last, ua1, pa1, hit1) && clean;
    if (!clean) break;

    passDirection(s, pr.flip[colour]);
    rayX0[s] = hit0.x;
    rayY0[s] = hit0.y;
    u[0] = hit0.uOut;
    p[0] = hit0.pOut;
    if (sides == 2) {
      rayX1[s] = hit1.x;
      rayY1[s] = hit1.y;
      u[sides - 1] = hit1.uOut;
      p[sides - 1] = hit1.pOut;
    }
    if (s == lastSurf)
      for (int i = 0; i < sides; ++i) r.endU[cur[i]].setSinCos(u[i]);
    lastU = sides == 2 ? ua1 : ua0;
    lastH = sides == 2 ? pa1 : pa0;
    lastRefr = sides == 2 ? hit1.refr : hit0.refr;
    if (spec.columns) writeColumns(s, last);
    if (code == RayCode::Parabasal) axisTurn(s, u[0], u[sides - 1]);
    imageDistance(s, spec.point, pr.tilt.angle != 0, u[0], u[sides - 1], p[0], p[sides - 1]);
    chainState.pass(n, pr.tilt);
    lastS = s;
  }

  if (k == first) return k;  // the first row's step was not clean: nothing taken
  for (int i = 0; i < sides; ++i) {
    r.finalU[cur[i]].setSinCos(u[i]);
    r.traceRayWork[cur[i]] = p[i];
  }
  rayU_.setSinCos(lastU);
  rayH_ = lastH;
  r.refrAngle.setSinCos(lastRefr);
  r.curRay = last;
  setChain(chainState);
  lastRowSurf = lastS;
  return k;
}

// One attempt of a real code through the rows: the pairs (top ray, then bottom ray at every
// surface) and the single rays.
//
// A plain plane or sphere row after the first takes the short way: both rays of a pair are
// stepped into local values, and only when each passes cleanly (a real intersection, no total
// internal reflection, finite results, inside the clear aperture where that is tested) are
// they committed, with the slope and p' kept in registers from row to row. Anything else
// leaves the row untouched for the general way (readRow, startRay, realRayStep), which then
// does exactly what it would have done.
// realAttempt for one ray (sides 1) or a pair (sides 2), so that the pair's values stay in
// registers.
template <int sides>
Tracer::Flow Tracer::realAttemptOf(const std::vector<SurfaceRow>& rows, const TraceInputs& in,
                                   TraceCall& call, TraceSink& sink, int& lastRowSurf) {
  TraceResults& r = r_;
  const RayCode code = ray_;
  const bool pair = sides == 2;
  const int colour = Colour(code);
  const int point = std::clamp<int>(call.pointIdx, 0, kMaxPoint + 1);
  // The ray columns of this code, a pair's after its bottom ray: a plain trace writes them.
  const bool columns = call.pointIdx == 0 && FamilyOf(code) != kNoFamily;
  // The pupil scan reports its failures through TraceStatus: always the general way.
  const bool fast = shortWay_ && code != RayCode::PupilScan && call.xParam != Sweep::HTanU;
  const bool testAperture = code == RayCode::Marginal;
  // The rays of the run in their order: a pair's top and bottom ray, or the one ray twice.
  const RayCode top = code, last = sides == 2 ? PartnerOf(code) : code;
  const RayCode cur[2] = {top, last};

  const RunSpec spec{code, colour, point, columns, testAperture};

  for (size_t k = 0; k < rows.size(); ++k) {
    if (fast) {
      k = fastRun<sides>(rows, k, spec, lastRowSurf);
      if (k == rows.size()) break;
    }
    const SurfaceRow& row = rows[k];
    const PreparedRow& pr = prepared_[k];
    const int s = row.surf;
    Flow flow = readRow(row, pr, in, call, sink);
    if (flow != Flow::Next) return flow;
    for (int i = 0; i < sides; ++i) {
      r.curRay = cur[i];
      SinCos ui;
      if (s == 1) {
        startRay(row, in, call);
        ui = rayU_.sinCos();
        RealHit h;
        if (fast && pr.fastReal[colour] &&
            cleanStep(row, pr, ui, rayH_, {objIndex_, surfN_}, cur[i], testAperture, h)) {
          // What realRayStep does with a clean step.
          r.rayX[cur[i]][static_cast<size_t>(s)] = h.x;
          r.rayY[cur[i]][static_cast<size_t>(s)] = h.y;
          r.traceRayWork[cur[i]] = h.pOut;
          r.refrAngle.setSinCos(h.refr);
          r.finalU[cur[i]].setSinCos(h.uOut);
          if (s == r.lastSurf) r.endU[cur[i]] = r.finalU[cur[i]];
          if (columns && i == sides - 1) writeColumns(s, r.curRay);
          continue;
        }
      } else {
        // The transfer: U in the new arriving frame, p from the new vertex.
        ui = Turned(r.finalU[cur[i]].sinCos(), axisTurnSC_[s - 1]);
        rayU_.setSinCos(ui);
        const double h = dist_ * ui.s + r.traceRayWork[cur[i]];
        if (!Finite(h)) return missed(s, in, call, sink);
        rayH_ = h;
      }
      flow = realRayStep(s, ui, in, call, sink);
      if (flow != Flow::Next) return flow;
      if (s == r.lastSurf) r.endU[cur[i]] = r.finalU[cur[i]];
      if (columns && i == sides - 1) writeColumns(s, r.curRay);
    }
    const SinCos ut = r.finalU[code].sinCos();
    const SinCos ub = pair ? r.finalU[last].sinCos() : SinCos{};
    if (code == RayCode::Parabasal) axisTurn(s, ut, ub);
    imageDistance(s, point, surfTilt_ != 0, ut, ub, r.traceRayWork[code],
                  pair ? r.traceRayWork[last] : 0.0);
    endSurface();
    lastRowSurf = s;
  }
  return Flow::Next;
}

Tracer::Flow Tracer::realAttempt(const std::vector<SurfaceRow>& rows, const TraceInputs& in,
                                 TraceCall& call, TraceSink& sink, int& lastRowSurf) {
  if (IsPairTop(ray_)) return realAttemptOf<2>(rows, in, call, sink, lastRowSurf);
  return realAttemptOf<1>(rows, in, call, sink, lastRowSurf);
}

// Both parabasal rays passed surface s: the axis turns with them. The mean of the two slopes
// is the direction of the sum of their unit vectors; an untilted system has a symmetric pair
// and no turn, found without an atan2.
void Tracer::axisTurn(int s, SinCos t, SinCos b) {
  TraceResults& r = r_;
  const double sy = t.s + b.s, cx = t.c + b.c;
  if (sy == 0 && cx > 0) {
    r.axisTurn[s] = 0;
    axisTurnSC_[s] = {};
  } else if (const double a = std::atan2(sy, cx); Finite(a)) {
    r.axisTurn[s] = a;
    const double k = 1 / std::sqrt(sy * sy + cx * cx);
    axisTurnSC_[s] = {sy * k, cx * k};
  }
  Set(r.axisAngle[s], r.axisAngle[s - 1] + r.axisTurn[s]);
  if (s == r.lastSurf) {
    r.lastAxisTurn = r.axisTurn[s];
    lastAxisTurnSC_ = axisTurnSC_[s];
  }
}

// The surface step of the real ray r.curRay, arriving with slope u and distance rayH_.
inline Tracer::Flow Tracer::realRayStep(int s, SinCos u, const TraceInputs& in,
                                        const TraceCall& call, TraceSink& sink) {
  TraceResults& r = r_;
  const RayCode cur = r.curRay;
  const size_t at = static_cast<size_t>(s);
  RealHit hit;
  hit.x = r.rayX[cur][at];
  hit.y = r.rayY[cur][at];
  hit.uOut = r.finalU[cur].sinCos();
  hit.pOut = r.traceRayWork[cur];
  const Media md{objIndex_, surfN_};
  const bool tilted = surfTilt_ != 0;
  switch (surfType_) {
    case SurfaceType::Sphere:
      if (surfR_ != 0) {
        if (tilted)
          TraceSphereT<true>(u, rayH_, invR_, tilt_, md, r.curRay, r.traceStatus, hit);
        else
          TraceSphereT<false>(u, rayH_, invR_, tilt_, md, r.curRay, r.traceStatus, hit);
        break;
      }
      [[fallthrough]];  // a "Sphere" of radius 0 is its vertex plane
    case SurfaceType::Flat:
    case SurfaceType::Iris:
      if (tilted)
        TracePlaneT<true>(u, rayH_, tilt_, md, r.curRay, r.traceStatus, hit);
      else
        TracePlaneT<false>(u, rayH_, tilt_, md, r.curRay, r.traceStatus, hit);
      break;
    case SurfaceType::Ellipse:
    case SurfaceType::Hyperbola:
    case SurfaceType::Parabola:
    case SurfaceType::General:
    case SurfaceType::New:  // never reached: a New row ends the trace before its step
      if ((surfType_ == SurfaceType::Parabola || surfType_ == SurfaceType::General) &&
          call.pointIdx == 0)
        surfEcc_ = 1;
      hit.isectH = r.isectH;
      hit.sagRoot = r.sagRoot;
      TraceConic(u, rayH_, surfR_, surfEcc_, surfB_, surfC_, surfD_, 1e-12 * surfDia_, tilt_, md,
                 r.curRay, r.traceStatus, hit);
      r.isectH = hit.isectH;
      r.sagRoot = hit.sagRoot;
      break;
  }
  // A point or direction that is no finite number is no intersection either.
  if (hit.status == HitStatus::Ok && !Finite(hit.x + hit.y + hit.pOut + hit.uOut.s + hit.uOut.c))
    hit.status = HitStatus::Missed;
  if (hit.status == HitStatus::Missed) return missed(s, in, call, sink);
  Set(r.rayX[cur][at], hit.x);
  Set(r.rayY[cur][at], hit.y);
  Set(r.traceRayWork[cur], hit.pOut);
  if (hit.status == HitStatus::Tir) {
    r.refrAngle = kArcSinFailed;
    if (r.marginalRetries == 0 && call.pointIdx == 0) sink.message(TirMessage(s));
    if (TopOf(cur) != RayCode::Marginal) return Flow::EndLoop;
    r.traceStatus = kIndexMissing;
  } else {
    r.refrAngle.setSinCos(hit.refr);
    if (Finite(hit.uOut.s) && Finite(hit.uOut.c)) r.finalU[cur].setSinCos(hit.uOut);
    if (r.traceStatus == kRayBlocked) return Flow::EndLoop;
  }
  // The clear aperture: the pupil scan tests every ray, a plain trace the marginal rays.
  const bool marginal = TopOf(cur) == RayCode::Marginal;
  if (call.xParam == Sweep::HTanU || marginal) {
    const bool isBlocked = apertureHalf_ < std::abs(r.rayY[cur][at]) || r.traceStatus == kIndexMissing;
    if (isBlocked) {
      if (marginal) return blocked(s, in, call, sink);
      r.traceStatus = kRayBlocked;
      return Flow::EndLoop;
    }
  }
  return Flow::Next;
}

Tracer::Flow Tracer::missed(int surf, const TraceInputs& in, const TraceCall& call,
                            TraceSink& sink) {
  TraceResults& r = r_;
  const RayCode cur = r.curRay;
  r.refrAngle = 0;
  if (TopOf(cur) == RayCode::Marginal) return blocked(surf, in, call, sink);
  if (cur == RayCode::PupilScan) r.traceStatus = kRayBlocked;
  return lost(surf);
}

Tracer::Flow Tracer::blocked(int surf, const TraceInputs& in, const TraceCall& call,
                             TraceSink& sink) {
  TraceResults& r = r_;
  if (call.xParam == Sweep::None && r.marginalRetries == 0 && in.zoomRetrace == 0 &&
      in.printing == 0 && in.fromSpotMenu == 0 && in.fanMode == 0)
    sink.message(Hint6Message(surf));
  if (r.marginalRetries < 100) {
    ++r.marginalRetries;
    r.traceStatus = kTraceOk;
    return Flow::RetryMarginal;
  }
  if (call.xParam == Sweep::None) sink.message(NoAxialRaysMessage());
  r.traceStatus = kNoAxialRay;
  return Flow::EndLoop;
}

// The image distance after surface s (RayResults of the code): a pair's at every surface, for
// the crossing point of the pair that RayLocalZ and RayLocalY keep per surface; every other
// code only notes the surface's numerator and denominator, and endImageDistance divides
// once for the last surface that defined it (the value that would have stood at the end).
inline void Tracer::imageDistance(int s, int point, bool tilted, SinCos ut, SinCos ub,
                                  double pt, double pb) {
  TraceResults& r = r_;
  const RayCode code = ray_;
  if (code == RayCode::Paraxial) return;
  const bool pair = IsPairTop(code);
  const size_t at = static_cast<size_t>(s);
  if (!tilted) {
    if (!pair) {
      if (ut.s != 0) noteImageDistance(pt, ut.s);  // -p' / sin U'
      return;
    }
    double& rr = rayResult(code, point);
    if (ut.s != 0) {
      const double v = -pt / ut.s;
      if (Finite(v))
        rr = v;
      else if (s == r.lastSurf)
        imageLost_ = true;
      r.rayLocalZ[code][at] = rr;
      r.rayLocalY[code][at] = 0;
    } else if (s == r.lastSurf && std::abs(rr) > 1e10) {
      rr = 0;
    }
    return;
  }
  if (!pair) {
    const double sv = Minus(ut, axisTurnSC_[s]).s;  // sin(U' - AxisTurn)
    if (sv != 0) noteImageDistance(pt, sv);
    return;
  }
  double& rr = rayResult(code, point);
  const RayCode t = code, b = PartnerOf(code);
  double& lz = r.rayLocalZ[t][at];
  double& ly = r.rayLocalY[t][at];
  const double tt = ut.tan();
  if (!(ub == ut)) {
    const double tb = ub.tan();
    Set(lz, (tb * r.rayX[b][at] - tt * r.rayX[t][at] - r.rayY[b][at] + r.rayY[t][at]) / (tb - tt));
  }
  Set(ly, (lz - r.rayX[t][at]) * tt + r.rayY[t][at]);
  Set(rr, r.direction[s] * std::sqrt(lz * lz + ly * ly));
  if (s == r.lastSurf) {
    if (Minus(ub, lastAxisTurnSC_).s != 0) {
      const double v = r.direction[s] * std::abs(pb / Minus(ub, axisTurnSC_[s]).s);
      if (Finite(v))
        rr = v;
      else
        imageLost_ = true;
    } else
      rr = 0;
  }
}

void Tracer::endImageDistance(int point) {
  if (!imageDefined_) return;
  imageDefined_ = false;
  const double v = -imageNum_ / imageDen_;
  if (Finite(v))
    rayResult(ray_, point) = v;
  else
    imageLost_ = true;
}

// The ray columns of surface s after the ray cur, the last one traced of its family (a pair's
// bottom ray): every column of the family from the points of its rays.
inline void Tracer::writeColumns(int s, RayCode cur) {
  TraceResults& r = r_;
  RowRayColumns& row = r.columns[static_cast<size_t>(s)];
  const RayFamily family = FamilyOf(cur);
  if (family != kNoFamily && !IsPairTop(cur)) {
    const FamilyColumns& f = kFamilyColumns[family];
    for (int k = f.first; k < f.first + f.count; ++k) {
      const RayColumnRow& column = kRayColumns[static_cast<size_t>(k)];
      const auto& points = column.coordinate == RayCoordinate::X ? r.rayX : r.rayY;
      row.value[column.column] = points[column.code][static_cast<size_t>(s)];
    }
    row.writtenMask |= static_cast<uint8_t>(1u << family);
  }
  if (row.writtenMask) r.columnSurfaces[s >> 6] |= uint64_t{1} << (s & 63);
}

bool Tracer::endOfCode(int lastRowSurf, const TraceInputs& in) {
  TraceResults& r = r_;
  if (IsPairTop(ray_)) r.curRay = PartnerOf(r.curRay);  // a pair ends on its top ray
  if (ray_ == RayCode::Parabasal) {
    r.lastSurf = static_cast<Integer>(lastRowSurf);
    const int last = std::clamp(lastRowSurf, 0, kMaxSurf);
    r.imageAxisTurn = r.axisTurn[last];
    imageAxisTurnSC_ = axisTurnSC_[last];
  }
  if (ray_ == RayCode::Marginal && r.marginalRetries != 0 && retraceDone_ == 0) {
    retraceDone_ = -1;
    return true;
  }
  // Where the drawn pairs meet behind the last surface.
  if (IsPairTop(ray_) && FamilyOf(ray_) != kNoFamily && lastRowSurf == r.lastSurf && lastRowSurf > 0) {
    r.endLocalZ[ray_] = r.rayLocalZ[ray_][static_cast<size_t>(lastRowSurf)];
    r.endLocalY[ray_] = r.rayLocalY[ray_][static_cast<size_t>(lastRowSurf)];
  }
  // The object values for the drawing, read again after every code.
  r.objDistText = in.objectDistance;
  if (r.objDistText.isNumber()) r.objDistText = ObjectAt(r.objDistText.value);
  if (in.objectAngleValid) {
    double angle = kQuarterPi * in.objectAngleDeg / 45;
    if (in.multipleUoMode == -1)
      angle *= 1 - static_cast<double>(r.passCount - 1) / (in.multipleUoRays + 1);
    Set(r.objAngle, angle);
  }
  if (in.objectHeightValid) r.objHeight = in.objectHeight;
  return false;
}

}  // namespace vm::engine
