#pragma once
// The trace's share of the program state: the options and sweep inputs that the Trace menu,
// the XY plot, the drawing and the spot menu set before a trace, the tables the sweeping
// callers dimension, and the results the last trace left (the engine's TraceResults plus the
// snapshot of the working copy it traced).
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "app/made_from.h"
#include "optics/code_point_table.h"
#include "optics/engine/trace_engine.h"
#include "optics/plot_table.h"
#include "optics/read_outs.h"
#include "optics/surface_snapshot.h"
#include "optics/working_copy.h"
#include "platform/value.h"

namespace vm::optics {

struct TraceState {
  // ---- Trace options (Trace menu), read by every trace ----
  int16_t FanMode = 0;         // -1 while Draw Rays > Fan is ticked
  int16_t FanZones = 0;        // fan zones; fewer than 1 is traced as 1
  int16_t MultipleUoMode = 0;  // -1 while Draw Rays > Multiple Uo is ticked
  int16_t MultipleUoRays = 3;  // additional object angles
  int16_t ObliqueTopPct = 0, ObliqueBotPct = 0, ChiefPct = 0;  // pupil positions 1..101
  // Flags of the drawing and spot analysis that the trace reads.
  int16_t ZoomRetrace = 0;      // -1 while View > Zoom traces again
  int16_t Printing = 0;         // -1 while PrintRx prints a copy
  int16_t FromSpotMenu = 0;     // -1 while the spot menu's own trace runs
  int16_t TiltedRefractor = 0;  // -1 when DrawRx found a tilted refracting surface
  // The missing-index message is shown once per prescription; loading another one clears it.
  int16_t HintShown = 0;
  // So is the message of a tilt beyond the limit; loading another one clears it too.
  int16_t TiltLimitShown = 0;
  // One missing-index message per command: while a OneMissingIndexMessage scope is open, the
  // traces after the first that says it do not say it again.
  int MissingIndexScopes = 0;
  bool MissingIndexSaid = false;

  // ---- Sweep inputs (XY plot) ----
  // The parameter the last XY plot swept (chosen with the sweep; None after a cancelled range
  // question), or HTanU after a pupil plot.
  engine::Sweep PlotXParam = engine::Sweep::None;
  float XRangeFrac = 0, XMin = 0, XMax = 0;
  float XCurrent = 0;
  int16_t PlotSurf = 0;
  int16_t HoldElementCurvature = 0, HoldEqualRadii = 0, HoldOppositeDist = 0,
          HoldEqualSurfaces = 0;
  float HeldCurvature = 0;

  // ---- Tables the sweeping callers dimension; the trace stores into them ----
  PlotTable PlotData;               // for sweeps and scans
  CodePointTable HTanUData;         // by ray code and point
  std::vector<double> PupilScanL;   // (0 To 101)
  // The surface snapshot of the XY Plot and Spot Diagram menus (optics/surface_snapshot.h).
  SurfaceSnapshot surfaces;

  // ---- Results of the last trace ----
  engine::Tracer tracer;  // keeps TraceStatus, EFL, RayResults, FinalU, RayX, RayY, ...
  const engine::TraceResults& results() const { return tracer.results(); }
  int16_t TraceStatus() const { return tracer.results().traceStatus; }
  // Forgets how the last trace ended (TraceStatus() is kTraceOk until the next trace): a new
  // design wavelength does this before its redraw, so View > Refresh, which reads the status
  // after that redraw, sees no stale failure where the redraw stopped before it traced.
  void ForgetTraceStatus() { tracer.results().traceStatus = engine::kTraceOk; }
  // EFL as the program holds it: a number, or the text "INF".
  Value EFL() const {
    const auto& r = tracer.results();
    return r.eflInfinite ? Value(QStringLiteral("INF")) : Value(r.efl);
  }
  double ParaxImageZ() const { return tracer.results().paraxImageZ; }
  // The read-outs the last plain trace published (blank after the views that clear them); the
  // main window's boxes show them.
  ReadOuts readOuts;
  // The paraxial read-out is on show, which Spot Diagram > Paraxial Image Plane needs. Its box
  // is never hidden: every showing of the read-outs (ShowReadOuts, the clearing ones too)
  // leaves it shown.
  bool paraxialReadOutShown = true;
  // The read-outs last made, the values they were made of and the inputs of the trace that gave
  // them (app/made_from.h): a trace that leaves the same values (a redraw of an unchanged
  // prescription) shows the same texts, made once; read-outs on show whose inputs are no longer
  // current are blanked (app/stale_things.h); a pupil plot takes its reference from them and
  // traces again first when the indices are now of another wavelength (from.nm).
  struct MadeReadOuts {
    bool valid = false;
    ReadOutValues values;
    ReadOuts readOuts;
    app::MadeFrom from;
  } madeReadOuts;

  // ---- The working copy as the last trace read it ----
  // The rows (optics/working_copy.h) and the [Rx] record of the first row, reused while the
  // program database's connection changed nothing (its changeStamp). Bump
  // workingCopy.Generation to force a new read of both.
  WorkingCopyCache workingCopy;
  engine::TraceInputs rxRecord;  // rxFound, dia1, designNm, unitsInch
  int64_t rxRecordChanges = -1;  // the connection's changeStamp when it was read
  uint64_t rxRecordDb = 0;       // the connection's serial
  uint64_t rxRecordCopy = 0;     // the serial of the snapshot it belongs to
  // The design wavelength (nm, as a Single) the working copy's indices were last computed for,
  // none while an index update has not finished: the traces are at this wavelength, whatever the
  // design box shows since, and a focal length is stored only when it is the stored one.
  std::optional<float> indicesNm;
  // The object medium No was last written for (with indicesNm), and the red and blue items (0
  // to 12) Nred and Nblue were last written for; -1 while an update has not finished.
  QString indicesObjectMedium;
  int indicesRed = -1, indicesBlue = -1;
  // The pupil of edits not stored yet: surface 1's diameter of the working copy of rxName as the
  // last redraw found it. The traces take it in place of the record's Dia(1), which keeps the
  // stored surfaces' until the edits are saved.
  struct EditedPupil {
    QString rxName;
    double dia1 = 0;
    bool set = false;
  } editedPupil;

  // The main window's boxes as the last trace parsed them (the texts, and the object, zone and
  // surface inputs read from them): a series of 101 points reads the same texts 101 times.
  struct ParsedBoxes {
    QString objectDistance, objectAngle, objectHeight, zone;  // the texts parsed
    int surf = 0;                                             // the current surface
    bool valid = false;
    engine::TraceInputs inputs;  // objectDistance .. sweepSurf as read from the texts
  } parsedBoxes;

  // What the end of a plain trace's pass hands on for drawing: the rays over the snapshot that
  // was traced. The display registers it (display::DrawRays); without it nothing is drawn.
  std::function<void(AppState&, const WorkingCopy&)> drawRays;
};

// Opened by a command that draws or traces the same rows more than once (Trace > Axial &
// Oblique, File > Import, a value pick): the missing-index message comes once for the command.
class OneMissingIndexMessage {
 public:
  explicit OneMissingIndexMessage(TraceState& ts) : ts_(ts) {
    if (ts_.MissingIndexScopes++ == 0) ts_.MissingIndexSaid = false;
  }
  ~OneMissingIndexMessage() {
    if (--ts_.MissingIndexScopes == 0) ts_.MissingIndexSaid = false;
  }
  OneMissingIndexMessage(const OneMissingIndexMessage&) = delete;
  OneMissingIndexMessage& operator=(const OneMissingIndexMessage&) = delete;

 private:
  TraceState& ts_;
};

}  // namespace vm::optics
