// The publishing end of a trace: the ray columns of the working copy, the 24 read-outs under
// the drawing with their colours, the caption of LabelD(0), and the ray drawing.
#include "optics/trace_publish.h"

#include <array>
#include <cmath>

#include "app/main_form.h"
#include "app/table_columns.h"
#include "optics/trace_state.h"
#include "platform/colors.h"
#include "platform/db/statement.h"
#include "platform/format.h"

namespace vm::optics {

namespace {

static_assert(kRayColumnCount == std::tuple_size_v<decltype(engine::RowRayColumns::value)>);

// Whether the snapshot's row holds the values the trace left for family f.
bool Holds(const WorkingRow& w, const engine::RowRayColumns& row, int f) {
  for (int k = kFamilyFirst[f]; k < kFamilyFirst[f] + kFamilyWidth[f]; ++k)
    if (!(w.ray[static_cast<size_t>(k)] == StoredRayValue(row.value[static_cast<size_t>(k)]))) return false;
  return true;
}

}  // namespace

void WriteRayColumns(AppState& state, WorkingCopy& copy) {
  TraceState& ts = state.trace;
  engine::TraceResults& r = ts.tracer.results();
  db::Database* db = state.app.ProgramDb.get();
  if (!db || (r.columnSurfaces[0] == 0 && r.columnSurfaces[1] == 0)) return;

  // The snapshot's row of each surface. While the snapshot is the working copy as it stands, a
  // family whose values its row already holds is not written again (a repeated trace of an
  // unchanged prescription writes nothing), and a surface it has no row of has none in the table
  // either. Otherwise every family the trace wrote is written.
  const bool current = IsCurrent(state, copy);
  std::array<WorkingRow*, engine::kMaxSurf + 1> rowOf{};
  for (WorkingRow& w : copy.rows)
    if (const int s = SurfaceNumberOf(w); s != 0 && !rowOf[static_cast<size_t>(s)]) rowOf[static_cast<size_t>(s)] = &w;
  struct RowWrite {
    int surf;
    unsigned mask;
  };
  std::array<RowWrite, engine::kMaxSurf> writes;
  int count = 0;
  for (int s = 1; s <= engine::kMaxSurf; ++s) {
    if (!r.columnsWritten(s)) continue;
    const engine::RowRayColumns& row = r.columns[static_cast<size_t>(s)];
    unsigned mask = row.writtenMask;
    if (current) {
      const WorkingRow* w = rowOf[static_cast<size_t>(s)];
      for (int f = 0; f < engine::kFamilyCount && w; ++f)
        if ((mask & (1u << f)) && Holds(*w, row, f)) mask &= ~(1u << f);
      if (!w) mask = 0;
    }
    if (mask) writes[static_cast<size_t>(count++)] = {s, mask};
  }

  // Held back by the connection: written inside its next transaction that writes the program
  // database (or reads these columns), so a trace makes no commit of its own. The snapshot
  // holds them from now on, and so does every later read of the working copy. The connection
  // changes nothing now: what was current stays current.
  if (count > 0) {
    HeldRayColumns& held = HeldRayColumns::heldBy(*db);
    for (int i = 0; i < count; ++i) {
      const RowWrite& wr = writes[static_cast<size_t>(i)];
      const engine::RowRayColumns& row = r.columns[static_cast<size_t>(wr.surf)];
      HeldRayColumns::Row& h = held.rows[static_cast<size_t>(wr.surf)];
      h.families |= wr.mask;
      for (int f = 0; f < engine::kFamilyCount; ++f)
        if (wr.mask & (1u << f))
          for (int k = kFamilyFirst[f]; k < kFamilyFirst[f] + kFamilyWidth[f]; ++k)
            h.value[static_cast<size_t>(k)] = row.value[static_cast<size_t>(k)];
      WorkingRow* w = rowOf[static_cast<size_t>(wr.surf)];
      if (!w) continue;
      for (int f = 0; f < engine::kFamilyCount; ++f)
        if (wr.mask & (1u << f))
          for (int k = kFamilyFirst[f]; k < kFamilyFirst[f] + kFamilyWidth[f]; ++k)
            w->ray[static_cast<size_t>(k)] = StoredRayValue(row.value[static_cast<size_t>(k)]);
    }
  }
  ts.tracer.clearColumnWrites();
}

void WriteReadOuts(AppState& state) {
  MainForm* form = state.app.mainForm;
  if (!form) return;
  const engine::TraceResults& r = state.trace.results();
  auto& T = form->TextD;

  for (int i = 0; i <= 23; ++i) T(i).setBackColor(vbButtonFace);

  // A design index missing (-2) was traced through after its message had been shown once: the
  // numbers would be computed with n = -2, so the boxes are left empty rather than showing them.
  if (r.designIndexMissing) {
    for (int i = 0; i <= 23; ++i) T(i).setText(QString());
    return;
  }

  const QString f6 = QStringLiteral("0.#####0"), f4 = QStringLiteral("0.###0");
  const Value efl = state.trace.EFL();
  T(0).setText(Format(r.rayResult(0, 0), f6));
  T(1).setText(Format(r.rayResult(2, 0), f6));
  T(2).setText(Format(r.rayResult(3, 0), f6));
  T(3).setText(Format(r.rayResult(4, 0), f6));
  T(4).setText(Format(r.rayResult(5, 0), f6));
  T(5).setText(Format(efl, QStringLiteral("0.###")));
  T(6).setText(Format(r.marginalSpherical[0], f6));
  T(7).setText(Format(r.zonalSpherical[0], f6));
  T(8).setText(Format(r.sineOffense[0], f6));
  T(9).setText(Format(r.longitudinalColor[0], f6));
  T(10).setText(Format(r.tangentialComa[0], f4));
  T(11).setText(Format(r.distortionPct[0], f4));
  T(12).setText(Format(r.marginalTolerance, f4));
  T(13).setText(Format(r.zonalTolerance, f4));
  T(14).setText(QStringLiteral("0.0025"));
  T(15).setText(Format(r.colorTolerance, f4));
  T(16).setText(Format(r.comaTolerance, f4));
  T(17).setText(QStringLiteral("1.0"));
  T(18).setText(Format(r.secondarySpectrum, f4));
  T(19).setText(Format(r.fieldCurvature[0], f4));
  T(20).setText(Format(r.lateralColor, f4));
  T(21).setText(Format(static_cast<double>(r.chiefImageHeight[0]), f4));
  T(22).setText(Format(r.effectiveDiameter, QStringLiteral("0.##")));
  T(23).setText(Format(r.fNumber, QStringLiteral("0.##")));

  // Colours: the quantity as the reduction left it (a Single), not the rounded text; a value
  // equal to its tolerance is within it.
  if (std::abs(r.marginalSpherical[0]) > r.marginalTolerance) {
    T(6).setBackColor(kLightRed);
    T(7).setText(QString());
  } else {
    T(6).setBackColor(kGreen);
    T(7).setBackColor(std::abs(r.zonalSpherical[0]) > r.zonalTolerance ? kLightRed : kGreen);
  }
  T(8).setBackColor(std::abs(r.sineOffense[0]) <= 0.0025f ? kGreen : kLightRed);
  if (std::abs(r.longitudinalColor[0]) > r.colorTolerance) {
    T(9).setBackColor(kLightRed);
    T(18).setText(QString());
  } else {
    T(9).setBackColor(kGreen);
  }

  // The oblique quantities come from the codes 9 to 13. A trace that did not trace them (codes
  // 0 to 7) would show what the zeroed arrays give, or values of an earlier trace; their boxes
  // stay empty and neutral instead.
  if (r.tracedOblique) {
    T(10).setBackColor(std::abs(r.tangentialComa[0]) > r.comaTolerance ? kLightRed : kGreen);
    T(11).setBackColor(std::abs(r.distortionPct[0]) > 1.0f ? kLightRed : kGreen);
  } else {
    for (int i : {10, 11, 19, 20, 21}) T(i).setText(QString());
  }

  if (r.redBlueMsgShown == -1)
    for (int i : {9, 18, 20}) T(i).setText(QString());
  // The image distance of a colour traced through a missing index (n = -2) is no result.
  if (r.redIndexMissing) T(3).setText(QString());
  if (r.blueIndexMissing) T(4).setText(QString());
  if (T(5).text().contains(QLatin1String("INF")))
    for (int i : {8, 9, 10, 11}) T(i).setText(QString());
}

void PublishTracePass(AppState& state, const engine::TraceCall& call, WorkingCopy& copy) {
  const engine::TraceResults& r = state.trace.results();
  // The ray columns of this pass, before the drawing reads them.
  WriteRayColumns(state, copy);
  if (MainForm* form = state.app.mainForm; form && r.labelSet)
    form->LabelD(0).setCaption(r.parabasalLabel ? QStringLiteral("Parabasal l'")
                                                : QStringLiteral("Paraxial l'"));
  if (call.pointIdx == 0 && call.firstRay == 0 && (call.lastRay == 13 || call.lastRay == 7) &&
      state.trace.FanMode == 0)
    WriteReadOuts(state);
  if (call.pointIdx == 0 && r.partialTrace == 0 && state.trace.drawRays) state.trace.drawRays(state, copy);
}

}  // namespace vm::optics
