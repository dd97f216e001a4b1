/*
 * Implements the named changes of the working copy [Rx Detail Temp] and its staging table [Rx
 * Detail Append] as SQL statements on the connection given. Filling copies the surface columns of
 * one prescription from [Rx Detail] in surface order, and storing copies them back, optionally
 * with a bound name in place of RxName. The scaling and unit conversions first check their factors
 * with RequireStorableFactors, then run the UPDATE inside a db::Transaction and check the
 * resulting rows before commit, so a value out of range throws before the commit is reached.
 * InsertStagedRows renumbers through an offset of 1000 so that no two rows share a surface number
 * between its statements.
 */
#include "optics/working_copy_rows.h"

#include <cmath>

#include "optics/surface_type_text.h"
#include "platform/db/recordset.h"
#include "platform/stored_number.h"

namespace vm::optics {

const QString kWorkingCopyTable = QStringLiteral("Rx Detail Temp");
const QString kWorkingCopyGridSource = QStringLiteral("Select * from [Rx Detail Temp] order by Surf");

namespace {

// The surface columns, bracketed and comma-separated, as both tables share them.
QString SurfaceColumns() { return QStringLiteral("[") + app::kSurfaceColumns.join(QStringLiteral("], [")) + QStringLiteral("]"); }

// Every row of table is deleted first, so afterwards it holds only rxName's rows, and an unknown
// rxName leaves it empty. The same column list fills both the insert list and the select list, so
// each column pairs with itself by position.
void FillWithRxRows(db::Database& db, const QString& table, const QString& rxName) {
  db.execute(QStringLiteral("DELETE FROM [%1]").arg(table));
  db.execute(QStringLiteral("INSERT INTO [%1] (%2) SELECT %2 FROM [Rx Detail] WHERE RxName = ? ORDER BY Surf")
                 .arg(table, SurfaceColumns()),
             {rxName});
}

// Seven placeholders in the order Diameter, R_of_C, XDist, YDist, BVal, CVal, DVal, and UnitParams
// supplies its values in that order. Here the aspheric factors multiply, and a Null column stays
// Null.
QString ScaledUnits(const QString& table) {
  return QStringLiteral(
             "UPDATE [%1] SET [Diameter] = [Diameter] * ?, [R_of_C] = [R_of_C] * ?, [XDist] = [XDist] * ?, "
             "[YDist] = [YDist] * ?, [BVal] = [BVal] * ?, [CVal] = [CVal] * ?, [DVal] = [DVal] * ?")
      .arg(table);
}

// The length factor fills the first four placeholders (Diameter, R_of_C, XDist, YDist), and b, c,
// d fill the aspheric three. ConvertStoredSurfaceUnits appends rxName as an eighth parameter after
// these.
db::Params UnitParams(const SurfaceUnitFactors& k) { return {k.length, k.length, k.length, k.length, k.b, k.c, k.d}; }

// The rows of table (of rxName when given) whose numbers, Diameter to YDist, no stored field may
// hold.
int NotStorableRows(db::Database& db, const QString& table, const std::optional<QString>& rxName = std::nullopt) {
  // One test per column, taken by position from Diameter to YDist in app::kSurfaceColumns and
  // joined with OR, so every column whose position lies between those two is checked.
  QStringList tests;
  for (int pos = app::Position(SurfaceField::Diameter); pos <= app::Position(SurfaceField::YDist); ++pos)
    tests << NotStorableSql(QStringLiteral("[%1]").arg(app::kSurfaceColumns[pos]));
  // A division by 0 gives Null in SQLite: a row whose number became Null is caught by the
  // factors' check before the statement runs.
  const QString where = QStringLiteral("(%1)").arg(tests.join(QStringLiteral(" OR ")));
  // Without rxName the whole table is counted. With it, only that prescription's rows are counted,
  // and the name is bound as the single parameter.
  if (!rxName)
    return static_cast<int>(db.scalar(QStringLiteral("SELECT count(*) FROM [%1] WHERE %2").arg(table, where)).number());
  return static_cast<int>(
      db.scalar(QStringLiteral("SELECT count(*) FROM [%1] WHERE RxName = ? AND %2").arg(table, where), {*rxName})
          .number());
}

// The single throw point shared by the checks below, with code 0 and the shared message.
[[noreturn]] void scaledOutOfRange() { throw RuntimeError(0, kMsgScaledOutOfRange); }

}  // namespace

const QString kMsgScaledOutOfRange = QStringLiteral("a scaled value would be too large or too small to be stored");

// Checks every row of the working copy, not only the rows just changed. A row already out of range
// makes every later computed edit throw.
void RequireStorableSurfaces(db::Database& db) {
  if (NotStorableRows(db, QStringLiteral("Rx Detail Temp")) > 0) scaledOutOfRange();
}

// 0 is refused because ScaleToFocalLength divides by its factors. For example, k = 1e100 gives k^7
// = 1e700, which overflows to Infinity and is refused here before any row changes.
void RequireStorableFactors(std::initializer_list<double> factors) {
  for (double f : factors)
    if (f == 0 || !IsStorableNumber(f)) scaledOutOfRange();
}

void FillWorkingCopy(db::Database& db, const QString& rxName) { FillWithRxRows(db, QStringLiteral("Rx Detail Temp"), rxName); }

void FillStagingRows(db::Database& db, const QString& rxName) { FillWithRxRows(db, QStringLiteral("Rx Detail Append"), rxName); }

void EmptyWorkingCopy(db::Database& db) { db.execute(QStringLiteral("DELETE FROM [Rx Detail Temp]")); }

void RenameWorkingCopy(db::Database& db, const QString& rxName) {
  db.execute(QStringLiteral("UPDATE [Rx Detail Temp] SET RxName = ?"), {rxName});
}

// Rows are appended, and existing [Rx Detail] rows are not touched here. Without a name, RxName is
// copied as it stands.
void StoreWorkingCopy(db::Database& db, const std::optional<QString>& rxName) {
  const QString cols = SurfaceColumns();
  if (!rxName) {
    db.execute(QStringLiteral("INSERT INTO [Rx Detail] (%1) SELECT %1 FROM [Rx Detail Temp] ORDER BY Surf").arg(cols));
    return;
  }
  QStringList source = app::kSurfaceColumns;
  for (QString& c : source) c = QStringLiteral("[") + c + QStringLiteral("]");
  // The select list keeps the order of cols, so only the RxName slot changes, to the placeholder,
  // and every appended row takes rxName.
  source[app::Position(SurfaceField::RxName)] = QStringLiteral("?");
  db.execute(QStringLiteral("INSERT INTO [Rx Detail] (%1) SELECT %2 FROM [Rx Detail Temp] ORDER BY Surf")
                 .arg(cols, source.join(QStringLiteral(", "))),
             {*rxName});
}

int WorkingCopyRowCount(db::Database& db) {
  return static_cast<int>(db.scalar(QStringLiteral("SELECT count(*) FROM [Rx Detail Temp]")).number());
}

int NewRowCount(db::Database& db) {
  return static_cast<int>(
      db.scalar(QStringLiteral("SELECT count(*) FROM [Rx Detail Temp] WHERE [Type] = ?"), {TypeText(SurfaceType::New)})
          .number());
}

// Walks the rows in surface order and returns the Surf of the first whose Type StoredSurfaceType
// does not accept. The eof test before moveFirst covers an empty table.
int FirstSurfaceOfNoType(db::Database& db) {
  enum : int { kSurf, kType };  // the statement's columns
  auto rs = db.query(QStringLiteral("SELECT [Surf], [Type] FROM [Rx Detail Temp] ORDER BY [Surf]"));
  if (rs->eof()) return 0;
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
    if (!StoredSurfaceType(rs->value(kType))) return static_cast<int>(rs->value(kSurf).number());
  }
  return 0;
}

// rowid order gives the first row inserted, which need not be surface 1.
Value WorkingCopyRxName(db::Database& db) {
  return db.scalar(QStringLiteral("SELECT [RxName] FROM [Rx Detail Temp] ORDER BY rowid LIMIT 1"));
}

bool WorkingCopyBelongsTo(db::Database& db, const QString& rxName) {
  // The first row stored names the prescription, as at the start (WorkingCopyRxName); names
  // compare without regard to case, and a row without a name is no one's.
  return db.scalar(QStringLiteral("SELECT NOT EXISTS (SELECT 1 FROM [Rx Detail Temp]) OR coalesce((SELECT [RxName] "
                                  "FROM [Rx Detail Temp] ORDER BY rowid LIMIT 1) = ? COLLATE NOCASE, 0)"),
                   {rxName})
             .number() != 0;
}

Value FirstDiameter(db::Database& db) {
  return db.scalar(QStringLiteral("SELECT Diameter FROM [Rx Detail Temp] WHERE Surf = 1"));
}

// Only the value is bound. The column name comes from app::FieldName and is spliced into the SQL
// text.
int SetSurfaceField(db::Database& db, int surf, SurfaceField field, const Value& v) {
  return db.execute(QStringLiteral("UPDATE [Rx Detail Temp] SET [%1] = ? WHERE Surf = ?").arg(app::FieldName(field)),
                    {v, surf});
}

void SetDistance(db::Database& db, int surf, double d) {
  db.execute(QStringLiteral("UPDATE [Rx Detail Temp] SET [XDist] = ? WHERE [Surf] = ?"), {d, surf});
}

// Wrapped in its own transaction because the sum can leave the storable range (1e308 + 1e308 is
// Infinity), in which case the check throws before commit. An empty XDist counts as 0 through
// coalesce.
void AddToDistance(db::Database& db, int surf, double d) {
  db::Transaction t(db);
  db.execute(QStringLiteral("UPDATE [Rx Detail Temp] SET [XDist] = coalesce([XDist], 0) + ? WHERE [Surf] = ?"),
             {d, surf});
  RequireStorableSurfaces(db);
  t.commit();
}

Value MediumOf(db::Database& db, int surf) {
  return db.scalar(QStringLiteral("SELECT [Medium] FROM [Rx Detail Temp] WHERE [Surf] = ?"), {surf});
}

void TurnRoundBehind(db::Database& db, int surf) {
  // Negating Null leaves Null, so empty distances and radii stay empty.
  db.execute(QStringLiteral("UPDATE [Rx Detail Temp] SET [XDist] = -[XDist] WHERE [Surf] > ?"), {surf});
  db.execute(QStringLiteral("UPDATE [Rx Detail Temp] SET [R_of_C] = -[R_of_C] WHERE [Surf] > ?"), {surf});
}

// The numbers are written as 0 rather than left Null, while Medium is not set by this insert.
void AppendNewRow(db::Database& db, const QString& rxName, int surf, double diameter) {
  db.execute(QStringLiteral("INSERT INTO [Rx Detail Temp] ([RxName], [Surf], [Type], [Diameter], [XDist], "
                            "[R_of_C], [Ecc], [BVal], [CVal], [DVal], [mAxis]) "
                            "VALUES (?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0)"),
             {rxName, surf, TypeText(SurfaceType::New), diameter});
}

void DeleteSurfacesAfter(db::Database& db, int surf) {
  db.execute(QStringLiteral("DELETE FROM [Rx Detail Temp] WHERE Surf > ?"), {surf});
}

// Example: after = 3, count = 2, surfaces 1..6. The first UPDATE turns 4, 5, 6 into 1006, 1007,
// 1008, and the second into 6, 7, 8, which leaves 4 and 5 free.
void InsertStagedRows(db::Database& db, int after, int count) {
  // Shifted through 1000 so that no two rows ever share a number.
  db.execute(QStringLiteral("UPDATE [Rx Detail Temp] SET Surf = Surf + 1000 + ? WHERE Surf > ?"), {count, after});
  db.execute(QStringLiteral("UPDATE [Rx Detail Temp] SET Surf = Surf - 1000 WHERE Surf > ?"), {after});
  // The staged rows go in with the surface numbers they carry, so they must already be numbered
  // after + 1 .. after + count. No transaction is opened here, so undoing a failed check is up to
  // the caller's.
  db.execute(QStringLiteral("INSERT INTO [Rx Detail Temp] (%1) SELECT %1 FROM [Rx Detail Append]").arg(SurfaceColumns()));
  // The inserted rows were converted to this prescription's units.
  RequireStorableSurfaces(db);
}

// The factors are checked before the transaction opens, so k = 0 changes nothing. Worked example,
// k = 2: R_of_C 50 becomes 100, and BVal 1e-6 becomes 1.25e-7 (divided by 8). Diameter is left as
// it was.
void ScaleToFocalLength(db::Database& db, double k) {
  RequireStorableFactors({k, std::pow(k, 3), std::pow(k, 5), std::pow(k, 7)});
  db::Transaction t(db);
  db.execute(QStringLiteral("UPDATE [Rx Detail Temp] SET R_of_C = R_of_C * ?, XDist = XDist * ?, YDist = YDist * ?, "
                            "BVal = BVal / ?, CVal = CVal / ?, DVal = DVal / ?"),
             {k, k, k, std::pow(k, 3), std::pow(k, 5), std::pow(k, 7)});
  RequireStorableSurfaces(db);
  t.commit();
}

// Unlike ScaleToFocalLength, b, c and d multiply here, and Diameter is scaled by the length factor
// too.
void ConvertSurfaceUnits(db::Database& db, const SurfaceUnitFactors& k) {
  RequireStorableFactors({k.length, k.b, k.c, k.d});
  db::Transaction t(db);
  db.execute(ScaledUnits(QStringLiteral("Rx Detail Temp")), UnitParams(k));
  RequireStorableSurfaces(db);
  t.commit();
}

void ConvertStoredSurfaceUnits(db::Database& db, const QString& rxName, const SurfaceUnitFactors& k) {
  RequireStorableFactors({k.length, k.b, k.c, k.d});
  db::Transaction t(db);
  db::Params params = UnitParams(k);
  params.push_back(rxName);
  db.execute(ScaledUnits(QStringLiteral("Rx Detail")) + QStringLiteral(" WHERE RxName = ?"), params);
  // Only rxName's rows are checked, since the statement changed no others.
  if (NotStorableRows(db, QStringLiteral("Rx Detail"), rxName) > 0) scaledOutOfRange();
  t.commit();
}

void WriteObjectIndex(db::Database& db, const Value& no) {
  // ?1 binds the same value in both places. IS NOT treats Null as a value, so a Null no still
  // clears rows that hold a number and skips rows already Null.
  db.execute(QStringLiteral("UPDATE [Rx Detail Temp] SET [No] = ?1 WHERE [No] IS NOT ?1"), {no});
}

// Both identifiers go through db::quoteName. The correlated subquery matches each row's Medium,
// which gives Null for a medium the catalogue lacks, and the IS NOT guard skips rows whose value
// would not change.
void WriteCatalogueIndex(db::Database& db, const QString& target, const QString& catalogueColumn) {
  db.execute(QStringLiteral("UPDATE [Rx Detail Temp] SET %1 = "
                            "(SELECT g.%2 FROM [Glass Catalog] AS g WHERE g.[Medium] = [Rx Detail Temp].[Medium]) "
                            "WHERE %1 IS NOT "
                            "(SELECT g.%2 FROM [Glass Catalog] AS g WHERE g.[Medium] = [Rx Detail Temp].[Medium])")
                 .arg(db::quoteName(target), db::quoteName(catalogueColumn)));
}

// Only Null targets change. Run after WriteCatalogueIndex, this marks the media the catalogue gave
// no value for.
void MarkMissingIndex(db::Database& db, const QString& target) {
  db.execute(QStringLiteral("UPDATE [Rx Detail Temp] SET %1 = -2 WHERE %1 IS NULL").arg(db::quoteName(target)));
}

}  // namespace vm::optics
