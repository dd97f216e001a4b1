#pragma once
// TraceRx: the real-ray trace of the working copy [Rx Detail Temp]. It reads the working copy,
// the prescription record [Rx] and the main window's object, zone and surface boxes once per
// call, runs the engine (optics/engine/), and leaves the results in AppState::trace, where the
// read-outs, the ray drawing, the plots and the spot analysis find them.
#include <QString>
#include <cstdint>

#include "app/app_state.h"
#include "optics/engine/trace_engine.h"

namespace vm::optics {

// The texts of the main-window boxes the trace reads.
struct TraceControls {
  QString objectDistance;  // TextObjectDistance: "-INF" or a number
  QString objectAngle;     // TextObjectAngle, degrees
  QString objectHeight;    // TextObjectHeight
  QString zone;            // TextZone
  QString surf;            // TextSurf: the current surface, the swept row of a sweep
};

// TraceRx(FirstRay, LastRay, XParam, XRangeFrac, XMin, XMax, PointIdx, SubIdx): the trace,
// reading the boxes of the active main window (empty texts without one). A plain trace passes an empty XParam and zeros; an XY-plot sweep its code,
// range and PointIdx 1..101; a pupil scan "HTanU" with the scan point in SubIdx (PointIdx is
// then set to SubIdx). Messages go through AppState::dialogs.
//
// The working copy is read once per call. A sweep point (PointIdx > 0) or a pupil-scan point
// reuses the rows read by the call before it when the program database reports no change
// since (sqlite3_total_changes64 of its connection, which counts every row that connection
// inserted, updated or deleted, also through the linked data file) and SnapshotGeneration is
// unchanged; a plain trace always reads afresh. The series of 101 points that a plot or a scan
// runs therefore reads the database once.
void TraceRx(AppState& state, int16_t FirstRay, int16_t LastRay, const QString& XParam,
             float XRangeFrac, float XMin, float XMax, int16_t& PointIdx, int16_t SubIdx);
// A plain trace: empty sweep code, every other argument 0.
void TraceRx(AppState& state, int16_t FirstRay, int16_t LastRay);

// The boxes of the active main window.
TraceControls ReadTraceControls(const AppState& state);

// TraceRx with the box texts given.
void TraceRxWith(AppState& state, const TraceControls& controls, int16_t FirstRay,
                 int16_t LastRay, const QString& XParam, float XRangeFrac, float XMin, float XMax,
                 int16_t& PointIdx, int16_t SubIdx);

// Reads the working copy and the prescription record into rows and the record part of in
// (rxFound, dia1, designNm, unitsInch). Rows come in ascending Surf order.
void ReadWorkingCopy(db::Database& db, std::vector<engine::SurfaceRow>& rows,
                     engine::TraceInputs& in);

// The end of each reduced pass of a trace: read-outs, ray columns of the working copy and the
// ray drawing. Defined by the publication code.
void PublishTracePass(AppState& state, const engine::TraceCall& call);

}  // namespace vm::optics
