#include "optics/trace_rx.h"


#include "optics/trace_publish.h"
#include "platform/db/recordset.h"
#include "platform/vb.h"

namespace vm::optics {

namespace {

using engine::ObjectDistance;
using engine::SurfaceRow;

// Messages through the program's dialogs; each reduced pass is published.
class DialogSink : public engine::TraceSink {
 public:
  explicit DialogSink(AppState& state) : state_(state) {}
  void message(const engine::TraceMessage& m) override {
    if (!state_.dialogs) return;
    const QString text = QString::fromUtf8(m.text.c_str());
    if (m.title.empty())
      state_.dialogs->msgBox(text, vbOKOnly);
    else
      state_.dialogs->msgBox(text, vbOKOnly, QString::fromUtf8(m.title.c_str()));
  }
  void endOfPass(const engine::Tracer&, const engine::TraceCall& call) override {
    PublishTracePass(state_, call);
  }

 private:
  AppState& state_;
};

// An index column: Null stays "missing" for N and No; a missing red or blue index is -2.
double IndexValue(const Value& v, double whenNull) {
  bool ok = false;
  const double d = v.toDouble(&ok);
  return ok && !v.isEmpty() ? d : whenNull;
}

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

int64_t ChangeCount(db::Database& db) { return db.totalChanges(); }

}  // namespace

void ReadWorkingCopy(db::Database& db, std::vector<SurfaceRow>& rows, engine::TraceInputs& in) {
  // Ordered by Surf: the trace needs the rows in surface order, and an edit that inserts a
  // surface may leave the table's own order otherwise.
  auto rs = db.query(QStringLiteral("SELECT * FROM [Rx Detail Temp] ORDER BY Surf"));
  const int fSurf = rs->fieldIndex("Surf"), fType = rs->fieldIndex("Type"),
            fMedium = rs->fieldIndex("Medium"), fDia = rs->fieldIndex("Diameter"),
            fR = rs->fieldIndex("R_of_C"), fEcc = rs->fieldIndex("Ecc"),
            fB = rs->fieldIndex("BVal"), fC = rs->fieldIndex("CVal"), fD = rs->fieldIndex("DVal"),
            fTilt = rs->fieldIndex("mAxis"), fX = rs->fieldIndex("XDist"),
            fN = rs->fieldIndex("N"), fNo = rs->fieldIndex("No"), fNred = rs->fieldIndex("Nred"),
            fNblue = rs->fieldIndex("Nblue"), fName = rs->fieldIndex("RxName");
  auto num = [&](int f) { return f < 0 ? 0.0 : rs->value(f).toDouble(); };
  rows.clear();
  rows.reserve(static_cast<size_t>(rs->recordCount()));
  QString rxName;
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
    SurfaceRow row;
    bool okSurf = false, okDia = false;
    const Value surf = fSurf < 0 ? Value::null() : rs->value(fSurf);
    const Value dia = fDia < 0 ? Value::null() : rs->value(fDia);
    const Value type = fType < 0 ? Value::null() : rs->value(fType);
    const double s = surf.toDouble(&okSurf);
    row.diameter = engine::Round3(dia.toDouble(&okDia));
    row.readFailed = !okSurf || surf.isEmpty() || !okDia || dia.isEmpty() || !type.isText();
    row.surf = static_cast<engine::Integer>(okSurf && s >= 0 && s <= engine::kMaxSurf ? s : 0);
    row.type = engine::SurfaceTypeFromText(type.toString().toStdString());
    // The numeric fields of a row are read as numbers, an empty one as 0.
    row.radius = engine::Round3(num(fR));
    row.ecc = num(fEcc);
    row.b = num(fB);
    row.c = num(fC);
    row.d = num(fD);
    row.tiltDeg = num(fTilt);
    row.xdist = num(fX);
    row.n = fN < 0 ? engine::kNullIndex : IndexValue(rs->value(fN), engine::kNullIndex);
    row.no = fNo < 0 ? engine::kNullIndex : IndexValue(rs->value(fNo), engine::kNullIndex);
    row.nred = fNred < 0 ? -2 : IndexValue(rs->value(fNred), -2);
    row.nblue = fNblue < 0 ? -2 : IndexValue(rs->value(fNblue), -2);
    const QString medium = fMedium < 0 ? QString() : rs->value(fMedium).toString();
    row.medium = medium.toStdString();
    row.reflecting = medium == QLatin1String("MIRROR") || medium == QLatin1String("TIR");
    if (rows.empty() && fName >= 0) rxName = rs->value(fName).toString();
    rows.push_back(std::move(row));
  }

  // The prescription record of the first row, the name bound as a parameter.
  in.rxFound = false;
  if (rows.empty()) return;
  auto rx = db.query(
      QStringLiteral("SELECT [Dia(1)], [Design nm], [Units] FROM [Rx] WHERE RxName = ?"),
      {Value(rxName)});
  if (rx->eof()) return;
  bool okDia = false;
  const double dia1 = rx->value(0).toDouble(&okDia);
  if (!okDia || rx->value(0).isEmpty()) return;
  in.rxFound = true;
  in.dia1 = dia1;
  in.designNm = static_cast<float>(rx->value(1).toDouble());
  in.unitsInch = rx->value(2).toString() == QLatin1String("in");
}

void TraceRxWith(AppState& state, const TraceControls& controls, int16_t FirstRay,
                 int16_t LastRay, const QString& XParam, float XRangeFrac, float XMin, float XMax,
                 int16_t& PointIdx, int16_t SubIdx) {
  TraceState& ts = state.trace;
  db::Database* db = state.app.ProgramDb.get();
  if (!db) return;

  // The working copy, read once per call (a sweep or scan point may reuse the last read).
  const bool seriesPoint = PointIdx > 0 || XParam == QLatin1String("HTanU");
  const int64_t changes = ChangeCount(*db);
  const bool reuse = seriesPoint && ts.snapshotDb == db && ts.snapshotChanges == changes &&
                     ts.snapshotReadGeneration == ts.SnapshotGeneration;
  if (!reuse) {
    try {
      ReadWorkingCopy(*db, ts.snapshot, ts.snapshotRecord);
    } catch (const db::DbError&) {
      // An unreadable working copy traces nothing, as an empty one.
      ts.snapshot.clear();
      ts.snapshotRecord.rxFound = false;
    }
    ts.snapshotDb = db;
    ts.snapshotChanges = ChangeCount(*db);
    ts.snapshotReadGeneration = ts.SnapshotGeneration;
    ++ts.snapshotReads;
  }

  engine::TraceInputs in = ts.snapshotRecord;
  in.objectDistance = ObjectDistanceFrom(controls.objectDistance);
  in.objectAngleValid = NumberFrom(controls.objectAngle, in.objectAngleDeg);
  in.objectHeightValid = NumberFrom(controls.objectHeight, in.objectHeight);
  double zone = 0;
  in.zoneValid = NumberFrom(controls.zone, zone);
  in.zone = static_cast<float>(zone);
  in.sweepSurf = Val(controls.surf);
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

  engine::TraceCall call;
  call.firstRay = FirstRay;
  call.lastRay = LastRay;
  call.xParam = engine::SweepFromText(XParam.toStdString());
  call.xRangeFrac = XRangeFrac;
  call.xMin = XMin;
  call.xMax = XMax;
  call.pointIdx = PointIdx;
  call.subIdx = SubIdx;
  call.plotX = ts.PlotData.get(PointIdx, 0);

  engine::TraceResults& r = ts.tracer.results();
  r.hintShown = ts.HintShown;
  DialogSink sink(state);
  ts.tracer.trace(ts.snapshot, in, call, sink);
  ts.HintShown = r.hintShown;
  PointIdx = call.pointIdx;
  // Rays traced before an early end (no axial ray, a missing index) wrote their columns too.
  WriteRayColumns(state);

  // What the trace stores into the callers' tables.
  const int p = call.pointIdx;
  if (r.plotXWritten) ts.PlotData.store(p, 0, call.plotX);
  if (r.pupilScanLWritten && SubIdx >= 0 && SubIdx < static_cast<int>(ts.PupilScanL.size()))
    ts.PupilScanL[static_cast<size_t>(SubIdx)] = r.pupilScanL;
  if (r.end == engine::TraceEnd::PupilScan) {
    ts.HTanUData.store(r.curRay, p, r.scanAngle);
    if (p >= 0 && p <= engine::kMaxPoint)
      ts.PlotData.store(p, 4, static_cast<float>(r.rayResult(r.curRay, p)));
  } else if (r.end == engine::TraceEnd::Reduced && p > 0 && p <= engine::kMaxPoint) {
    const float cols[] = {r.marginalSpherical[p], r.zonalSpherical[p], r.sineOffense[p],
                          static_cast<float>(r.rayResult(2, p)),
                          static_cast<float>(r.rayResult(3, p)),
                          r.longitudinalColor[p], r.tangentialComa[p], r.distortionPct[p],
                          r.fieldCurvature[p]};
    for (int c = 0; c < 9; ++c) ts.PlotData.store(p, c + 1, cols[c]);
  }
}

}  // namespace vm::optics
