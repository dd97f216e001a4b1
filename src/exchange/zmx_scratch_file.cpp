#include "exchange/zmx_scratch_file.h"

#include <QSet>
#include <algorithm>
#include <cmath>

#include "app/table_columns.h"
#include "optics/special_medium_text.h"
#include "platform/db/recordset.h"

namespace vm::exchange {

namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

QString Bracketed(const QStringList& names) {
  return QStringLiteral("[") + names.join(QStringLiteral("], [")) + QStringLiteral("]");
}

QString Markers(qsizetype n) {
  QStringList m;
  for (qsizetype i = 0; i < n; ++i) m << QStringLiteral("?");
  return m.join(QStringLiteral(", "));
}

std::optional<double> Number(const Value& v) {
  if (v.isNull() || v.isEmpty()) return std::nullopt;
  bool ok = false;
  const double d = v.toDouble(&ok);
  if (!ok) return std::nullopt;
  return d;
}

}  // namespace

GlassCatalogue ReadGlassCatalogue(db::Database& db) {
  // The statement's columns, in the order it selects them: the line columns from kFirstLine on.
  enum : int { kMedium, kVd, kFirstLine };
  const QStringList columns = QStringList{QStringLiteral("Medium"), QStringLiteral("Vd")} + app::kGlassLineColumns;
  auto rs = db.query(QStringLiteral("SELECT %1 FROM [Glass Catalog]").arg(Bracketed(columns)));
  GlassCatalogue out;
  out.reserve(static_cast<size_t>(rs->recordCount()));
  for (int r = 0; r < rs->recordCount(); ++r) {
    CatalogueGlass g;
    g.medium = rs->valueAt(r, kMedium).toString().toStdString();
    g.vd = Number(rs->valueAt(r, kVd));
    for (size_t k = 0; k < g.n.size(); ++k) {
      const auto n = Number(rs->valueAt(r, kFirstLine + static_cast<int>(k)));
      if (n && *n != 0) g.n[k] = n;  // a stored 0 is no index
    }
    out.push_back(std::move(g));
  }
  return out;
}

void WriteZmxPrescription(const QString& path, const ZmxImport& import) {
  auto db = db::Database::open(path);
  // A scratch file, copied afresh from the empty template before every use: its commit is not
  // flushed to the disk (a kill still leaves it whole; a power failure may not, and it is made
  // again at the next import).
  db->executeScript(QStringLiteral("PRAGMA synchronous = OFF;"));
  const ZmxRx& rx = import.rx;
  const QString name = Text(rx.rxName);
  db::Transaction t(*db);
  const QStringList rxColumns = {"RxName", "Description", "Units", "Design nm", "Object Dist", "Object Medium",
                                 "Dia(1)", "SFactor", "RelD", "ReadOnly", "Link",
                                 "Object Angle", "Object Height"};
  db->execute(QStringLiteral("INSERT INTO [Rx] (%1) VALUES (%2)").arg(Bracketed(rxColumns), Markers(rxColumns.size())),
              {name, Text(rx.description), Text(rx.units), rx.designNm, Text(rx.objectDistText()),
               Text(rx.objectMedium), rx.dia1, rx.sFactor, rx.relD, Value(rx.readOnly), Text(rx.link),
               0.0, 0.0});  // an axial object, as a new prescription starts
  const QString insertRow = QStringLiteral("INSERT INTO [Rx Detail] (%1) VALUES (%2)")
                                .arg(Bracketed(app::kSurfaceColumns), Markers(app::kSurfaceColumns.size()));
  for (const ZmxRow& row : import.rows) {
    const Value components = row.components.empty() ? Value::null() : Value(Text(row.components));
    db->execute(insertRow, {name, row.surf, Text(row.type), Text(row.medium), row.diameter, row.radius, row.ecc,
                            row.b, row.c, row.d, row.tilt, row.xdist, row.ydist, components});
  }
  t.commit();
}

QStringList MediaMissingFromCatalogue(const QString& path, db::Database& catalogueDb) {
  auto scratch = db::Database::open(path);
  auto media = scratch->query(QStringLiteral(
      "SELECT Medium FROM (SELECT 0 AS k, rowid AS r, [Object Medium] AS Medium FROM [Rx] "
      "UNION ALL SELECT 1, rowid, Medium FROM [Rx Detail]) ORDER BY k, r"));
  enum : int { kMediumColumn };  // the statement's one column
  QStringList missing;
  QSet<QString> seen;
  for (int r = 0; r < media->recordCount(); ++r) {
    const QString medium = media->valueAt(r, kMediumColumn).toString();
    const QString key = medium.toUpper();
    if (seen.contains(key)) continue;
    seen.insert(key);
    if (optics::SpecialMediumOf(key)) continue;  // a special medium in any letter case: no glass
    const Value found =
        catalogueDb.scalar(QStringLiteral("SELECT count(*) FROM [Glass Catalog] WHERE Medium = ? COLLATE NOCASE"),
                           {medium});
    if (found.toDouble() == 0) missing << medium;
  }
  return missing;
}

int16_t ZmxWavelengthCode(double designNm) {
  const double code = std::nearbyint(designNm * 10);  // the default rounding mode: halves to even
  if (!std::isfinite(code)) return 3;
  return static_cast<int16_t>(std::clamp(code, 3.0, 32767.0));
}

}  // namespace vm::exchange
