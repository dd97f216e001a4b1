#include "optics/trace_rx.h"

#include <utility>

#include "app/table_columns.h"
#include "optics/engine/units.h"
#include "optics/trace_publish.h"
#include "optics/trace_state.h"
#include "platform/db/statement.h"
#include "platform/vb.h"

namespace vm::optics {

namespace {

using engine::ObjectDistance;

// The missing-index message, whatever medium it names.
bool IsMissingIndex(const engine::TraceMessage& m) {
  static const std::string lead = [] {
    const std::string text = engine::MissingIndexMessage("").text;
    return text.substr(0, text.find('\''));
  }();
  return m.title.empty() && m.text.compare(0, lead.size(), lead) == 0;
}

// Messages through the program's dialogs; each reduced pass is published.
class DialogSink : public engine::TraceSink {
 public:
  DialogSink(AppState& state, WorkingCopy& copy) : state_(state), copy_(copy) {}
  void message(const engine::TraceMessage& m) override {
    if (!state_.dialogs) return;
    TraceState& ts = state_.trace;
    if (ts.MissingIndexScopes > 0 && IsMissingIndex(m)) {
      if (ts.MissingIndexSaid) return;
      ts.MissingIndexSaid = true;
    }
    // By its length: a medium quoted in the text may hold a NUL.
    const QString text = QString::fromUtf8(m.text.data(), static_cast<qsizetype>(m.text.size()));
    if (m.title.empty())
      state_.dialogs->msgBox(text, vbOKOnly);
    else
      state_.dialogs->msgBox(text, vbOKOnly, QString::fromUtf8(m.title.c_str()));
  }
  void endOfPass(const engine::Tracer& tracer, const engine::TraceCall& call) override {
    PublishTracePass(state_, call, copy_);
    // The trace says so itself when a red index is missing; a missing blue one is said once a
    // call, where the rays are drawn: its image distance and rays are left out. A printed copy
    // draws again what the screen shows, and the screen has said it.
    const engine::TraceResults& r = tracer.results();
    if (!blueMissingSaid_ && r.blueIndexMissing && !r.redIndexMissing && call.pointIdx == 0 &&
        r.partialTrace == 0 && state_.trace.Printing != -1) {
      blueMissingSaid_ = true;
      message(engine::RedBlueMissingMessage());
    }
  }

 private:
  AppState& state_;
  WorkingCopy& copy_;
  bool blueMissingSaid_ = false;
};

ObjectDistance ObjectDistanceFrom(const QString& text) {
  if (text == QLatin1String("-INF")) return ObjectDistance::infinite();
  bool ok = false;
  const double d = Value(text).toDouble(&ok);
  if (!ok || text.trimmed().isEmpty()) return {};
  return ObjectDistance::number(d);
}

bool NumberFrom(const QString& text, double& out) {
  bool ok = false;
  const double d = Value(text).toDouble(&ok);
  if (!ok || text.trimmed().isEmpty()) return false;
  out = d;
  return true;
}

// The prescription record [Rx] of the working copy's first row, the name bound as a parameter.
void ReadRxRecord(db::Database& db, const WorkingCopy& copy, engine::TraceInputs& in) {
  in.rxFound = false;
  if (copy.rows.empty()) return;
  // The statement's columns, in the order it selects them.
  enum : int { kDia1, kDesignNm, kUnits };
  static const QString sql = QStringLiteral("SELECT [%1], [%2], [%3] FROM [Rx] WHERE RxName = ?")
                                 .arg(app::FieldName(RxField::Dia1), app::FieldName(RxField::DesignNm),
                                      app::FieldName(RxField::Units));
  db::Statement rx = db.prepare(sql, db::Reuse::Yes);
  rx.bindText(1, copy.rows.front().RxName.toString());
  if (!rx.step()) return;
  const Value dia = rx.column(kDia1);
  bool okDia = false;
  const double dia1 = dia.toDouble(&okDia);
  if (!okDia || dia.isEmpty()) return;
  in.rxFound = true;
  in.dia1 = dia1;
  in.designNm = static_cast<float>(rx.column(kDesignNm).toDouble());
  const db::Statement::Cell units = rx.cell(kUnits);
  in.unitsInch = units.kind == Value::Kind::Text && engine::InInches(units.text);
}

// The record for a trace over copy: read with the rows, then kept while the connection changes
// nothing (the same rule as the rows'; DrawRx's write of Dia(1) between its two traces is a
// change, so its focal-length trace reads the record again).
const engine::TraceInputs& RxRecordFor(AppState& state, db::Database& db, const WorkingCopy& copy) {
  TraceState& ts = state.trace;
  const bool reuse = ts.rxRecordDb == db.serial() && ts.rxRecordChanges == db.changeStamp() &&
                     ts.rxRecordCopy == copy.serial && copy.serial != 0;
  if (!reuse) {
    // A record that cannot be read leaves the previous trace's pupil, wavelength and units.
    if (!SkipFailedStep(state.skippedSteps, [&] { ReadRxRecord(db, copy, ts.rxRecord); }))
      ts.rxRecord.rxFound = false;
    ts.rxRecordDb = db.serial();
    ts.rxRecordChanges = db.changeStamp();
    ts.rxRecordCopy = copy.serial;
  }
  return ts.rxRecord;
}

}  // namespace

engine::TraceInputs ObjectAndZoneOf(const TraceControls& c) {
  engine::TraceInputs in;  // a text that is no number leaves the default
  in.objectDistance = ObjectDistanceFrom(c.objectDistance);
  in.objectAngleValid = NumberFrom(c.objectAngle, in.objectAngleDeg);
  in.objectHeightValid = NumberFrom(c.objectHeight, in.objectHeight);
  double zone = 0;
  in.zoneValid = NumberFrom(c.zone, zone);
  in.zone = static_cast<float>(zone);
  return in;
}

namespace {

// The inputs the boxes give, parsed again only when a text changed.
const engine::TraceInputs& BoxInputs(TraceState& ts, const TraceControls& c) {
  TraceState::ParsedBoxes& p = ts.parsedBoxes;
  if (p.valid && p.objectDistance == c.objectDistance && p.objectAngle == c.objectAngle &&
      p.objectHeight == c.objectHeight && p.zone == c.zone && p.surf == c.surf)
    return p.inputs;
  p.valid = false;
  engine::TraceInputs& in = p.inputs;
  in = ObjectAndZoneOf(c);
  in.sweepSurf = c.surf;
  p.objectDistance = c.objectDistance;
  p.objectAngle = c.objectAngle;
  p.objectHeight = c.objectHeight;
  p.zone = c.zone;
  p.surf = c.surf;
  p.valid = true;
  return in;
}

}  // namespace

engine::TraceInputs TraceInputsFor(AppState& state, const WorkingCopy& copy,
                                   const TraceControls& controls) {
  TraceState& ts = state.trace;
  engine::TraceInputs in = RxRecordFor(state, *state.app.ProgramDb, copy);
  // The rays are of the wavelength the indices were written for, which a wavelength picked or
  // typed but not stored makes another than the record's: the tolerances take the rays'.
  if (ts.indicesNm) in.designNm = *ts.indicesNm;
  if (const TraceState::EditedPupil& p = ts.editedPupil;
      p.set && in.rxFound && !copy.rows.empty() && copy.rows.front().RxName.toString() == p.rxName)
    in.dia1 = p.dia1;
  const engine::TraceInputs& boxes = BoxInputs(ts, controls);
  in.objectDistance = boxes.objectDistance;
  in.objectAngleValid = boxes.objectAngleValid;
  in.objectAngleDeg = boxes.objectAngleDeg;
  in.objectHeightValid = boxes.objectHeightValid;
  in.objectHeight = boxes.objectHeight;
  in.zoneValid = boxes.zoneValid;
  in.zone = boxes.zone;
  in.sweepSurf = boxes.sweepSurf;
  in.fanMode = ts.FanMode;
  in.fanZones = ts.FanZones;
  in.multipleUoMode = ts.MultipleUoMode;
  in.multipleUoRays = ts.MultipleUoRays;
  in.obliqueTopPct = ts.ObliqueTopPct;
  in.obliqueBotPct = ts.ObliqueBotPct;
  in.chiefPct = ts.ChiefPct;
  in.tiltedRefractor = ts.TiltedRefractor;
  in.zoomRetrace = ts.ZoomRetrace;
  in.printing = ts.Printing;
  in.fromSpotMenu = ts.FromSpotMenu;
  in.plotSurf = ts.PlotSurf;
  in.xCurrent = ts.XCurrent;
  in.heldCurvature = ts.HeldCurvature;
  in.holdElementCurvature = ts.HoldElementCurvature;
  in.holdEqualRadii = ts.HoldEqualRadii;
  in.holdOppositeDist = ts.HoldOppositeDist;
  in.holdEqualSurfaces = ts.HoldEqualSurfaces;
  return in;
}

namespace {

// One call of the trace over copy.
void RunTrace(AppState& state, WorkingCopy& copy, const TraceControls& controls, engine::RayCode FirstRay,
              engine::RayCode LastRay, engine::Sweep XParam, float XRangeFrac, float XMin, float XMax,
              int16_t& PointIdx, int16_t SubIdx) {
  TraceState& ts = state.trace;
  const engine::TraceInputs in = TraceInputsFor(state, copy, controls);

  engine::TraceCall call;
  call.firstRay = FirstRay;
  call.lastRay = LastRay;
  call.xParam = XParam;
  call.xRangeFrac = XRangeFrac;
  call.xMin = XMin;
  call.xMax = XMax;
  call.pointIdx = PointIdx;
  call.subIdx = SubIdx;
  call.plotX = ts.PlotData.get(PointIdx, PlotColumn::X);

  engine::TraceResults& r = ts.tracer.results();
  r.hintShown = ts.HintShown;
  r.tiltLimitShown = ts.TiltLimitShown;
  DialogSink sink(state, copy);
  ts.tracer.trace(MeridionalRowsOf(state, copy, in.unitsInch), in, call, sink);
  ts.HintShown = r.hintShown;
  ts.TiltLimitShown = r.tiltLimitShown;
  PointIdx = call.pointIdx;
  // Rays traced before an early end (no axial ray, a missing index) wrote their columns too.
  WriteRayColumns(state, copy);

  // What the trace stores into the callers' tables.
  const int p = call.pointIdx;
  if (r.plotXWritten) ts.PlotData.store(p, PlotColumn::X, call.plotX);
  if (r.pupilScanLWritten && SubIdx >= 0 && SubIdx < static_cast<int>(ts.PupilScanL.size()))
    ts.PupilScanL[static_cast<size_t>(SubIdx)] = r.pupilScanL;
  if (r.end == engine::TraceEnd::PupilScan) {
    ts.HTanUData.store(r.curRay, p, r.scanAngle);
    if (p >= 0 && p <= engine::kMaxPoint)
      ts.PlotData.store(p, PlotColumn::MarginalL, static_cast<float>(r.rayResult(r.curRay, p)));
  } else if (r.end == engine::TraceEnd::Reduced && p > 0 && p <= engine::kMaxPoint) {
    const std::pair<PlotColumn, float> point[] = {
        {PlotColumn::MarginalSpherical, r.marginalSpherical[p]},
        {PlotColumn::ZonalSpherical, r.zonalSpherical[p]},
        {PlotColumn::Osc, r.sineOffense[p]},
        {PlotColumn::MarginalL, static_cast<float>(r.rayResult(RayCode::Marginal, p))},
        {PlotColumn::ZonalL, static_cast<float>(r.rayResult(RayCode::Zonal, p))},
        {PlotColumn::Chromatic, r.longitudinalColor[p]},
        {PlotColumn::TangentialComa, r.tangentialComa[p]},
        {PlotColumn::Distortion, r.distortionPct[p]},
        {PlotColumn::FieldCurvature, r.fieldCurvature[p]}};
    for (const auto& [column, value] : point) ts.PlotData.store(p, column, value);
  }
}

}  // namespace

void TraceRxWith(AppState& state, const TraceControls& controls, engine::RayCode FirstRay,
                 engine::RayCode LastRay, engine::Sweep XParam, float XRangeFrac, float XMin, float XMax,
                 int16_t& PointIdx, int16_t SubIdx) {
  if (!state.app.ProgramDb) return;
  // The working copy as it stands: read again only after a change.
  const std::shared_ptr<WorkingCopy> copy = CurrentWorkingCopy(state);
  RunTrace(state, *copy, controls, FirstRay, LastRay, XParam, XRangeFrac,
           XMin, XMax, PointIdx, SubIdx);
}

void TraceRxOn(AppState& state, WorkingCopy& copy, const TraceControls& controls,
               engine::RayCode FirstRay, engine::RayCode LastRay) {
  if (!state.app.ProgramDb) return;
  int16_t point = 0;
  RunTrace(state, copy, controls, FirstRay, LastRay, engine::Sweep::None, 0, 0, 0,
           point, 0);
}

}  // namespace vm::optics
