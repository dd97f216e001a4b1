/*
 * Turns the black-threshold answer into an action, and reads and writes the object-map options in
 * [Program Defaults]. Each Store function runs one UPDATE with no WHERE clause, so it sets that
 * column in every row of the table. ProgramDefault returns Null when no program database is open,
 * without querying.
 */
#include "imaging/object_map_options.h"

#include <QRegularExpression>

#include "app/app_state.h"
#include "app/program_db.h"

namespace vm::imaging {

ThresholdAnswer ParseBlackThreshold(const QString& answer) {
  const QString t = answer.trimmed();
  if (t.isEmpty()) return {};
  // Only an optional sign and digits pass, so "12.5", "1e2" and "abc" are asked again before any
  // conversion.
  static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
  if (!whole.match(t).hasMatch()) return {ThresholdAnswer::Kind::AskAgain, 0};
  bool ok = false;
  const long long v = t.toLongLong(&ok);
  // "0", "-0" and "+000" all keep the stored value, just as an empty answer does.
  if (ok && v == 0) return {};
  // toLongLong fails on digit strings too long for long long; those answers, and values such as
  // 256 or -3, are asked again.
  if (!ok || v < 1 || v > 255) return {ThresholdAnswer::Kind::AskAgain, 0};
  return {ThresholdAnswer::Kind::Store, static_cast<int16_t>(v)};
}

Value ProgramDefault(AppState& st, const QString& field) {
  if (!st.app.ProgramDb) return Value::null();
  // The column name is placed into the text inside brackets, not bound as a parameter, so field
  // must be one of the table's column names.
  return st.app.ProgramDb->scalar(QStringLiteral("SELECT [%1] FROM [Program Defaults]").arg(field));
}

void StoreExtendedRays(AppState& st, int16_t rays) {
  app::RunSQL(st, QStringLiteral("UPDATE [Program Defaults] SET ExtendedRays = ?"), {Value(double(rays))});
}

void StoreGrayScaleLevels(AppState& st, int16_t levels) {
  app::RunSQL(st, QStringLiteral("UPDATE [Program Defaults] SET GrayScaleLevels = ?"), {Value(double(levels))});
}

void StoreBlackThreshold(AppState& st, int16_t threshold) {
  app::RunSQL(st, QStringLiteral("UPDATE [Program Defaults] SET BlackThreshhold = ?"), {Value(double(threshold))});
}

}  // namespace vm::imaging
