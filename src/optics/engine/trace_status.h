#pragma once
// How the meridional trace's last ray or call ended (TraceResults::traceStatus), and the limits
// of a prescription: its surfaces and a surface's tilt. The callers test these names, never the
// numbers.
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
};

// The most surfaces a prescription holds: Surf 1 to 99, index 0 of a table by Surf being the
// object side. The trace and the drawing hold this many, the surface grid, a library insert and
// the import refuse more.
inline constexpr int kMaxSurf = 99;

// The largest tilt of a surface (mAxis, degrees either way): the trace stops at a steeper one,
// the drawing ends there, the surface grid refuses it and an imported lens cannot have it.
inline constexpr double kMaxTiltDeg = 89;

}  // namespace vm::engine
