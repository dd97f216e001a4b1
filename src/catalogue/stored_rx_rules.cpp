#include "catalogue/stored_rx_rules.h"

#include "catalogue/object_fields.h"
#include "catalogue/surface_checks.h"
#include "optics/engine/conrady.h"
#include "optics/engine/trace_engine.h"
#include "optics/surface_type_text.h"
#include "platform/db/statement.h"

namespace vm::catalogue {

const QString kMsgSurfaceNumbers =
    QStringLiteral("Surfaces are numbered 1, 2, 3, ... up to 99, each number once and none left out.");

namespace {

const QString kMsgSurfaceCount = QStringLiteral("A prescription has 1 to 99 surfaces.");

// A stored value as the message names it: text in quotes, a number in the program's form.
QString Shown(const Value& v) {
  if (v.isNull() || v.isEmpty()) return QStringLiteral("(empty)");
  if (v.isNumber()) return v.toString();
  return QLatin1Char('\'') + v.toString() + QLatin1Char('\'');
}

}  // namespace

QString StoredRxRuleBroken(const Value& units, int surfaceCount, const std::vector<StoredSurface>& rows) {
  if (!units.isText() || !UnitsAdmissible(units.toString()))
    return QStringLiteral("Units %1 is refused. %2").arg(Shown(units), kMsgUnitsInOrMm);
  if (surfaceCount == 0) return QStringLiteral("it has no surfaces. ") + kMsgSurfaceCount;
  if (surfaceCount > engine::kMaxSurf)
    return QStringLiteral("it has %1 surfaces. %2").arg(QString::number(surfaceCount), kMsgSurfaceCount);
  // In ascending order, the k-th row is surface k.
  bool numbered = static_cast<int>(rows.size()) == surfaceCount;
  for (size_t k = 0; numbered && k < rows.size(); ++k)
    numbered = rows[k].surf.isNumber() && rows[k].surf.number() == static_cast<double>(k + 1);
  if (!numbered) {
    QStringList numbers;
    for (const StoredSurface& row : rows) numbers << Shown(row.surf);
    return QStringLiteral("its surfaces are numbered %1. %2").arg(numbers.join(QStringLiteral(", ")), kMsgSurfaceNumbers);
  }
  for (const StoredSurface& row : rows) {
    // One of the seven surface types, or "New" for a row still being built.
    if (optics::StoredSurfaceType(row.type)) continue;
    return QStringLiteral("surface %1 has the type %2. The types are Sphere, Flat, Iris, Ellipse, Parabola, "
                          "Hyperbola and General.")
        .arg(row.surf.toString(), Shown(row.type));
  }
  return {};
}

QString StoredRxRuleBroken(db::Database& db, const QString& rxName) {
  const Value units = db.scalar(QStringLiteral("SELECT [Units] FROM [Rx] WHERE RxName = ?"), {rxName});
  const int count = static_cast<int>(
      db.scalar(QStringLiteral("SELECT count(*) FROM [Rx Detail] WHERE RxName = ?"), {rxName}).number());
  std::vector<StoredSurface> rows;
  if (count > 0 && count <= engine::kMaxSurf) {
    // The statement's columns, in the order it selects them.
    enum : int { kSurf, kType };
    db::Statement q = db.prepare(QStringLiteral("SELECT [Surf], [Type] FROM [Rx Detail] WHERE RxName = ? ORDER BY Surf"));
    q.bindText(1, rxName);
    while (q.step()) rows.push_back({q.column(kSurf), q.column(kType)});
  }
  return StoredRxRuleBroken(units, count, rows);
}

bool StoredDesignNmUsable(const Value& designNm) {
  return designNm.isNumber() && designNm.number() >= engine::kCustomMinNm && designNm.number() <= engine::kCustomMaxNm;
}

QString NotLoadableMessage(const QString& rxName, const QString& rule) {
  return QStringLiteral("'%1' cannot be loaded: %2").arg(rxName, rule);
}

}  // namespace vm::catalogue
