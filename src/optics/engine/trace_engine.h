#pragma once
// The real-ray trace of a prescription: the rays -5..13 (optics/engine/ray_code.h) traced surface by surface
// through a snapshot of the working copy, and reduced to image distances, focal length and
// aberrations. Plain computation: no Qt, no database, no controls; every buffer is a fixed
// array sized for the program's limits (99 surfaces, points 0..101), so nothing is allocated
// per call, pass, ray or surface. Conventions: see surface_math.h.
//
// The caller (vm::optics::TraceRx) builds the snapshot and the inputs, runs Tracer::trace and
// publishes what it leaves in TraceResults; messages and the end of each pass go through
// TraceSink.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "optics/engine/ray_code.h"
#include "optics/engine/surface_math.h"
#include "optics/engine/surface_type.h"
#include "optics/engine/trace_status.h"

namespace vm::engine {

using Integer = int16_t;
using Single = float;

inline constexpr int kMaxPoint = 101;   // point 0 = plain trace, 1..101 sweep/scan points

// A missing index value (Null in the working copy).
inline constexpr double kNullIndex = -1e300;

// One row of the working copy, as the trace reads it.
struct SurfaceRow {
  Integer surf = 0;
  SurfaceType type = SurfaceType::Flat;  // New where Type names no type (readFailed)
  bool readFailed = false;  // Diameter or Surf could not be read, or Type names no type
  // Diameter and R_of_C: the meridional trace takes them rounded to a thousandth of a
  // millimetre (MeridionalLength), the skew trace as they are stored.
  double diameter = 0;
  double radius = 0;
  double ecc = 0, b = 0, c = 0, d = 0;
  double tiltDeg = 0;  // mAxis
  double xdist = 0;    // XDist
  double n = kNullIndex, no = kNullIndex, nred = -2, nblue = -2;
  bool reflecting = false;  // Medium is "MIRROR" or "TIR"
  std::string medium;
};

// Rounds to 3 decimals, a half going to the even neighbour.
double Round3(double x);
// A length as the meridional trace reads R_of_C and Diameter: rounded to 3 decimals of a
// millimetre, in the prescription's own unit (an inch length as the millimetres it stands
// for), so that a prescription traces alike in inches and in millimetres.
double MeridionalLength(double length, bool unitsInch);

// The object distance as the trace holds it: "-INF", a number, or text that is neither.
struct ObjectDistance {
  enum class Kind : uint8_t { Infinite, Number, Invalid } kind = Kind::Invalid;
  double value = 0;
  static ObjectDistance infinite() { return {Kind::Infinite, 0}; }
  static ObjectDistance number(double v) { return {Kind::Number, v}; }
  bool isInfinite() const { return kind == Kind::Infinite; }
  bool isNumber() const { return kind == Kind::Number; }
};

// What a call sweeps (XParam): one value per parameter of an XY-plot sweep, at the swept
// surface (the current surface) where the parameter is a surface's.
enum class Sweep : uint8_t {
  None,  // a plain trace
  R,     // the radius
  E,     // the eccentricity
  B,     // the aspheric coefficients B, C and D
  C,
  D,
  T,     // the distance to the next surface
  Z,     // the zone
  I,     // the index behind the surface
  O,     // the object distance
  HTanU,  // a pupil-scan point (no sweep)
};

// Everything the trace reads besides the surface rows, read once per call by the caller.
struct TraceInputs {
  // The prescription record [Rx] of the first row; when missing, the pupil diameter, design
  // wavelength and units of the previous trace stand.
  bool rxFound = true;
  double dia1 = 0;        // [Dia(1)]
  Single designNm = 0;    // [Design nm]
  bool unitsInch = false; // [Units] is exactly "in"
  // Main-window controls.
  ObjectDistance objectDistance;  // TextObjectDistance
  bool objectAngleValid = true;
  double objectAngleDeg = 0;      // TextObjectAngle
  bool objectHeightValid = true;
  double objectHeight = 0;        // TextObjectHeight
  bool zoneValid = true;
  Single zone = 0.707f;           // TextZone
  double sweepSurf = 0;           // the current surface
  // Trace options (Trace menu).
  Integer fanMode = 0, fanZones = 0;
  Integer multipleUoMode = 0, multipleUoRays = 3;
  Integer obliqueTopPct = 0, obliqueBotPct = 0, chiefPct = 0;
  Integer tiltedRefractor = 0, zoomRetrace = 0, printing = 0, fromSpotMenu = 0;
  // Sweep inputs (XY plot).
  Integer plotSurf = 0;
  Single xCurrent = 0, heldCurvature = 0;
  Integer holdElementCurvature = 0, holdEqualRadii = 0, holdOppositeDist = 0,
          holdEqualSurfaces = 0;
};

// The arguments of one call of TraceRx.
struct TraceCall {
  RayCode firstRay = RayCode::Paraxial, lastRay = RayCode::Paraxial;
  Sweep xParam = Sweep::None;
  Single xRangeFrac = 0, xMin = 0, xMax = 0;
  Integer pointIdx = 0;  // in/out: a pupil scan sets it to subIdx
  Integer subIdx = 0;
  // The swept value of point pointIdx as the caller holds it (PlotData's X column; the holds
  // read it); the trace updates it.
  Single plotX = 0;
};

// How a call ended.
enum class TraceEnd : uint8_t {
  Reduced,       // the passes ran to their end with the reduction
  FocalOnly,     // a trace from the focal-length or pupil-scan ray, or ending at the parabasal: EFL only
  PupilScan,     // Sweep::HTanU: no reduction
  NoAxialRay,    // TraceStatus -3
  NewRow,        // a row of Type "New" (or an unreadable row): nothing reduced
  MissingIndex,  // TraceStatus -4 at the reading of a row
  TiltLimit,     // |mAxis| > kMaxTiltDeg on code 0
};

// Messages of the trace, with the exact texts the user sees.
struct TraceMessage {
  std::string text;
  std::string title;  // empty: the application title
};

class Tracer;

// Receives the trace's messages (OK button) and the end of each pass. endOfPass runs after
// every reduced pass (the read-outs, ray columns and ray drawing of that pass).
class TraceSink {
 public:
  virtual ~TraceSink() = default;
  virtual void message(const TraceMessage& m) = 0;
  virtual void endOfPass(const Tracer&, const TraceCall&) {}
};

// The values of the ray columns of one row, and which families this call wrote.
struct RowRayColumns {
  RayColumnArray<double> value{};
  uint8_t writtenMask = 0;  // bit per RayFamily
};

// An angle the trace carries as its sine and cosine and turns into radians only when it is
// read (and the other way round): an atan2 costs about as much as a whole surface step, and
// most of these angles are read by nobody in a sweep or a scan. It reads and assigns like the
// plain double it stands for; paraxial slopes (codes 0, 6, 7) and fixed values are set as
// numbers.
class LazyAngle {
 public:
  LazyAngle() = default;
  LazyAngle(double v) { *this = v; }  // NOLINT: used like the double it stands for
  LazyAngle& operator=(double v) {
    value_ = v;
    hasValue_ = true;
    hasSinCos_ = v == 0;
    if (hasSinCos_) sc_ = {};
    return *this;
  }
  void setSinCos(SinCos sc) {
    sc_ = sc;
    hasSinCos_ = true;
    hasValue_ = false;
  }
  void set(double v, SinCos sc) {
    value_ = v;
    sc_ = sc;
    hasValue_ = hasSinCos_ = true;
  }
  operator double() const {  // NOLINT
    if (!hasValue_) {
      value_ = sc_.angle();
      hasValue_ = true;
    }
    return value_;
  }
  SinCos sinCos() const {
    if (!hasSinCos_) {
      sc_ = SinCos::Of(value_);
      hasSinCos_ = true;
    }
    return sc_;
  }

 private:
  mutable SinCos sc_;
  mutable double value_ = 0;
  mutable bool hasValue_ = true, hasSinCos_ = true;
};

// The results a trace leaves, named as the program names them.
struct TraceResults {
  Integer traceStatus = kTraceOk;  // a TraceStatus
  TraceEnd end = TraceEnd::Reduced;
  // Kept between calls.
  double pupilDia = 0, savedPupilDia = 0;
  Integer lastSurf = 0;
  Integer hintShown = 0;  // the missing-index message once per prescription
  Integer tiltLimitShown = 0;  // the tilt-limit message once per prescription
  bool eflInfinite = true;
  double efl = 0;
  double paraxImageZ = 0;
  std::array<double, kMaxSurf + 1> axisTurn{}, axisAngle{};
  double lastAxisTurn = 0;
  std::array<Integer, kMaxSurf + 1> direction{};
  CodeArray<double> traceRayWork;
  CodeArray<LazyAngle> endU;
  CodeArray<double> endLocalZ, endLocalY;
  ObjectDistance objDistText;  // object values for the drawing
  double objAngle = 0, objHeight = 0;
  LazyAngle margStartU, zoneStartU;
  double sagRoot = 1, isectH = 0;
  LazyAngle refrAngle;
  RayCode curRay = RayCode::Paraxial;
  bool parabasalLabel = false;  // the paraxial read-out's caption: "Parabasal l'" (true) or "Paraxial l'"
  bool labelSet = false;        // the caption was set by this call
  // Created anew (zero) at the start of every pass.
  CodeArray<LazyAngle> finalU;
  CodeArray<std::array<double, kMaxPoint + 2>> rayResults;  // by code and point
  CodeArray<std::array<double, kMaxSurf + 1>> rayX, rayY;   // by code and Surf
  // Where the rays of a pair cross behind each surface, by the pair's top ray and Surf.
  CodeArray<std::array<double, kMaxSurf + 1>, RayCode::Blue> rayLocalZ, rayLocalY;
  std::array<Single, kMaxPoint + 2> marginalSpherical{}, zonalSpherical{}, sineOffense{},
      longitudinalColor{}, tangentialComa{}, distortionPct{}, fieldCurvature{};
  std::array<double, kMaxPoint + 2> chiefImageHeight{};
  // Scalars: 0 when the call starts, kept from pass to pass.
  Single marginalTolerance = 0, zonalTolerance = 0, colorTolerance = 0, comaTolerance = 0,
         secondarySpectrum = 0, lateralColor = 0, effectiveDiameter = 0, fNumber = 0;
  double imageAxisTurn = 0, exitPupilZ = 0, sineRatio = 0, tangentialFocusZ = 0,
         tangentialHeight = 0;
  Single idealImageHeight = 0;
  Single designNm = 0;
  bool unitsInch = false;
  // Bookkeeping for the publication.
  Integer redBlueMsgShown = 0;
  Integer partialTrace = 0;
  Integer passCount = 0;       // passes still to run, the current one included
  Integer marginalRetries = 0;
  bool tracedOblique = false;  // the oblique rays were traced in this pass
  // CodeBit(c) set: code c went through every row of this pass and its image
  // distance is a number. A code that was lost (it missed a surface, met total internal
  // reflection, or its arithmetic gave no finite number) or not reached leaves its bit clear,
  // and nothing reduced from it is a result.
  uint32_t tracedCodes = 0;
  // The surface at which the first ray of this pass was lost without a message of its own
  // (it missed the surface, or its path gave no finite number); 0 for none.
  Integer lostSurf = 0;
  // A design index of -2 (missing) was traced through, after its message was shown once.
  bool designIndexMissing = false;
  // An index of -2 (missing) for red or blue light was traced through in this pass: those rays
  // and what is reduced from them are no results.
  bool redIndexMissing = false, blueIndexMissing = false;
  // The start ray's axial intercept (PupilScanL(subIdx)) when the call wrote it.
  bool pupilScanLWritten = false;
  double pupilScanL = 0;
  // The point's X in PlotData when the call wrote it (the swept value, or 0 for no axial ray).
  bool plotXWritten = false;
  // Pupil-scan point: the scanning ray's image-side angle (HTanUData), 0 when it was blocked.
  double scanAngle = 0;
  std::array<RowRayColumns, kMaxSurf + 1> columns{};  // by Surf
  // Bit s set: columns[s] has families written since the last clearColumnWrites.
  std::array<uint64_t, 2> columnSurfaces{};
  bool columnsWritten(int s) const { return (columnSurfaces[s >> 6] >> (s & 63)) & 1u; }

  double rayResult(RayCode code, int point) const { return rayResults[code][static_cast<size_t>(point)]; }
  double x(RayCode code, int surf) const { return rayX[code][static_cast<size_t>(surf)]; }
  double y(RayCode code, int surf) const { return rayY[code][static_cast<size_t>(surf)]; }
};

// The trace. One instance keeps the state the program keeps between calls.
class Tracer {
 public:
  // Traces call.firstRay..call.lastRay through rows (ascending Surf) with the inputs.
  void trace(const std::vector<SurfaceRow>& rows, const TraceInputs& in, TraceCall& call,
             TraceSink& sink);

  const TraceResults& results() const { return r_; }
  TraceResults& results() { return r_; }
  // Forget which ray columns were written (after the caller stored them).
  void clearColumnWrites();
  // With false every row takes the general way: the short way for plain rows is checked
  // against it (it must give the same results to the bit).
  void setShortWay(bool on) { shortWay_ = on; }

 private:
  enum class Flow : uint8_t { Next, EndLoop, RetryMarginal, Return };

  // What the trace works out once per call for each row, so that no ray repeats it.
  struct PreparedRow {
    double tiltDeg = 0;       // the mAxis the tilt below belongs to
    Tilt tilt;                // mAxis in radians, with its sine, cosine and tangent
    double invR = 0;          // 1 / R_of_C, 0 for a plane
    double apertureHalf = 0;  // 0.5001 x Diameter x cos T, the clear-aperture limit
    // Per colour (design, red, blue): the index column, whether it turns the direction
    // (-1), and whether the row reads without any of readRow's rarer branches (a readable
    // row, an index that is a number other than -2, a tilt within the limit, no sweep hook);
    // fastReal adds that the surface is a plane or a sphere.
    double index[3] = {};
    bool flip[3] = {};
    bool plain[3] = {};
    bool fastReal[3] = {};
  };

  // The start of every call: the values the reduction keeps set to 0, and the number of passes.
  void startCall(const TraceInputs& in);
  // The pupil-scan store: the image-side angle of the scanning ray, 0 when it was blocked.
  void storeScanAngle();
  void prepareRows(const std::vector<SurfaceRow>& rows, const TraceInputs& in,
                   const TraceCall& call);
  void endSurface(double n, const Tilt& tilt);
  void startPass(const std::vector<SurfaceRow>& rows, const TraceInputs& in,
                 const TraceCall& call);
  Flow readRow(const SurfaceRow& row, const PreparedRow& pr, const TraceInputs& in,
               TraceCall& call, TraceSink& sink);
  void startRay(const SurfaceRow& row, const TraceInputs& in, TraceCall& call);
  Flow paraxialAttempt(const std::vector<SurfaceRow>& rows, const TraceInputs& in,
                       TraceCall& call, TraceSink& sink, int& lastRowSurf);
  Flow realAttempt(const std::vector<SurfaceRow>& rows, const TraceInputs& in, TraceCall& call,
                   TraceSink& sink, int& lastRowSurf);
  template <int sides>
  Flow realAttemptOf(const std::vector<SurfaceRow>& rows, const TraceInputs& in,
                     TraceCall& call, TraceSink& sink, int& lastRowSurf);
  // What one row hands the next along a run of the short way (the index and tilt the next
  // row's distance and refraction look back at), carried in locals and given back to the
  // members (surfN_, objIndex_, prevN_, prevTilt_, prevSinTilt_) when the run ends.
  struct RowChain {
    double surfN, objIndex, prevN, prevTilt, prevSinTilt;
    // Dist of the row: after a tilted refracting surface, measured along the refracted axis.
    double distance(const SurfaceRow& row) const;
    // The index after the row for the colour: a mirror turns the index before it.
    double indexAfter(const SurfaceRow& row, const PreparedRow& pr, int colour) const {
      return row.reflecting ? -objIndex : pr.index[colour];
    }
    void pass(double n, const Tilt& tilt) {
      surfN = n;
      objIndex = std::abs(n);
      prevN = n;
      prevTilt = tilt.angle;
      prevSinTilt = tilt.sc.s;
    }
  };
  RowChain chain() const { return {surfN_, objIndex_, prevN_, prevTilt_, prevSinTilt_}; }
  void setChain(const RowChain& c);
  size_t paraxialRun(const std::vector<SurfaceRow>& rows, size_t k, RayCode code, int startSurf,
                     int& lastRowSurf);
  // What a real code's attempt hands the short way (see fastRun).
  struct RunSpec {
    RayCode code;
    int colour, point;
    bool columns, testAperture;
  };
  template <int sides>
  size_t fastRun(const std::vector<SurfaceRow>& rows, size_t k, const RunSpec& spec,
                 int& lastRowSurf);
  Flow realRayStep(int surf, SinCos u, const TraceInputs& in, const TraceCall& call,
                   TraceSink& sink);
  bool cleanStep(const SurfaceRow& row, const PreparedRow& pr, SinCos u, double p, Media md,
                 RayCode cur, bool testAperture, RealHit& h);
  void axisTurn(int surf, SinCos top, SinCos bottom);
  void endSurface() { endSurface(surfN_, tilt_); }
  // The direction of travel after surface s: the one before it, turned by a mirror's index.
  void passDirection(int s, bool flip) {
    r_.direction[s] = static_cast<Integer>(flip ? -r_.direction[s - 1] : r_.direction[s - 1]);
  }
  void noteImageDistance(double num, double den) {
    imageDefined_ = true;
    imageNum_ = num;
    imageDen_ = den;
  }
  Flow blocked(int surf, const TraceInputs& in, const TraceCall& call, TraceSink& sink);
  // The ray r.curRay does not get past surface s: a marginal ray is tried again lower, any
  // other is lost.
  Flow missed(int surf, const TraceInputs& in, const TraceCall& call, TraceSink& sink);
  // The ray ends at surface s without a result; the first such surface of the pass is kept,
  // unless the ray was traced through a missing index, which its own message has told.
  Flow lost(int surf) {
    const RayLight light = LightOf(ray_);
    const bool indexMissing = r_.designIndexMissing || (light == RayLight::Red && r_.redIndexMissing) ||
                              (light == RayLight::Blue && r_.blueIndexMissing);
    if (r_.lostSurf == 0 && !indexMissing) r_.lostSurf = static_cast<Integer>(surf);
    return Flow::EndLoop;
  }
  void imageDistance(int surf, int point, bool tilted, SinCos ut, SinCos ub, double pt,
                     double pb);
  void endImageDistance(int point);
  void applySweepValue(TraceCall& call);
  void applyHolds(const SurfaceRow& row, const TraceInputs& in, const TraceCall& call);
  bool endOfCode(int lastRowSurf, const TraceInputs& in);
  void reduce(TraceCall& call, const TraceInputs& in);
  // The steps of reduce, each over the image space of the pass (trace_reduction.cpp).
  struct ImageSpace;
  void reduceLongitudinal(const ImageSpace& x);
  void reduceTangential(const ImageSpace& x);
  void reduceImageHeights(const ImageSpace& x);
  void reduceSecondarySpectrum(const ImageSpace& x);
  void reduceAperture(const ImageSpace& x, const TraceInputs& in);
  void writeColumns(int surf, RayCode cur);
  SinCos objAngleSinCos();
  double& rayResult(RayCode code, int point) {
    dirtyPoints_[point >> 6] |= uint64_t{1} << (point & 63);
    return r_.rayResults[code][static_cast<size_t>(point)];
  }

  TraceResults r_;
  bool shortWay_ = true;
  std::vector<PreparedRow> prepared_;  // grows to the longest prescription, then stays

  // Values of the row being traced (loaded by readRow, changed by the sweep).
  double surfDia_ = 0, surfR_ = 0, surfEcc_ = 0, surfB_ = 0, surfC_ = 0, surfD_ = 0;
  double surfN_ = 0, surfTilt_ = 0, objIndex_ = 0, dist_ = 0;
  double invR_ = 0, apertureHalf_ = 0;
  Tilt tilt_;
  SurfaceType surfType_ = SurfaceType::Flat;
  // The start ray and the ray being traced.
  double rayX0_ = 0, startSag_ = 0, rayH_ = 0;
  LazyAngle rayU_;
  // Kept from row to row (and from call to call).
  double prevN_ = 0, prevTilt_ = 0, prevSinTilt_ = 0;
  // Sines and cosines of the axis turns, kept beside the angles in the results.
  std::array<SinCos, kMaxSurf + 1> axisTurnSC_{};
  SinCos lastAxisTurnSC_, imageAxisTurnSC_;
  double objAngleKey_ = 0;
  SinCos objAngleSC_;
  // The image distance of a code other than 1 to 5, from the last surface that defines it:
  // worked out once when the code ends instead of at every surface.
  bool imageDefined_ = false;
  double imageNum_ = 0, imageDen_ = 0;
  // The image distance of the code being traced gave no finite number after the last surface.
  bool imageLost_ = false;
  // Locals of one call.
  RayCode ray_ = RayCode::Paraxial;  // the code of the attempt (a pair's top ray)
  Integer retraceDone_ = 0;
  Single zoneFrac_ = 0;
  double objectSpaceIndex_ = 0;
  double paraxialStartU_ = 0;
  Single sweepValue_ = 0;
  Single xCurrent_ = 0;
  int stopSurf_ = 1;  // the surface at which the stop-imaging ray starts
  int dirtySurfaces_ = 0;  // per-surface arrays beyond this index hold zeros
  // Points whose per-point results (RayResults and the aberrations) are not zero.
  std::array<uint64_t, 2> dirtyPoints_{};
};

// The texts of the trace's messages.
// A name as a message quotes it: a name longer than kLongestNameInMessage bytes is cut there (on
// a character's boundary) and ends in "...", so that the message stays readable.
inline constexpr size_t kLongestNameInMessage = 60;
std::string NameInMessage(std::string_view name);
TraceMessage MissingIndexMessage(std::string_view medium);
TraceMessage TirMessage(int surf);
TraceMessage Hint6Message(int surf);
TraceMessage NoAxialRaysMessage();
TraceMessage RedBlueMissingMessage();
TraceMessage TiltLimitMessage();
TraceMessage LostRayMessage(int surf);
// VB's Str$ of a whole number: a leading blank for a value that is not negative.
std::string NumberWithLeadingBlank(int n);

}  // namespace vm::engine
