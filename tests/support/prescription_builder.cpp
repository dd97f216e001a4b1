#include "support/prescription_builder.h"

#include "app/main_form.h"
#include "app/program_db.h"
#include "app/table_columns.h"
#include "platform/db/database.h"

namespace vm::test {

PrescriptionBuilder& PrescriptionBuilder::redBlue(const QString& red, const QString& redColumn,
                                                  const QString& blue, const QString& blueColumn) {
  redNm_ = red;
  redColumn_ = redColumn;
  blueNm_ = blue;
  blueColumn_ = blueColumn;
  return *this;
}

std::optional<double> PrescriptionBuilder::CatalogueIndex(AppState& state, const QString& medium,
                                                          const QString& column) {
  if (!app::kGlassLineColumns.contains(column)) return std::nullopt;
  const Value v = state.app.ProgramDb->scalar(
      QStringLiteral("SELECT %1 FROM [Glass Catalog] WHERE Medium = ?").arg(db::quoteName(column)), {medium});
  if (!v.isNumber()) return std::nullopt;
  return v.number();
}

RowIndices PrescriptionBuilder::indicesOf(AppState& state, const SurfaceSpec& s) const {
  if (s.indices) return *s.indices;
  // A medium the catalogue lacks at a line reads -2, as the index update leaves it.
  auto at = [&](const QString& column) { return CatalogueIndex(state, s.medium, column).value_or(-2.0); };
  return {at(designColumn_), at(redColumn_), at(blueColumn_)};
}

const PrescriptionBuilder& PrescriptionBuilder::insert(AppState& state) const {
  db::Database& db = *state.app.ProgramDb;
  db::Transaction tx(db);
  db.execute(QStringLiteral("DELETE FROM [Rx] WHERE RxName = ?"), {name_});
  db.execute(QStringLiteral("INSERT INTO [Rx] (RxName, [Dia(1)], Units, [Design nm], [Object Dist], "
                            "[Object Medium], SFactor, Author, [Object Angle], [Object Height], "
                            "[Red nm], [Blue nm]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {name_, dia1_, units_, designNm_, objectDist_, objectMedium_, sFactor_,
              author_.isEmpty() ? Value::null() : Value(author_), objectAngle_, objectHeight_, redNm_,
              blueNm_});
  int surf = 0;
  for (const SurfaceSpec& s : surfaces_) {
    db.execute(QStringLiteral("INSERT INTO [Rx Detail] (RxName, Surf, Type, Medium, Diameter, R_of_C, Ecc, "
                              "BVal, CVal, DVal, mAxis, XDist, YDist) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {name_, ++surf, s.type, s.medium, s.diameter, s.radius, s.ecc, s.b, s.c, s.d, s.tilt, s.xdist,
                s.ydist});
  }
  tx.commit();
  return *this;
}

const PrescriptionBuilder& PrescriptionBuilder::loadWorkingCopy(AppState& state) const {
  insert(state);
  db::Database& db = *state.app.ProgramDb;
  const double no = CatalogueIndex(state, objectMedium_, designColumn_).value_or(-2.0);
  {
    db::Transaction tx(db);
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
  if (MainForm* form = state.app.mainForm) {
    form->TextUnits.setText(units_);
    form->TextObjectDistance.setText(objectDist_);
    form->TextObjectAngle.setText(QString::number(objectAngle_));
    form->TextObjectHeight.setText(QString::number(objectHeight_));
    form->TextObjectMedium.setText(objectMedium_);
    form->TextZone.setText(QStringLiteral("0.707"));
    form->TextSurf.setText(QStringLiteral("1"));
  }
  return *this;
}

}  // namespace vm::test
