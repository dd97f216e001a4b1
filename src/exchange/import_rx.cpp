/*
 * Finds a stored prescription by name, writes an imported one, and words why a prescription cannot
 * be imported. StoredRxRow gives the rowid that WriteImportedRx takes to write over a stored row;
 * nullopt makes it add a new one. Written builds the UPDATE's column list from the same
 * per-position optional values that InsertByPosition uses for an INSERT, so a column with no value
 * keeps its stored content.
 */
#include "exchange/import_rx.h"

#include "app/table_columns.h"
#include "exchange/lens_file_write.h"

namespace vm::exchange {

namespace {

QString Bracketed(const QString& name) { return QStringLiteral("[") + name + QStringLiteral("]"); }

// The columns of a mapped row that carry a value, and their values.
template <size_t N>
void Written(const std::array<ColumnWrite, N>& row, const QStringList& names, QStringList& columns, db::Params& values) {
  // Column names and values are appended in step, so the i-th placeholder of the SET list binds
  // the i-th value.
  for (size_t i = 0; i < N; ++i) {
    if (!row[i]) continue;
    columns << Bracketed(names[static_cast<qsizetype>(i)]);
    values.push_back(*row[i]);
  }
}

}  // namespace

std::optional<int64_t> StoredRxRow(db::Database& db, const QString& name) {
  // COLLATE NOCASE makes a name that differs only in letter case count as the stored prescription.
  const Value row = db.scalar(QStringLiteral("SELECT rowid FROM [Rx] WHERE RxName = ? COLLATE NOCASE"), {name});
  // An Empty or Null result is taken to mean no row has the name.
  if (row.isEmpty() || row.isNull()) return std::nullopt;
  return static_cast<int64_t>(row.toDouble());
}

void WriteImportedRx(db::Database& db, const ImportedRx& rx, std::optional<int64_t> replacing) {
  db::Transaction t(db);
  if (replacing) {
    QStringList columns;
    db::Params values;
    Written(rx.record, app::kRxFields, columns, values);
    QStringList sets;
    for (const QString& c : columns) sets << c + QStringLiteral(" = ?");
    // The rowid goes last because the WHERE placeholder follows every SET placeholder.
    values.push_back(static_cast<long long>(*replacing));
    db.execute(QStringLiteral("UPDATE [Rx] SET %1 WHERE rowid = ?").arg(sets.join(QStringLiteral(", "))), values);
    // This dereferences RxName without a check, so it relies on the record's RxName being set;
    // ImportRefusal refuses any prescription where it is not.
    db.execute(QStringLiteral("DELETE FROM [Rx Detail] WHERE RxName = ?"), {*rx.record[Slot(RxField::RxName)]});
  } else {
    InsertByPosition(db, QStringLiteral("Rx"), app::kRxFields, rx.record);
  }
  // The surfaces are inserted after the header and the delete, and the transaction commits only
  // after every insert has run.
  for (const auto& surface : rx.surfaces) InsertByPosition(db, QStringLiteral("Rx Detail"), app::kSurfaceColumns, surface);
  t.commit();
}

QString ImportRefusal(const ImportedRx& rx, int sourceRow) {
  // An unset RxName means ConvertForColumn refused the value or the row lacked it. A non-empty
  // text name is refused only for its length, so a 30-character name gets the first message.
  if (!rx.record[Slot(RxField::RxName)]) {
    if (rx.rxName.isText() && !rx.rxName.toString().isEmpty())
      return QStringLiteral("'%1' has a name longer than 25 characters and was not imported.")
          .arg(rx.rxName.toString());
    return QStringLiteral("Row %1 of the file's prescriptions has no name and was not imported.").arg(sourceRow + 1);
  }
  if (rx.surfaces.empty())
    return QStringLiteral("'%1' has no surfaces in the file and was not imported.").arg(rx.rxName.toString());
  // Refused lines are joined with CRLF, and an empty list yields "", which marks the prescription
  // as importable.
  return rx.refused.join(QStringLiteral("\r\n"));
}

}  // namespace vm::exchange
