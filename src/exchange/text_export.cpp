#include "exchange/text_export.h"

#include <cmath>

#include "platform/db/replacing_file.h"
#include "platform/format.h"
#include "platform/runtime_error.h"

namespace vm::exchange {

namespace {

// A number in pattern; "" for Null or Empty, "INF" for a value beyond every number.
QString Number(const Value& v, const QString& pattern) {
  if (v.isNumber() && !std::isfinite(v.number())) {
    if (std::isnan(v.number())) return {};
    return v.number() < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
  }
  return Format(v, pattern);
}

QString Right(const QString& text, int width) { return text.rightJustified(width, QLatin1Char(' ')); }

// A number right-aligned in its fixed column of `width` characters. A value too large for the
// column's decimal pattern is written in exponent notation with as many decimals as fit, so
// that it stays readable and the next column keeps its place ("1.000E+308" for a distance of
// 1e308); an exponent that needs no sign drops it when nothing else fits ("-1E308").
QString Fitted(const Value& v, const QString& pattern, int width) {
  const QString text = Number(v, pattern);
  if (text.size() <= width) return Right(text, width);
  for (const QString& exponent : {QStringLiteral("E+00"), QStringLiteral("E-00")}) {
    for (int decimals = width; decimals >= 0; --decimals) {
      const QString mantissa =
          decimals > 0 ? QStringLiteral("0.") + QString(decimals, QLatin1Char('0')) : QStringLiteral("0");
      const QString shown = Format(v, mantissa + exponent);
      if (shown.size() <= width) return Right(shown, width);
    }
  }
  return text;  // wider than any exponent form: a width of less than 6 characters
}

// An aspheric coefficient: the sign's place kept blank for a value that is not negative, so
// that the digits of positive and negative values line up; two blanks after it.
QString Coefficient(const Value& v) {
  const QString text = Number(v, QStringLiteral("0.000000E+00"));
  const bool signPlace = !text.isEmpty() && !text.startsWith(QLatin1Char('-'));
  return (signPlace ? QStringLiteral(" ") : QString()) + text + QStringLiteral("  ");
}

QString Text(const Value& v) { return v.isNull() || v.isEmpty() ? QString() : v.toString(); }

}  // namespace

QString TextExportHeader(const QString& units) {
  return QStringLiteral("Surf   Type      Medium       D(") + units +
         QStringLiteral(")     Dist      R_of_C      Ecc           BVal           CVal           DVal       "
                        "Tilt(Deg)");
}

QString TextExportLine(const optics::WorkingRow& row) {
  QString line;
  line += Right(Number(row.Surf, QStringLiteral("0")), 2);
  line += QStringLiteral("     ");
  line += Text(row.Type).leftJustified(10, QLatin1Char(' '));
  line += Text(row.Medium).leftJustified(12, QLatin1Char(' '), true);
  line += Fitted(row.Diameter, QStringLiteral("0.00"), 6);
  line += Fitted(row.XDist, QStringLiteral("0.000"), 10);
  line += Fitted(row.R_of_C, QStringLiteral("0.000"), 11);
  line += Fitted(row.Ecc, QStringLiteral("0.00000000"), 12);
  line += QStringLiteral("  ");
  line += Coefficient(row.BVal);
  line += Coefficient(row.CVal);
  line += Coefficient(row.DVal);
  line += Fitted(row.mAxis, QStringLiteral("0.00"), 7);
  return line;
}

QByteArray TextExportContent(const QString& units, const optics::WorkingCopy& copy) {
  if (copy.rows.empty()) throw RuntimeError(3021, QStringLiteral("The surface grid holds no surface to export."));
  QString text = TextExportHeader(units) + QStringLiteral("\r\n");
  for (const optics::WorkingRow& row : copy.rows) text += TextExportLine(row) + QStringLiteral("\r\n");
  return text.toLatin1();
}

void WriteTextExport(const QString& path, const QByteArray& content) { db::WriteFileReplacing(path, content); }

}  // namespace vm::exchange
