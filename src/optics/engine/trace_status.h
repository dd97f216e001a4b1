#pragma once
// How the meridional trace's last ray or call ended (TraceResults::traceStatus), and the limit on
// a surface's tilt. The callers test these names, never the numbers.
#include <cstdint>

namespace vm::engine {

enum TraceStatus : int16_t {
  kTraceOk = 0,
  // The ray was stopped: it missed the surface, left its clear aperture, or (the pupil-scan
  // ray) met an arc sine beyond 1.
  kRayBlocked = 1,
  // The marginal ray found no way through the aperture after its retries.
  kNoAxialRay = -3,
  // A row had no index for the colour traced. Within a pass it also marks a marginal ray turned
  // back by total internal reflection, which is then retried like a blocked one.
  kIndexMissing = -4,
  // Set by the XY plot, not the trace: the quantity chosen had no valid point in the sweep, so
  // the next one in the cycle is to be drawn.
  kNoValidData = -99,
};

// The largest tilt of a surface (mAxis, degrees either way): the trace stops at a steeper one,
// the drawing ends there, the surface grid refuses it and an imported lens cannot have it.
inline constexpr double kMaxTiltDeg = 89;

}  // namespace vm::engine
