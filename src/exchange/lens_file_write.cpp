/*
 * Resolves a lens table's column names by position and inserts one row of optional values under
 * them; export writes rows into a lens file through InsertByPosition.
 */
#include "exchange/lens_file_write.h"

namespace vm::exchange {

QStringList LensTableColumns(db::Database& db, const QString& table, int count) {
  if (!db.hasTable(table))
    throw db::DbError(db::kErrError, QStringLiteral("'%1' has no table [%2].").arg(db.path(), table));
  const QStringList columns = db.columnNames(table);
  if (columns.size() < count)
    throw db::DbError(db::kErrError, QStringLiteral("The table [%1] of '%2' has %3 columns instead of %4.")
                                         .arg(table, db.path())
                                         .arg(columns.size())
                                         .arg(count));
  // Columns past count are dropped, so later positions are never written.
  return columns.mid(0, count);
}

void InsertByPosition(db::Database& db, const QString& table, const QStringList& columns,
                      std::span<const ColumnWrite> values) {
  QStringList names, marks;
  db::Params params;
  // The loop stops at the shorter of values and columns. A nullopt position is left out of the
  // INSERT, so that column takes its default.
  for (size_t i = 0; i < values.size() && i < static_cast<size_t>(columns.size()); ++i) {
    if (!values[i]) continue;
    names << db::quoteName(columns[static_cast<qsizetype>(i)]);
    marks << QStringLiteral("?");
    params.push_back(*values[i]);
  }
  // Table and column names are quoted, and every value is bound as a parameter.
  db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(db::quoteName(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
             params);
}

}  // namespace vm::exchange
