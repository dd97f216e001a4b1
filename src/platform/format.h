#pragma once
// VB's Format for the number and date patterns the program writes.
//
// Numbers. Named formats (letter case ignored): "General Number" (as CStr), "Fixed" ("0.00"),
// "Standard" ("#,##0.00"), "Percent" ("0.00%"), "Scientific" ("0.00E+00"). Custom patterns:
//   0   a digit, always written (leading and trailing zeros included);
//   #   a digit, written only when significant;
//   .   the decimal point, written whenever the pattern has one ("0.##" gives "3." for 3,
//       "#.##" gives ".5" for 0.5);
//   ,   in the integer part: thousands grouping ("#,##0.000" gives "1,234.500");
//   %   multiplies by 100 and is written;
//   E+ E- e+ e-  scientific notation; the digits after it give the least number of exponent
//       digits, "+" writes the sign of positive exponents too;
//   "text" and \c are written as they stand, and so is any other character.
// The value is rounded to the pattern's decimals halves away from zero, judged on its
// decimal digits (15 significant for a Double, 7 for a Single, as VB holds them), so
// Format(2.5, "0") = "3" and Format(1.005, "0.00") = "1.01", unlike Round. Integer digits
// beyond the placeholders are all written. A negative value gets "-" in front of the whole
// text, also when it rounds to zero: Format(-0.0001, "0.00") = "-0.00", as VB writes it.
// Trailing zeros are dropped at "#" places only, from the right, up to the last "0" place:
// "0.#####0" always writes six decimals, "0.###" up to three.
// Not supported (the program uses none of them): sections separated by ";", "," scaling by
// thousands, currency and other named formats than those above.
//
// Dates. "d" "dd" "ddd" "dddd", "m" "mm" "mmm" "mmmm" (minutes when right after an hour),
// "yy" "yyyy" ("y" alone: day of the year), "h" "hh", "n" "nn", "s" "ss"; named "Short
// Date" ("m/d/yyyy"), "Medium Date" ("dd-mmm-yy"), "Long Date" ("dddd, mmmm d, yyyy") and
// "Short Time" ("hh:nn"). Month and day names are English: Format(date, "mmm-dd-yyyy")
// gives "Dec-13-2026".
#include <QDate>
#include <QDateTime>
#include <QString>

#include "platform/value.h"

namespace vm {

QString Format(double v, const QString& pattern);
QString Format(float v, const QString& pattern);  // a Single: seven significant digits
QString Format(int v, const QString& pattern);
// A number as above; text that reads as a number (vm::parseNumber) is formatted as that
// number, other text is returned unchanged ("INF" stays "INF"); Null and Empty give "".
QString Format(const Value& v, const QString& pattern);

QString FormatDate(const QDateTime& t, const QString& pattern);
QString FormatDate(const QDate& d, const QString& pattern);

}  // namespace vm
