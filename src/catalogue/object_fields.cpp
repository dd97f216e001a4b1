/*
 * Checks and normalizes the object boxes' text (distance, angle, zone, height, units) and converts
 * prescription values between inches and millimetres. A text counts as a number only when
 * parseNumber reads all of it; the leading-number readers and Val are used where only the start of
 * the text matters. Distance and angle values that are accepted are rewritten in CStr's standard
 * form. A KeptObjectValue, while its prescription name and shown text still match the box, takes
 * precedence over the box's text.
 */
#include "catalogue/object_fields.h"

#include <cmath>

#include "optics/units_text.h"
#include "platform/stored_number.h"
#include "platform/vb.h"

namespace vm::catalogue {

namespace {

// Gives nullopt unless parseNumber reads the whole text as Ok, so "12ABC" and "" give nothing.
std::optional<double> wholeNumber(const QString& text) {
  double v = 0;
  if (parseNumber(text, &v) != NumberParse::Ok) return std::nullopt;
  return v;
}

}  // namespace

const QString kMsgAngleLimit = QStringLiteral("Magnitude of object angle must be less than 90 degrees.");
const QString kMsgDistanceOutOfRange = NumberOutOfRange(QStringLiteral("Obj Dist"));
const QString kMsgAngleOutOfRange = NumberOutOfRange(QStringLiteral("Obj Angle"));
const QString kMsgHeightOutOfRange = NumberOutOfRange(QStringLiteral("Obj Height"));
const QString kMsgUnitsInOrMm = QStringLiteral("Units must be set to either 'in' or 'mm'.");
const QString kMsgDistanceNumberOrInf = QStringLiteral("The object distance is a number, or -INF for an object at infinity.");
const QString kMsgZoneNotAdmissible = QStringLiteral("The zone value entered is not admissible!");
const QString kMsgRayOptionsSet = QStringLiteral("Orlen's Ray Options Set.");

QString UnitsNotConverted(const QString& units, const QString& reason) {
  return QStringLiteral("The prescription could not be converted to '") + units + QStringLiteral("': ") + reason +
         QStringLiteral(".");
}

bool IsStoredDistance(const QString& text) {
  return text.compare(QLatin1String("-INF"), Qt::CaseInsensitive) == 0 || wholeNumber(text).has_value();
}

bool UnitsAdmissible(const QString& text) { return optics::UnitsOf(text).has_value(); }

bool DistanceMeansInfinity(const QString& upperText) { return upperText.contains(QLatin1String("-I")); }

// The "0" test comes first because the zero-leading rule below would otherwise turn a plain "0"
// into "-INF". Traced: "0x" has leading 0 and gives "-INF"; "1e1" is a whole number and gives
// CStr(10).
std::optional<QString> DistanceOnLeaving(const QString& text) {
  const QString upper = text.toUpper();
  if (upper == QLatin1String("0")) return upper;
  double leading = 0;
  // A number too large or too small to be stored (one that reads as 0 is no object at infinity).
  if (ReadLeadingNumberEntry(upper, &leading) != NumberEntry::Number) return std::nullopt;
  if (leading == 0) return QStringLiteral("-INF");
  if (const auto v = wholeNumber(upper)) return CStr(*v);
  return upper;
}

// Values too large or too small to store are checked before parsing, so they get OutOfRange rather
// than NotANumber. Example: "-90" has fabs 90 and gives TooLarge with text "-90".
AngleCheck CheckObjectAngle(const QString& text) {
  const NumberEntry entry = ReadNumberEntry(text);
  if (entry == NumberEntry::TooLarge || entry == NumberEntry::TooSmall) return {AngleVerdict::OutOfRange, text};
  const auto v = wholeNumber(text);
  if (!v) return {AngleVerdict::NotANumber, text};
  if (std::fabs(*v) >= 90) return {AngleVerdict::TooLarge, CStr(*v)};
  return {AngleVerdict::Accepted, CStr(*v)};
}

bool ZoneAdmissible(const QString& text) {
  double v = 0;
  // Both ends are checked: "0.707" and "1" pass, while "0" and "1.01" fail.
  return ReadNumberEntry(text, &v) == NumberEntry::Number && v > 0 && v <= 1;
}

bool HeightStorable(const QString& text) { return ReadLeadingNumberEntry(text) == NumberEntry::Number; }

UnitFactors UnitFactorsTo(bool toMillimetres) {
  const double k = kMmPerInch;
  const double k3 = k * k * k, k5 = k3 * k * k, k7 = k5 * k * k;
  // Inches to millimetres: 1 inch gives 25.4 mm, and b is multiplied by 1/16387.064. The inch
  // branch applies the inverse factors.
  if (toMillimetres) return {k, 1 / k3, 1 / k5, 1 / k7};
  return {1 / k, k3, k5, k7};
}

bool ShowsKeptValue(const KeptObjectValue& kept, const QString& rxName, const QString& text) {
  // An empty kept name never matches, so a KeptObjectValue left at its defaults is never used.
  return !kept.rxName.isEmpty() && kept.rxName == rxName && kept.shown == text;
}

double ObjectBoxNumber(const KeptObjectValue& kept, const QString& rxName, const QString& text) {
  if (ShowsKeptValue(kept, rxName, text)) return kept.value;
  try {
    return Val(text);
  } catch (const VbError&) {
    // Text that Val cannot read counts as 0.
    return 0;
  }
}

std::optional<double> ConvertibleDistance(const KeptObjectValue& kept, const QString& rxName, const QString& text) {
  // Checking "INF" first keeps "-INF" away from Val.
  if (text.contains(QLatin1String("INF"), Qt::CaseInsensitive)) return std::nullopt;
  if (ShowsKeptValue(kept, rxName, text)) return kept.value;
  if (const auto v = wholeNumber(text)) return v;
  double leading = 0;
  try {
    leading = Val(text);
  } catch (const VbError&) {
    return std::nullopt;
  }
  // A leading number of 0 means the text has no number (for example "ABC"), so nothing is
  // converted.
  if (leading == 0) return std::nullopt;
  return leading;
}

QString StoredDistanceText(double v) { return CStr(v); }

}  // namespace vm::catalogue
