#pragma once
// TraceRx: the real-ray trace of the working copy [Rx Detail Temp]. It reads the working copy,
// the prescription record [Rx] and the main window's object, zone and surface boxes once per
// call, runs the engine (optics/engine/), and leaves the results in AppState::trace, where the
// read-outs, the ray drawing, the plots and the spot analysis find them.
#include <QString>
#include <cstdint>

#include "app/app_state.h"
#include "optics/engine/trace_engine.h"
#include "optics/working_copy.h"

namespace vm::optics {

// The texts of the main-window boxes the trace reads, and the current surface.
struct TraceControls {
  QString objectDistance;  // TextObjectDistance: "-INF" or a number
  QString objectAngle;     // TextObjectAngle, degrees
  QString objectHeight;    // TextObjectHeight
  QString zone;            // TextZone
  int surf = 0;            // the current surface (0 for none), the swept row of a sweep
};

// TraceRx(FirstRay, LastRay, XParam, XRangeFrac, XMin, XMax, PointIdx, SubIdx): the trace,
// reading the boxes of the active main window (empty texts without one). A plain trace passes
// Sweep::None and zeros; an XY-plot sweep its parameter, range and PointIdx 1..101; a pupil scan
// Sweep::HTanU with the scan point in SubIdx (PointIdx is then set to SubIdx). Messages go
// through AppState::dialogs.
//
// The working copy and its [Rx] record are read when the program database's connection has
// changed something since the last read (Database::changeStamp: every row it inserted, updated
// or deleted, also in the linked data file, a script, a file attached) or
// workingCopy.Generation was bumped; otherwise the trace reuses the snapshot (optics/
// working_copy.h). A series of 101 points, and the plain traces of an unchanged prescription,
// therefore read the database once. The ray columns written back do not count as a change.
void TraceRx(AppState& state, engine::RayCode FirstRay, engine::RayCode LastRay, engine::Sweep XParam,
             float XRangeFrac, float XMin, float XMax, int16_t& PointIdx, int16_t SubIdx);
// A plain trace: Sweep::None, every other argument 0.
void TraceRx(AppState& state, engine::RayCode FirstRay, engine::RayCode LastRay);

// The boxes of the active main window.
TraceControls ReadTraceControls(const AppState& state);

// The object and zone inputs of the box texts as a trace parses them (the rest left default).
engine::TraceInputs ObjectAndZoneOf(const TraceControls& controls);

// What a trace over copy reads besides its rows: the [Rx] record (kept under the snapshot's
// rule), the box texts and the trace options. The benchmarks give the engine the same inputs.
engine::TraceInputs TraceInputsFor(AppState& state, const WorkingCopy& copy,
                                   const TraceControls& controls);

// TraceRx with the box texts given.
void TraceRxWith(AppState& state, const TraceControls& controls, engine::RayCode FirstRay,
                 engine::RayCode LastRay, engine::Sweep XParam, float XRangeFrac, float XMin, float XMax,
                 int16_t& PointIdx, int16_t SubIdx);

// A plain trace over a snapshot the caller holds: the redraw (DrawRx) reads the working copy
// once and traces it twice.
void TraceRxOn(AppState& state, WorkingCopy& copy, const TraceControls& controls,
               engine::RayCode FirstRay, engine::RayCode LastRay);

// The end of each reduced pass of a trace over copy: read-outs, ray columns of the working copy
// and the ray drawing. Defined by the publication code.
void PublishTracePass(AppState& state, const engine::TraceCall& call, WorkingCopy& copy);

}  // namespace vm::optics
