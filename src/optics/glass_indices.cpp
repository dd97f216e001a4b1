#include "optics/refractive_indices.h"

#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/program_db.h"
#include "optics/engine/conrady.h"
#include "optics/engine/spectral_lines.h"
#include "optics/optics_util.h"
#include "optics/working_copy_rows.h"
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

// A Single turned into the Double its decimal text denotes (7 significant digits, what the text
// of a Single holds): 587.6f becomes 587.6, not 587.599975585938.
double SingleAsDecimal(float x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(x));
  return std::strtod(text, nullptr);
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
  SkipFailedStep(state.skippedSteps, [&] {
    Value no = app::DLookup(state, column, QStringLiteral("Glass Catalog"), QStringLiteral("[Medium] = ?"),
                            Value(-2), {Value(objectMedium)});
    if (!no.isNumber()) no = Value(-2);  // no row, or no value in the column
    WriteObjectIndex(app::ProgramDb(state), no);
  });
  SkipFailedStep(state.skippedSteps, [&] { WriteCatalogueIndex(app::ProgramDb(state), QStringLiteral("N"), column); });
}

void WriteLineIndex(AppState& state, const QString& target, int line) {
  SkipFailedStep(state.skippedSteps, [&] { WriteCatalogueIndex(app::ProgramDb(state), target, LineColumn(line)); });
  SkipFailedStep(state.skippedSteps, [&] { MarkMissingIndex(app::ProgramDb(state), target); });
}

bool StoreCustomIndices(AppState& state, float nm) {
  db::Database& db = *state.app.ProgramDb;
  // The statement's columns, in the order it selects them: the line columns from kFirstLine on.
  enum : int { kRowid, kFirstLine, kWavelength = kFirstLine + engine::kLineCount };
  QString select = QStringLiteral("SELECT rowid");
  for (int i = 0; i < engine::kLineCount; ++i) select += ", " + db::quoteName(LineColumn(i));
  select += QStringLiteral(", [Wavelength] FROM [Glass Catalog] ORDER BY rowid");
  const auto rows = db.query(select);

  // Calc already holds the indices for nm when every row says so. (The program looked at the
  // first row only, so a medium added since the last computation kept an empty Calc.)
  bool current = rows->recordCount() > 0;
  for (rows->moveFirst(); current && !rows->eof(); rows->moveNext()) {
    const Value w = rows->value(kWavelength);
    current = static_cast<float>(w.number()) == nm;
  }
  if (current) return false;

  // Wavelength keeps the decimal value of the Single nm (587.6, not 587.599975585938).
  const double stored = SingleAsDecimal(nm);
  std::optional<db::Transaction> transaction;
  if (!db.inTransaction()) transaction.emplace(db);
  for (rows->moveFirst(); !rows->eof(); rows->moveNext()) {
    engine::LineIndices n;
    for (int i = 0; i < engine::kLineCount; ++i) n[i] = FitValue(rows->value(kFirstLine + i));
    const std::optional<double> calc = engine::CustomIndex(n, nm);
    SkipFailedStep(state.skippedSteps, [&] {
      app::RunSQL(state, QStringLiteral("UPDATE [Glass Catalog] SET [Calc] = ?, [Wavelength] = ? WHERE rowid = ?"),
                  {calc ? Value(*calc) : Value::null(), Value(stored), rows->value(kRowid)});
    });
  }
  if (transaction) transaction->commit();
  return true;
}

}  // namespace detail

}  // namespace vm::optics
