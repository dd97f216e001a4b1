#include "optics/refractive_indices.h"

#include <cfloat>
#include <optional>

#include "app/program_db.h"
#include "optics/engine/conrady.h"
#include "optics/engine/root_finder.h"
#include "optics/engine/spectral_lines.h"
#include "optics/optics_util.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb.h"

// The database side of the index update: what UpdateRxIndices and CalcCustomIndex write.
namespace vm::optics {

namespace {

// A catalogue value as the fit reads it: a number other than 0, else missing.
std::optional<double> FitValue(const Value& v) {
  if (!v.isNumber() || v.number() == 0) return std::nullopt;
  return v.number();
}

}  // namespace

int DesignLine(const QString& designText) {
  return engine::LineByCaption(designText.toStdString());
}

float DesignNumber(const QString& designText) {
  double v = 0;
  try {
    v = Val(designText);
  } catch (const VbError&) {
    return 0;  // too large for a Double: no usable number
  }
  if (v > FLT_MAX) return FLT_MAX;
  if (v < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(v);
}

namespace detail {

void WriteDesignIndices(AppState& state, const QString& column, const QString& objectMedium) {
  const QString field = db::quoteName(column);
  SkipFailedStep(state.skippedSteps, [&] {
    Value no = app::DLookup(state, column, QStringLiteral("Glass Catalog"), QStringLiteral("[Medium] = ?"),
                            Value(-2), {Value(objectMedium)});
    if (!no.isNumber()) no = Value(-2);  // no row, or no value in the column
    // Rows that hold the index already are left alone: a redraw of an unchanged prescription
    // changes no row (and commits nothing).
    app::RunSQL(state, QStringLiteral("UPDATE [Rx Detail Temp] SET [No] = ?1 WHERE [No] IS NOT ?1"), {no});
  });
  SkipFailedStep(state.skippedSteps, [&] {
    app::RunSQL(state, QStringLiteral("UPDATE [Rx Detail Temp] SET [N] = "
                                      "(SELECT g.%1 FROM [Glass Catalog] AS g WHERE g.[Medium] = [Rx Detail Temp].[Medium]) "
                                      "WHERE [Medium] IN (SELECT [Medium] FROM [Glass Catalog]) AND [N] IS NOT "
                                      "(SELECT g.%1 FROM [Glass Catalog] AS g WHERE g.[Medium] = [Rx Detail Temp].[Medium])")
                           .arg(field));
  });
}

void WriteLineIndex(AppState& state, const QString& target, int line) {
  const QString to = db::quoteName(target);
  SkipFailedStep(state.skippedSteps, [&] {
    app::RunSQL(state, QStringLiteral("UPDATE [Rx Detail Temp] SET %1 = "
                                      "(SELECT g.%2 FROM [Glass Catalog] AS g WHERE g.[Medium] = [Rx Detail Temp].[Medium]) "
                                      "WHERE [Medium] IN (SELECT [Medium] FROM [Glass Catalog]) AND %1 IS NOT "
                                      "(SELECT g.%2 FROM [Glass Catalog] AS g WHERE g.[Medium] = [Rx Detail Temp].[Medium])")
                           .arg(to, db::quoteName(LineColumn(line))));
  });
  SkipFailedStep(state.skippedSteps, [&] {
    app::RunSQL(state, QStringLiteral("UPDATE [Rx Detail Temp] SET %1 = -2 WHERE %1 IS NULL").arg(to));
  });
}

bool StoreCustomIndices(AppState& state, float nm) {
  db::Database& db = *state.app.ProgramDb;
  QString select = QStringLiteral("SELECT rowid");
  for (int i = 0; i < engine::kLineCount; ++i) select += ", " + db::quoteName(LineColumn(i));
  select += QStringLiteral(", [Wavelength] FROM [Glass Catalog] ORDER BY rowid");
  const auto rows = db.query(select);

  // Calc already holds the indices for nm when every row says so. (The program looked at the
  // first row only, so a medium added since the last computation kept an empty Calc.)
  bool current = rows->recordCount() > 0;
  for (rows->moveFirst(); current && !rows->eof(); rows->moveNext()) {
    const Value w = rows->value(engine::kLineCount + 1);
    current = static_cast<float>(w.number()) == nm;
  }
  if (current) return false;

  // Wavelength keeps the decimal value of the Single nm (587.6, not 587.599975585938).
  const double stored = engine::SngToDbl(nm);
  std::optional<db::Transaction> transaction;
  if (!db.inTransaction()) transaction.emplace(db);
  for (rows->moveFirst(); !rows->eof(); rows->moveNext()) {
    engine::LineIndices n;
    for (int i = 0; i < engine::kLineCount; ++i) n[i] = FitValue(rows->value(i + 1));
    const std::optional<double> calc = engine::CustomIndex(n, nm);
    SkipFailedStep(state.skippedSteps, [&] {
      app::RunSQL(state, QStringLiteral("UPDATE [Glass Catalog] SET [Calc] = ?, [Wavelength] = ? WHERE rowid = ?"),
                  {calc ? Value(*calc) : Value::null(), Value(stored), rows->value(0)});
    });
  }
  if (transaction) transaction->commit();
  return true;
}

}  // namespace detail

}  // namespace vm::optics
