#include "platform/stored_number.h"

#include <cmath>

#include "platform/vb.h"

namespace vm {

namespace {


// The written number without its exponent: the digits before the first exponent letter. A
// number that reads as 0 or as less than the range was written with a digit other than 0 when
// this part of it is not 0.
QString mantissaOf(const QString& text) {
  qsizetype end = text.size();
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == 'e' || c == 'E' || c == 'd' || c == 'D') {
      end = i;
      break;
    }
  }
  return text.left(end);
}

// The entry of a number read from text: a number below the range (0 included) is too small
// when its mantissa is not 0.
NumberEntry sized(double v, bool mantissaNonZero) {
  if (!std::isfinite(v) || std::fabs(v) > kLargestStoredNumber) return NumberEntry::TooLarge;
  if (std::fabs(v) < kSmallestStoredNumber && mantissaNonZero) return NumberEntry::TooSmall;
  return NumberEntry::Number;
}

}  // namespace

NumberEntry ReadNumberEntry(const QString& text, double* out) {
  double v = 0;
  switch (parseNumber(text, &v)) {
    case NumberParse::NotNumber: return NumberEntry::NotNumber;
    case NumberParse::Overflow: return NumberEntry::TooLarge;
    case NumberParse::Ok: break;
  }
  double mantissa = 0;
  const bool nonZero = std::fabs(v) < kSmallestStoredNumber &&
                       parseNumber(mantissaOf(text), &mantissa) == NumberParse::Ok && mantissa != 0;
  const NumberEntry e = sized(v, nonZero);
  if (e == NumberEntry::Number && out) *out = v == 0 ? 0.0 : v;  // no -0
  return e;
}

NumberEntry ReadLeadingNumberEntry(const QString& text, double* out) {
  double v = 0;
  try {
    v = Val(text);
  } catch (const VbError&) {
    return NumberEntry::TooLarge;  // VB's Overflow
  }
  bool nonZero = false;
  if (std::fabs(v) < kSmallestStoredNumber) {
    try {
      nonZero = Val(mantissaOf(text)) != 0;
    } catch (const VbError&) {
      nonZero = true;
    }
  }
  const NumberEntry e = sized(v, nonZero);
  if (e == NumberEntry::Number && out) *out = v == 0 ? 0.0 : v;
  return e;
}

NumberEntry NumberEntryOf(double v) {
  if (std::isnan(v)) return NumberEntry::NotNumber;
  return sized(v, v != 0);
}

NumberEntry ReadSingleEntry(const QString& text, double* out) {
  double v = 0;
  const NumberEntry e = ReadNumberEntry(text, &v);
  if (e != NumberEntry::Number) return e;
  if (!IsSingleEntry(v)) return std::fabs(v) > kLargestSingleEntry ? NumberEntry::TooLarge : NumberEntry::TooSmall;
  if (out) *out = v;
  return e;
}

QString SingleOutOfRange(const QString& caption) {
  return QStringLiteral("Please enter 0 or a number from 1E-37 to 1E+38 in size for %1.").arg(caption);
}

QString NumberOutOfRange(const QString& caption) {
  return QStringLiteral("Please enter %1 for %2.").arg(QLatin1String(kStoredRangeText), caption);
}

QString TakesAStorableNumber(const QString& field) {
  return QStringLiteral("%1 takes %2.").arg(field, QLatin1String(kStoredRangeText));
}

QString NotStorableSql(const QString& c) {
  return QStringLiteral("(typeof(%1) IN ('integer', 'real') AND %1 <> 0 AND NOT (abs(%1) BETWEEN 1e-307 AND 1e308))")
      .arg(c);
}

}  // namespace vm
