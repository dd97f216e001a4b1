#include "platform/format.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/decimal_digits.h"
#include "platform/vb.h"

namespace vm {

namespace {

// A custom number pattern, read once into tokens.
struct Pattern {
  enum class Tok { Literal, IntDigit, DecDigit, Point, Exponent, Percent };
  struct Token {
    Tok kind;
    QString text;  // Literal: the text; Exponent: "E" or "e"
  };
  std::vector<Token> tokens;
  int intPlaces = 0;          // 0 and # before the point
  int intZeros = 0;           // 0 before the point: the least number of integer digits
  std::vector<char> decimals;  // the places after the point, '0' or '#'
  bool grouping = false;
  int percents = 0;
  bool scientific = false;
  bool expPlus = false;  // "E+": write "+" for positive exponents
  int expDigits = 0;     // 0 places after E: the least number of exponent digits
};

Pattern parsePattern(const QString& f) {
  Pattern p;
  bool afterPoint = false;
  auto literal = [&p](const QString& s) { p.tokens.push_back({Pattern::Tok::Literal, s}); };
  for (qsizetype i = 0; i < f.size(); ++i) {
    const QChar c = f[i];
    if (c == '"') {
      qsizetype j = f.indexOf('"', i + 1);
      if (j < 0) j = f.size();
      literal(f.mid(i + 1, j - i - 1));
      i = j;
    } else if (c == '\\') {
      if (i + 1 < f.size()) literal(QString(f[++i]));
    } else if (p.scientific) {
      if (c == '0' || c == '#') {
        if (c == '0') ++p.expDigits;
      } else {
        literal(QString(c));
      }
    } else if (c == '0' || c == '#') {
      if (afterPoint) {
        p.decimals.push_back(static_cast<char>(c.unicode()));
        p.tokens.push_back({Pattern::Tok::DecDigit, {}});
      } else {
        ++p.intPlaces;
        if (c == '0') ++p.intZeros;
        p.tokens.push_back({Pattern::Tok::IntDigit, {}});
      }
    } else if (c == '.' && !afterPoint) {
      afterPoint = true;
      p.tokens.push_back({Pattern::Tok::Point, {}});
    } else if (c == ',' && !afterPoint && p.intPlaces > 0) {
      p.grouping = true;
    } else if (c == '%') {
      ++p.percents;
      p.tokens.push_back({Pattern::Tok::Percent, {}});
    } else if ((c == 'E' || c == 'e') && i + 1 < f.size() && (f[i + 1] == '+' || f[i + 1] == '-') &&
               p.intPlaces + static_cast<int>(p.decimals.size()) > 0) {
      p.scientific = true;
      p.expPlus = f[i + 1] == '+';
      p.tokens.push_back({Pattern::Tok::Exponent, QString(c)});
      ++i;
    } else {
      literal(QString(c));
    }
  }
  return p;
}

// Adds one unit in the last place of a digit string; "999" becomes "1000".
void roundUp(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
}

// Integer and decimal digits of |v| rounded halves away from zero to `decimals` places,
// judged on the value's first `significant` decimal digits. The integer digits carry no
// leading zeros ("" for a whole part of zero).
void fixedDigits(double a, int significant, int decimals, std::string* intPart, std::string* decPart) {
  std::string ip, fp;
  if (a != 0) {
    detail::DecimalDigits d = detail::toDecimalDigits(a, significant);
    const int e = d.exponent;
    const std::string& g = d.digits;
    if (e >= 0) {
      ip = g.substr(0, std::min<std::size_t>(g.size(), e + 1)) + std::string(std::max<int>(0, e + 1 - static_cast<int>(g.size())), '0');
      if (static_cast<int>(g.size()) > e + 1) fp = g.substr(e + 1);
    } else {
      fp = std::string(-e - 1, '0') + g;
    }
  }
  const bool up = static_cast<int>(fp.size()) > decimals && fp[decimals] >= '5';
  fp.resize(decimals, '0');
  std::string all = ip + fp;
  if (up) roundUp(all);
  const std::size_t intLen = all.size() - decimals;
  *intPart = all.substr(0, intLen);
  *decPart = all.substr(intLen);
  const std::size_t nz = intPart->find_first_not_of('0');
  intPart->erase(0, nz == std::string::npos ? intPart->size() : nz);
}

// Mantissa digits (intCount integer digits, then decimals) and exponent of |v|.
void scientificDigits(double a, int significant, int intCount, int decimals, std::string* intPart,
                      std::string* decPart, int* exponent) {
  const std::size_t keep = intCount + decimals;
  std::string g(keep, '0');
  *exponent = 0;
  if (a != 0) {
    detail::DecimalDigits d = detail::toDecimalDigits(a, significant);
    g = d.digits;
    *exponent = d.exponent - (intCount - 1);
    const bool up = g.size() > keep && g[keep] >= '5';
    g.resize(keep, '0');
    if (up) {
      roundUp(g);
      if (g.size() > keep) {  // 9.99 rounded to 10.0: one digit more, exponent up by one
        g.pop_back();
        ++*exponent;
      }
    }
  }
  *intPart = g.substr(0, intCount);
  *decPart = g.substr(intCount);
}

QString group(const std::string& digits) {
  QString out;
  const int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += QChar(digits[i]);
  }
  return out;
}

QString formatCustom(double v, int significant, const QString& pattern) {
  const Pattern p = parsePattern(pattern);
  const bool negative = v < 0;
  double a = std::fabs(v);
  for (int i = 0; i < p.percents; ++i) a *= 100;
  const int decimals = static_cast<int>(p.decimals.size());
  std::string ip, dp;
  int exponent = 0;
  if (p.scientific)
    scientificDigits(a, significant, std::max(1, p.intPlaces), decimals, &ip, &dp, &exponent);
  else
    fixedDigits(a, significant, decimals, &ip, &dp);
  // Trailing zeros go at "#" places, from the right, up to the last "0" place.
  while (!dp.empty() && p.decimals[dp.size() - 1] == '#' && dp.back() == '0') dp.pop_back();
  if (!p.scientific && static_cast<int>(ip.size()) < p.intZeros) ip.insert(0, p.intZeros - ip.size(), '0');
  const QString integer = p.grouping ? group(ip) : QString::fromLatin1(ip.c_str());

  QString out = negative ? QStringLiteral("-") : QString();
  bool integerWritten = false;
  std::size_t decimal = 0;
  for (const Pattern::Token& t : p.tokens) {
    switch (t.kind) {
      case Pattern::Tok::Literal: out += t.text; break;
      case Pattern::Tok::IntDigit:
      case Pattern::Tok::Point:
      case Pattern::Tok::DecDigit:
        // The whole integer part stands where the first digit place (or the point) is.
        if (!integerWritten) out += integer;
        integerWritten = true;
        if (t.kind == Pattern::Tok::Point) out += '.';
        if (t.kind == Pattern::Tok::DecDigit && decimal < dp.size()) out += QChar(dp[decimal++]);
        break;
      case Pattern::Tok::Exponent: {
        QString digits = QString::number(std::abs(exponent)).rightJustified(p.expDigits, '0');
        out += t.text + (exponent < 0 ? "-" : (p.expPlus ? "+" : "")) + digits;
        break;
      }
      case Pattern::Tok::Percent: out += '%'; break;
    }
  }
  return out;
}

QString formatNumber(double v, int significant, const QString& pattern) {
  if (!std::isfinite(v)) return CStr(v);
  const QString name = pattern.trimmed().toLower();
  if (name.isEmpty() || name == QLatin1String("general number"))
    return significant == 7 ? CStr(static_cast<float>(v)) : CStr(v);
  if (name == QLatin1String("fixed")) return formatCustom(v, significant, QStringLiteral("0.00"));
  if (name == QLatin1String("standard")) return formatCustom(v, significant, QStringLiteral("#,##0.00"));
  if (name == QLatin1String("percent")) return formatCustom(v, significant, QStringLiteral("0.00%"));
  if (name == QLatin1String("scientific")) return formatCustom(v, significant, QStringLiteral("0.00E+00"));
  return formatCustom(v, significant, pattern);
}

}  // namespace

QString Format(double v, const QString& pattern) { return formatNumber(v, 15, pattern); }
QString Format(float v, const QString& pattern) { return formatNumber(v, 7, pattern); }
QString Format(int v, const QString& pattern) { return formatNumber(v, 15, pattern); }

QString Format(const Value& v, const QString& pattern) {
  switch (v.kind()) {
    case Value::Kind::Empty:
    case Value::Kind::Null: return QString();
    case Value::Kind::Number: return Format(v.number(), pattern);
    case Value::Kind::Text: break;
  }
  double d = 0;
  if (parseNumber(v.toString(), &d) == NumberParse::Ok) return Format(d, pattern);
  return v.toString();
}

}  // namespace vm
