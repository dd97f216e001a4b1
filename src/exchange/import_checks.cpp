#include "exchange/import_checks.h"

#include <cmath>

#include "app/table_columns.h"
#include "catalogue/object_fields.h"
#include "catalogue/stored_rx_rules.h"
#include "catalogue/surface_checks.h"
#include "optics/design_wavelength.h"
#include "optics/engine/trace_status.h"
#include "optics/surface_type_text.h"
#include "platform/stored_number.h"

namespace vm::exchange {

namespace {

// Why a column cannot hold a value.
QString CannotHold(const QString& field, const Value& v, const ColumnRule& rule) {
  if (v.isNull() || v.isEmpty()) return QStringLiteral("%1 cannot be empty.").arg(field);
  if (rule.number) {
    // A number no field may hold (Infinity, a denormal), or one written beyond a Double.
    const bool spelled = v.isNumber() || ReadNumberEntry(v.toString()) != NumberEntry::NotNumber;
    return spelled ? TakesAStorableNumber(field) : catalogue::TakesANumber(field);
  }
  return QStringLiteral("%1 holds at most %2 characters.").arg(field).arg(rule.maxLength);
}

const QString kMsgNameBlanks = QStringLiteral("A name does not begin or end with a blank.");

class Checker {
 public:
  explicit Checker(const RxAsRead& rx) : rx_(rx) {}

  QStringList run() {
    checkName();
    checkSurfaces();
    checkRecord();
    return lines_;
  }

 private:
  void refuse(const QString& where, const QString& field, const Value& v, const QString& reason) {
    lines_ << QStringLiteral("'%1' was not imported: ").arg(rx_.name) +
                  catalogue::ValueRefused(where, field, v, reason);
  }

  // The value of a column as the column holds it; nullopt (and a line) when it cannot.
  std::optional<Value> held(const QString& where, const QString& field, const Value& v, const ColumnRule& rule) {
    const ColumnWrite w = ConvertForColumn(v, rule);
    if (!w) refuse(where, field, v, CannotHold(field, v, rule));
    return w;
  }

  static double Number(const Value& v) { return v.isNumber() ? v.number() : 0.0; }

  // A name is typed without blanks at its ends, and not blank.
  void checkName() {
    const std::optional<Value>& read = rx_.record[Slot(RxField::RxName)];
    if (!read || !read->isText()) return;  // no name at all: the caller's refusal
    const QString name = read->toString();
    const QString& field = app::FieldName(RxField::RxName);
    if (name.trimmed().isEmpty()) refuse(QString(), field, *read, catalogue::kMsgBlankField);
    else if (name.trimmed() != name) refuse(QString(), field, *read, kMsgNameBlanks);
  }

  void checkRecord() {
    for (int pos = app::Position(RxField::RxName) + 1; pos < kRxRecordColumns; ++pos) {  // checkName has RxName
      if (!rx_.record[pos]) continue;
      const QString& field = app::kRxFields[pos];
      const Value& read = *rx_.record[pos];
      const std::optional<Value> v = held(QString(), field, read, RxColumnRule(pos));
      if (!v) continue;
      const QString reason = recordRefusal(field, *v);
      if (!reason.isEmpty()) refuse(QString(), field, read, reason);
    }
  }

  // The entry checks of the record's fields, on a value the column holds.
  static QString recordRefusal(const QString& field, const Value& v) {
    if (field == QLatin1String("Units"))
      return catalogue::UnitsAdmissible(v.toString()) ? QString() : catalogue::kMsgUnitsInOrMm;
    if (field == QLatin1String("Design nm"))
      return v.isNull() || !optics::CustomWavelengthReplacement(v.toString()).isEmpty() ? optics::kCustomRangeMessage
                                                                                        : QString();
    if (field == QLatin1String("Object Dist"))
      return !v.isNull() && catalogue::IsStoredDistance(v.toString()) ? QString() : catalogue::kMsgDistanceNumberOrInf;
    if (field == QLatin1String("Object Angle")) {
      const catalogue::AngleCheck a = catalogue::CheckObjectAngle(v.isNull() ? QString() : v.toString());
      if (a.verdict == catalogue::AngleVerdict::NotANumber) return QStringLiteral("Object Angle takes a number.");
      if (a.verdict == catalogue::AngleVerdict::OutOfRange) return TakesAStorableNumber(field);
      return a.verdict == catalogue::AngleVerdict::TooLarge ? catalogue::kMsgAngleLimit : QString();
    }
    // The diameter of surface 1, which the surface table asks for and Save copies here. It is
    // not compared with the file's surface 1: a rescale not yet saved stores the new Dia(1)
    // beside the old surfaces, and such a prescription exports and imports as it is.
    if (field == QLatin1String("Dia(1)")) return catalogue::DiameterRefusal(Number(v), optics::TypeText(SurfaceType::Sphere));
    return {};
  }

  // Checks every surface row, and their numbering.
  void checkSurfaces() {
    std::vector<bool> numbered(engine::kMaxSurf + 1, false);
    int highest = 0;
    for (size_t k = 0; k < rx_.surfaces.size(); ++k) {
      const std::vector<Value>& row = *rx_.surfaces[k];
      const auto at = [&](SurfaceField f) {
        const size_t pos = Slot(f);
        return pos < row.size() ? row[pos] : Value::null();
      };
      const int before = lines_.size();
      // Surf first: the other values are named by it.
      const QString rowName = QStringLiteral("surface row %1, ").arg(k + 1);
      const QString& surfField = app::FieldName(SurfaceField::Surf);
      const std::optional<Value> surf =
          held(rowName, surfField, at(SurfaceField::Surf), SurfaceColumnRule(app::Position(SurfaceField::Surf)));
      double s = 0;
      if (surf) {
        s = Number(*surf);
        if (s != std::floor(s) || s < 1 || s > engine::kMaxSurf || numbered[static_cast<size_t>(s)]) {
          refuse(rowName, surfField, at(SurfaceField::Surf), catalogue::kMsgSurfaceNumbers);
          s = 0;  // no place among the surfaces: the rules of surface 1 do not apply to it
        } else {
          numbered[static_cast<size_t>(s)] = true;
          highest = std::max(highest, static_cast<int>(s));
        }
      }
      const QString where = lines_.size() > before ? rowName : QStringLiteral("surface %1, ").arg(s);
      // The fields after Surf, each as its column holds it (nullopt where it cannot).
      std::array<std::optional<Value>, kImportedSurfaceColumns> values;
      for (int pos = app::Position(SurfaceField::Type); pos < kImportedSurfaceColumns; ++pos) {
        const auto f = static_cast<SurfaceField>(pos);
        values[Slot(f)] = held(where, app::FieldName(f), at(f), SurfaceColumnRule(pos));
      }
      const auto v = [&](SurfaceField f) -> const std::optional<Value>& { return values[Slot(f)]; };
      const auto number = [&](SurfaceField f) { return v(f) ? Number(*v(f)) : 0; };
      const QString type = v(SurfaceField::Type) ? v(SurfaceField::Type)->toString() : QString();
      const auto check = [&](SurfaceField f, const QString& reason) {
        if (v(f) && !reason.isEmpty()) refuse(where, app::FieldName(f), at(f), reason);
      };
      using namespace catalogue;
      check(SurfaceField::Type,
            v(SurfaceField::Type) && !v(SurfaceField::Type)->isNull() ? TypeRefusal(type) : kMsgSelectSurfaceType);
      check(SurfaceField::Medium,
            MediumRefusal(v(SurfaceField::Medium) ? v(SurfaceField::Medium)->toString() : QString(), type));
      check(SurfaceField::Diameter, DiameterRefusal(number(SurfaceField::Diameter), type));
      check(SurfaceField::RofC, RadiusRefusal(number(SurfaceField::RofC), type));
      check(SurfaceField::Ecc, EccentricityRefusal(number(SurfaceField::Ecc)));
      check(SurfaceField::mAxis, TiltRefusal(number(SurfaceField::mAxis), s));
      check(SurfaceField::XDist, DistanceRefusal(number(SurfaceField::XDist), s));
    }
    // No number left out below the highest.
    for (int s = 1; s < highest; ++s) {
      if (numbered[static_cast<size_t>(s)]) continue;
      lines_ << QStringLiteral("'%1' was not imported: it has no surface %2. %3")
                    .arg(rx_.name, QString::number(s), catalogue::kMsgSurfaceNumbers);
      break;
    }
  }

  const RxAsRead& rx_;
  QStringList lines_;
};

}  // namespace

ColumnRule RxColumnRule(int position) {
  const QString& name = app::kRxFields[position];
  ColumnRule rule;
  rule.number = app::kRxNumberFields.contains(name);
  if (name == "RxName") rule = {false, false, 25};
  if (name == "ReadOnly") rule.nullable = false;
  if (name == "Author") rule.maxLength = 15;
  if (name == "Link") rule.maxLength = 255;
  return rule;
}

ColumnRule SurfaceColumnRule(int position) {
  const QString& name = app::kSurfaceColumns[position];
  ColumnRule rule;
  rule.number = !(name == "RxName" || name == "Type" || name == "Medium");
  rule.nullable = !(name == "RxName" || name == "Surf");
  return rule;
}

ColumnWrite ConvertForColumn(const Value& v, const ColumnRule& rule) {
  if (v.isNull() || v.isEmpty()) return rule.nullable ? ColumnWrite(Value::null()) : std::nullopt;
  if (rule.number) {
    if (v.isNumber()) return IsStorableNumber(v.number()) ? ColumnWrite(v) : std::nullopt;
    double d = 0;
    if (ReadNumberEntry(v.toString(), &d) != NumberEntry::Number) return std::nullopt;
    return Value(d);
  }
  QString text = v.toString();
  if (rule.maxLength > 0 && text.size() > rule.maxLength) return std::nullopt;
  return Value(text);
}

QStringList RefusedValues(const RxAsRead& rx) { return Checker(rx).run(); }

}  // namespace vm::exchange
