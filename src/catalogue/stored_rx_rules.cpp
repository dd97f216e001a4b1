#include "catalogue/stored_rx_rules.h"

#include "app/table_columns.h"
#include "catalogue/object_fields.h"
#include "catalogue/surface_checks.h"
#include "optics/engine/conrady.h"
#include "optics/engine/trace_engine.h"
#include "optics/surface_type_text.h"
#include "platform/db/statement.h"
#include "platform/stored_number.h"

namespace vm::catalogue {

const QString kMsgSurfaceNumbers =
    QStringLiteral("Surfaces are numbered 1, 2, 3, ... up to 99, each number once and none left out.");

namespace {

const QString kMsgSurfaceCount = QStringLiteral("A prescription has 1 to 99 surfaces.");

constexpr int kShownTextLength = 40;  // a longer text is shown cut

}  // namespace

QString ShownValue(const Value& v) {
  if (v.isNull() || v.isEmpty()) return QStringLiteral("(empty)");
  if (v.isNumber()) return v.toString();
  const QString text = v.toString();
  if (text.size() <= kShownTextLength) return QLatin1Char('\'') + text + QLatin1Char('\'');
  // One arg() for both: a "%2" in the file's text must stay as it is.
  return QStringLiteral("'%1...' (%2 characters)").arg(text.left(kShownTextLength), QString::number(text.size()));
}

QString ValueRefused(const QString& where, const QString& field, const Value& v, const QString& reason) {
  return QStringLiteral("%1%2 %3 is refused. %4").arg(where, field, ShownValue(v), reason);
}

QString TakesANumber(const QString& field) { return QStringLiteral("%1 takes a number.").arg(field); }

QString NumberFieldRuleBroken(const std::vector<StoredNumber>& values) {
  for (const StoredNumber& n : values) {
    if (!n.value.isNumber() && !n.value.isNull()) return ValueRefused(n.where, n.field, n.value, TakesANumber(n.field));
    // Infinity, or a denormal: another program's number, which the program neither traces nor
    // stores.
    if (n.value.isNumber() && !IsStorableNumber(n.value.number()))
      return ValueRefused(n.where, n.field, n.value, TakesAStorableNumber(n.field));
  }
  return {};
}

QString StoredRxRuleBroken(const Value& units, int surfaceCount, const std::vector<StoredSurface>& rows) {
  if (!units.isText() || !UnitsAdmissible(units.toString()))
    return ValueRefused(QString(), app::FieldName(RxField::Units), units, kMsgUnitsInOrMm);
  if (surfaceCount == 0) return QStringLiteral("it has no surfaces. ") + kMsgSurfaceCount;
  if (surfaceCount > engine::kMaxSurf)
    return QStringLiteral("it has %1 surfaces. %2").arg(QString::number(surfaceCount), kMsgSurfaceCount);
  // In ascending order, the k-th row is surface k.
  bool numbered = static_cast<int>(rows.size()) == surfaceCount;
  for (size_t k = 0; numbered && k < rows.size(); ++k)
    numbered = rows[k].surf.isNumber() && rows[k].surf.number() == static_cast<double>(k + 1);
  if (!numbered) {
    QStringList numbers;
    for (const StoredSurface& row : rows) numbers << ShownValue(row.surf);
    return QStringLiteral("its surfaces are numbered %1. %2").arg(numbers.join(QStringLiteral(", ")), kMsgSurfaceNumbers);
  }
  for (const StoredSurface& row : rows) {
    // One of the seven surface types, or "New" for a row still being built.
    if (optics::StoredSurfaceType(row.type)) continue;
    return QStringLiteral("surface %1 has the type %2. The types are Sphere, Flat, Iris, Ellipse, Parabola, "
                          "Hyperbola and General.")
        .arg(row.surf.toString(), ShownValue(row.type));
  }
  return {};
}

QString StoredRxRuleBroken(db::Database& db, const QString& rxName) {
  const Value units = db.scalar(QStringLiteral("SELECT [Units] FROM [Rx] WHERE RxName = ?"), {rxName});
  const int count = static_cast<int>(
      db.scalar(QStringLiteral("SELECT count(*) FROM [Rx Detail] WHERE RxName = ?"), {rxName}).number());
  // The surfaces' number fields after Surf, which the numbering rule checks: Diameter to YDist.
  QStringList surfaceNumbers;
  for (int pos = app::Position(SurfaceField::Diameter); pos <= app::Position(SurfaceField::YDist); ++pos)
    surfaceNumbers << app::kSurfaceColumns[pos];
  const auto bracketed = [](const QStringList& names) {
    return QStringLiteral("[") + names.join(QStringLiteral("], [")) + QStringLiteral("]");
  };
  std::vector<StoredSurface> rows;
  std::vector<StoredNumber> numbers;
  if (count > 0 && count <= engine::kMaxSurf) {
    // The statement's columns, in the order it selects them: the number fields follow Type.
    enum : int { kSurf, kType, kNumbers };
    db::Statement q =
        db.prepare(QStringLiteral("SELECT [Surf], [Type], %1 FROM [Rx Detail] WHERE RxName = ? ORDER BY Surf")
                       .arg(bracketed(surfaceNumbers)));
    q.bindText(1, rxName);
    while (q.step()) {
      rows.push_back({q.column(kSurf), q.column(kType)});
      const QString where = QStringLiteral("surface %1, ").arg(q.column(kSurf).toString());
      for (int k = 0; k < surfaceNumbers.size(); ++k)
        numbers.push_back({where, surfaceNumbers[k], q.column(kNumbers + k)});
    }
  }
  if (const QString rule = StoredRxRuleBroken(units, count, rows); !rule.isEmpty()) return rule;
  // The record's number fields first, then each surface's in turn. The record is read as stored:
  // the drawing's values held back (Design FL, RelF, ...) are numbers of the program's own, and a
  // load commits nothing for them.
  std::vector<StoredNumber> record;
  {
    db::Statement q =
        db.prepare(QStringLiteral("SELECT %1 FROM [Rx] WHERE RxName = ?").arg(bracketed(app::kRxNumberFields)),
                   db::Reuse::No, db::Deferred::Behind);
    q.bindText(1, rxName);
    if (q.step())
      for (int k = 0; k < app::kRxNumberFields.size(); ++k)
        record.push_back({QString(), app::kRxNumberFields[k], q.column(k)});
  }
  record.insert(record.end(), numbers.begin(), numbers.end());
  return NumberFieldRuleBroken(record);
}

bool StoredDesignNmUsable(const Value& designNm) {
  return designNm.isNumber() && designNm.number() >= engine::kCustomMinNm && designNm.number() <= engine::kCustomMaxNm;
}

QString NotLoadableMessage(const QString& rxName, const QString& rule) {
  return QStringLiteral("'%1' cannot be loaded: %2").arg(rxName, rule);
}

}  // namespace vm::catalogue
