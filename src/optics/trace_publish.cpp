// The publishing end of a trace: the ray columns of the working copy, the 24 read-outs under
// the drawing with their colours, the caption of LabelD(0), and the ray drawing.
#include "optics/trace_publish.h"


#include <cmath>

#include "app/main_form.h"
#include "app/table_columns.h"
#include "platform/colors.h"
#include "platform/format.h"

namespace vm::optics {

namespace {

static_assert(kRayColumnCount == std::tuple_size_v<decltype(engine::RowRayColumns::value)>);

// First column and column count of each engine::RayFamily.
constexpr int kFamilyFirst[engine::kFamilyCount] = {0, 4, 8, 12, 16, 18, 20};
constexpr int kFamilyWidth[engine::kFamilyCount] = {4, 4, 4, 4, 2, 2, 2};

constexpr OleColor kGreen = RGB(0, 128, 0);
constexpr OleColor kLightRed = RGB(255, 0, 0);

}  // namespace

void WriteRayColumns(AppState& state, WorkingCopy& copy) {
  TraceState& ts = state.trace;
  engine::TraceResults& r = ts.tracer.results();
  db::Database* db = state.app.ProgramDb.get();
  bool any = false;
  for (const auto& row : r.columns) any = any || row.writtenMask != 0;
  if (!db || !any) return;

  // The columns do not enter a trace: when the kept snapshot is still the working copy, it takes
  // the same values and stays current after these updates, so the drawing and the sweep that
  // often follow a plain trace need not read it again.
  WorkingCopyCache& cache = ts.workingCopy;
  const bool keptCurrent = cache.db == db && cache.changes == db->totalChanges();
  const bool written = SkipFailedStep(state.skippedSteps, [&] {
    db::Transaction tx(*db);
    for (int s = 1; s <= engine::kMaxSurf; ++s) {
      const engine::RowRayColumns& row = r.columns[static_cast<size_t>(s)];
      if (row.writtenMask == 0) continue;
      QString sql = QStringLiteral("UPDATE [Rx Detail Temp] SET ");
      db::Params params;
      for (int f = 0; f < engine::kFamilyCount; ++f) {
        if (!(row.writtenMask & (1u << f))) continue;
        for (int k = kFamilyFirst[f]; k < kFamilyFirst[f] + kFamilyWidth[f]; ++k) {
          if (!params.empty()) sql += QStringLiteral(", ");
          sql += QStringLiteral("[%1] = ?").arg(app::kRayColumns[k]);
          params.push_back(Value(row.value[static_cast<size_t>(k)]));
        }
      }
      sql += QStringLiteral(" WHERE [Surf] = ?");
      params.push_back(Value(s));
      db->execute(sql, params, db::Reuse::Yes);
    }
    tx.commit();
  });
  // A failed update left the rows as they were (the transaction was rolled back).
  if (written) {
    for (WorkingRow& w : copy.rows) {
      bool ok = false;
      const double s = w.Surf.toDouble(&ok);
      if (!ok || w.Surf.isEmpty() || s < 1 || s > engine::kMaxSurf || s != static_cast<int>(s)) continue;
      const engine::RowRayColumns& row = r.columns[static_cast<size_t>(s)];
      for (int f = 0; f < engine::kFamilyCount; ++f) {
        if (!(row.writtenMask & (1u << f))) continue;
        for (int k = kFamilyFirst[f]; k < kFamilyFirst[f] + kFamilyWidth[f]; ++k)
          w.ray[static_cast<size_t>(k)] = Value(row.value[static_cast<size_t>(k)]);
      }
    }
    if (keptCurrent && cache.copy.get() == &copy) cache.changes = db->totalChanges();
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
