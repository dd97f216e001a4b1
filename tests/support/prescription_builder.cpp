/*
 * Writes a test prescription into the program database. insert() replaces the named [Rx] record
 * and writes its [Rx Detail] rows in one transaction; loadWorkingCopy() calls insert() and then
 * rewrites [Rx Detail Temp] in a second transaction. Each working-copy row takes its indices
 * either from its own RowIndices or from CatalogueIndex at the builder's line columns.
 * FillCatalogueIndices instead updates an already filled working copy with one statement. A
 * missing catalogue value becomes -2 on every path.
 */
#include "support/prescription_builder.h"

#include "app/program_db.h"
#include "app/table_columns.h"
#include "platform/db/database.h"

#include <stdexcept>

namespace vm::test {

PrescriptionBuilder& PrescriptionBuilder::redBlue(const QString& red, const QString& redColumn,
                                                  const QString& blue, const QString& blueColumn) {
  // The wavelength texts go into [Rx]; the columns are checked only when indices are looked up.
  redNm_ = red;
  redColumn_ = redColumn;
  blueNm_ = blue;
  blueColumn_ = blueColumn;
  return *this;
}

std::optional<double> PrescriptionBuilder::CatalogueIndex(AppState& state, const QString& medium,
                                                          const QString& column) {
  // The column name is spliced into the SQL text, so only names in kGlassLineColumns are accepted;
  // any other name gives nullopt without a query.
  if (!app::kGlassLineColumns.contains(column)) return std::nullopt;
  const Value v = state.app.ProgramDb->scalar(
      QStringLiteral("SELECT %1 FROM [Glass Catalog] WHERE Medium = ?").arg(db::quoteName(column)), {medium});
  // An unknown medium or a non-numeric cell also gives nullopt.
  if (!v.isNumber()) return std::nullopt;
  return v.number();
}

void PrescriptionBuilder::FillCatalogueIndices(AppState& state, const QString& objectMedium,
                                               const QString& design, const QString& red,
                                               const QString& blue) {
  // Unlike CatalogueIndex this throws on an unknown column, since the name goes into the
  // statement. Each column becomes a subquery on the row's own Medium, coalesced to -2 when the
  // catalogue has no value.
  auto column = [](const QString& c) {
    if (!app::kGlassLineColumns.contains(c)) throw std::invalid_argument("no such line column");
    return QStringLiteral("coalesce((SELECT g.%1 FROM [Glass Catalog] AS g WHERE g.Medium = "
                          "[Rx Detail Temp].Medium), -2)").arg(db::quoteName(c));
  };
  // No is the same for every row: the object medium's design index, bound as a parameter.
  const double no = CatalogueIndex(state, objectMedium, design).value_or(-2.0);
  // No WHERE clause: every working-copy row is updated, whichever prescription it belongs to.
  state.app.ProgramDb->execute(QStringLiteral("UPDATE [Rx Detail Temp] SET N = %1, No = ?, Nred = %2, Nblue = %3")
                                   .arg(column(design), column(red), column(blue)),
                               {no});
}

RowIndices PrescriptionBuilder::indicesOf(AppState& state, const SurfaceSpec& s) const {
  // Indices given on the surface bypass the catalogue entirely.
  if (s.indices) return *s.indices;
  // A medium the catalogue lacks at a line reads -2, as the index update leaves it.
  auto at = [&](const QString& column) { return CatalogueIndex(state, s.medium, column).value_or(-2.0); };
  // Example: a medium absent from the catalogue gives {-2, -2, -2}.
  return {at(designColumn_), at(redColumn_), at(blueColumn_)};
}

PrescriptionBuilder ReferencePlanoConvex(const QString& units) {
  SurfaceSpec front = Spherical(QStringLiteral("N-BK7"), 25, 50, 0);
  // Both rows carry fixed indices, so only No still depends on the catalogue (AIR at the design
  // column).
  front.indices = RowIndices{1.5, 1.5, 1.5};
  SurfaceSpec back = Plane(QStringLiteral("Flat"), QStringLiteral("AIR"), 25, 5);
  back.indices = RowIndices{1, 1, 1};
  PrescriptionBuilder rx(QStringLiteral("PC"));
  rx.units(units).dia1(20).objectAtInfinity().surface(front).surface(back);
  return rx;
}

const PrescriptionBuilder& PrescriptionBuilder::insert(AppState& state) const {
  db::Database& db = *state.app.ProgramDb;
  db::Transaction tx(db);
  // Replaces any [Rx] record of the same name before the new one is inserted.
  db.execute(QStringLiteral("DELETE FROM [Rx] WHERE RxName = ?"), {name_});
  db.execute(QStringLiteral("INSERT INTO [Rx] (RxName, [Dia(1)], Units, [Design nm], [Object Dist], "
                            "[Object Medium], SFactor, Author, [Object Angle], [Object Height], "
                            "[Red nm], [Blue nm]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {name_, dia1_, units_, designNm_, objectDist_, objectMedium_, sFactor_,
              author_.isEmpty() ? Value::null() : Value(author_), objectAngle_, objectHeight_, redNm_,
              blueNm_});
  // Surf numbers run from 1 in the order the surfaces were added.
  int surf = 0;
  for (const SurfaceSpec& s : surfaces_) {
    db.execute(QStringLiteral("INSERT INTO [Rx Detail] (RxName, Surf, Type, Medium, Diameter, R_of_C, Ecc, "
                              "BVal, CVal, DVal, mAxis, XDist, YDist) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {name_, ++surf, s.type, s.medium, s.diameter, s.radius, s.ecc, s.b, s.c, s.d, s.tilt, s.xdist,
                s.ydist});
  }
  // The transaction is committed only after every row is written.
  tx.commit();
  return *this;
}

const PrescriptionBuilder& PrescriptionBuilder::loadWorkingCopy(AppState& state) const {
  insert(state);
  db::Database& db = *state.app.ProgramDb;
  // Looked up once; every row gets the same No.
  const double no = CatalogueIndex(state, objectMedium_, designColumn_).value_or(-2.0);
  {
    db::Transaction tx(db);
    // Clears the whole working copy, including rows of other prescriptions, so it holds exactly
    // these rows.
    db.execute(QStringLiteral("DELETE FROM [Rx Detail Temp]"));
    int surf = 0;
    for (const SurfaceSpec& s : surfaces_) {
      const RowIndices n = indicesOf(state, s);
      db.execute(QStringLiteral("INSERT INTO [Rx Detail Temp] (RxName, Surf, Type, Medium, Diameter, R_of_C, "
                                "Ecc, BVal, CVal, DVal, mAxis, XDist, YDist, N, No, Nred, Nblue) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {name_, ++surf, s.type, s.medium, s.diameter, s.radius, s.ecc, s.b, s.c, s.d, s.tilt,
                  s.xdist, s.ydist, n.n, no, n.nred, n.nblue});
    }
    tx.commit();
  }
  return *this;
}

}  // namespace vm::test
