/*
 * Compares the working copy with a prescription's stored [Rx Detail] rows, field by field. One
 * SELECT, built once from kCompared, reads the stored rows in Surf order, and HoldsStoredRows
 * walks them in step with copy.rows.
 */
#include "optics/stored_rows_match.h"

#include <QStringList>
#include <iterator>

#include "app/table_columns.h"
#include "platform/db/recordset.h"

namespace vm::optics {

namespace {

// Pairs a surface field with the WorkingRow member that holds it, so the column list and the
// comparison come from one table.
struct Compared {
  SurfaceField field;
  Value WorkingRow::*member;
};

// The surface fields the optics reads; the name and the components are text for the user.
constexpr Compared kCompared[] = {
    {SurfaceField::Surf, &WorkingRow::Surf},         {SurfaceField::Type, &WorkingRow::Type},
    {SurfaceField::Medium, &WorkingRow::Medium},     {SurfaceField::Diameter, &WorkingRow::Diameter},
    {SurfaceField::RofC, &WorkingRow::R_of_C},       {SurfaceField::Ecc, &WorkingRow::Ecc},
    {SurfaceField::BVal, &WorkingRow::BVal},         {SurfaceField::CVal, &WorkingRow::CVal},
    {SurfaceField::DVal, &WorkingRow::DVal},         {SurfaceField::mAxis, &WorkingRow::mAxis},
    {SurfaceField::XDist, &WorkingRow::XDist},       {SurfaceField::YDist, &WorkingRow::YDist},
};

const QString& StoredRowsSql() {
  // Built on first use and then kept, since kCompared never changes.
  static const QString sql = [] {
    QStringList columns;
    for (const Compared& c : kCompared) columns << QStringLiteral("[") + app::FieldName(c.field) + QStringLiteral("]");
    return QStringLiteral("SELECT %1 FROM [Rx Detail] WHERE RxName = ? ORDER BY Surf")
        .arg(columns.join(QStringLiteral(", ")));
  }();
  return sql;
}

// Kinds are compared first, so values of different kinds never count as the same, whatever
// operator== would say.
bool Same(const Value& a, const Value& b) { return a.kind() == b.kind() && a == b; }

}  // namespace

bool HoldsStoredRows(db::Database& db, const WorkingCopy& copy, const QString& rxName) {
  if (rxName.isEmpty()) return false;
  const auto stored = db.query(StoredRowsSql(), {rxName}, db::Reuse::Yes);
  // A different row count ends the match before any field is read. Because the rows are then
  // compared in step, copy.rows must follow Surf order to match.
  if (stored->recordCount() != static_cast<int>(copy.rows.size())) return false;
  stored->moveFirst();
  for (const WorkingRow& row : copy.rows) {
    for (const Compared& c : kCompared)
      if (!Same(row.*c.member, stored->value(app::FieldName(c.field)))) return false;
    stored->moveNext();
  }
  return true;
}

}  // namespace vm::optics
