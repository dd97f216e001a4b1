#include "platform/format.h"

#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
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
  // Only digit places and at most one point ("0.#####0", "#,##0.00"): the text is the sign,
  // the integer part, the point when there is one, and the decimals.
  bool plain = false;
  bool point = false;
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
  p.plain = !p.tokens.empty();
  for (const Pattern::Token& t : p.tokens) {
    p.point = p.point || t.kind == Pattern::Tok::Point;
    p.plain = p.plain && (t.kind == Pattern::Tok::IntDigit || t.kind == Pattern::Tok::Point ||
                          t.kind == Pattern::Tok::DecDigit);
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

// The digits of |v| rounded halves away from zero to `decimals` places, judged on the value's
// first `significant` decimal digits: the integer digits, then `decimals` decimals, in *all
// (no allocation for the short texts of the program's read-outs). Returns the count of
// integer digits; the integer digits carry no leading zeros (none for a whole part of zero).
std::size_t fixedDigits(double a, int significant, int decimals, std::string* all) {
  if (a == 0) {
    all->assign(static_cast<std::size_t>(decimals), '0');
    return 0;
  }
  const detail::DecimalDigits d = detail::toDecimalDigits(a, significant);
  const int e = d.exponent;
  const std::string& g = d.digits;
  const int n = static_cast<int>(g.size());
  const int intLen = e >= 0 ? e + 1 : 0;
  const int width = intLen + decimals;
  all->assign(static_cast<std::size_t>(width), '0');
  // g[i] stands for the digit of weight 10^(e - i): at first + i in *all.
  const int first = intLen - 1 - e;
  for (int i = 0; i < n && first + i < width; ++i) (*all)[static_cast<std::size_t>(first + i)] = g[static_cast<std::size_t>(i)];
  // The first digit dropped (before g's first digit: a zero).
  const int dropped = width - first;
  if (dropped >= 0 && dropped < n && g[static_cast<std::size_t>(dropped)] >= '5') roundUp(*all);
  std::size_t intCount = all->size() - static_cast<std::size_t>(decimals);
  std::size_t zeros = 0;
  while (zeros < intCount && (*all)[zeros] == '0') ++zeros;
  all->erase(0, zeros);
  return intCount - zeros;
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

// The text being written: one allocation for the result.
using Text = QVarLengthArray<QChar, 64>;

void append(Text& out, std::string_view latin1) {
  for (const char c : latin1) out.append(QLatin1Char(c));
}
void append(Text& out, const QString& s) { out.append(s.constData(), s.size()); }

// Integer digits with a comma before every group of three from the right.
void appendGrouped(Text& out, std::string_view digits) {
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out.append(QLatin1Char(','));
    out.append(QLatin1Char(digits[i]));
  }
}

// The parsed form of a pattern, parsed once: the program formats with a handful of fixed
// patterns, and the last few are kept (per thread, as the formatting may run on any).
const Pattern& parsedPattern(const QString& f) {
  struct Kept {
    QString text;
    Pattern pattern;
  };
  constexpr int kKept = 8;
  thread_local std::array<Kept, kKept> kept;
  thread_local int count = 0, next = 0;
  for (int i = 0; i < count; ++i)
    if (kept[static_cast<std::size_t>(i)].text == f)
      return kept[static_cast<std::size_t>(i)].pattern;
  Kept& k = kept[static_cast<std::size_t>(next)];
  k.text = f;
  k.pattern = parsePattern(f);
  next = (next + 1) % kKept;
  count = std::min(count + 1, kKept);
  return k.pattern;
}

QString formatCustom(double v, int significant, const QString& pattern) {
  const Pattern& p = parsedPattern(pattern);
  const bool negative = v < 0;
  double a = std::fabs(v);
  for (int i = 0; i < p.percents; ++i) a *= 100;
  const int decimals = static_cast<int>(p.decimals.size());
  std::string digits, sciInt, sciDec;
  std::string_view ip, dp;
  int exponent = 0;
  if (p.scientific) {
    scientificDigits(a, significant, std::max(1, p.intPlaces), decimals, &sciInt, &sciDec, &exponent);
    ip = sciInt;
    dp = sciDec;
  } else {
    const std::size_t intCount = fixedDigits(a, significant, decimals, &digits);
    // The least number of integer digits: zeros in front.
    if (static_cast<int>(intCount) < p.intZeros) digits.insert(0, static_cast<std::size_t>(p.intZeros) - intCount, '0');
    const std::size_t intLen = std::max<std::size_t>(intCount, static_cast<std::size_t>(p.intZeros));
    ip = std::string_view(digits).substr(0, intLen);
    dp = std::string_view(digits).substr(intLen);
  }
  // Trailing zeros go at "#" places, from the right, up to the last "0" place.
  while (!dp.empty() && p.decimals[dp.size() - 1] == '#' && dp.back() == '0') dp.remove_suffix(1);

  if (p.plain) {
    // One allocation, the characters written in place.
    const std::size_t commas = p.grouping && !ip.empty() ? (ip.size() - 1) / 3 : 0;
    QString out(static_cast<qsizetype>((negative ? 1 : 0) + ip.size() + commas + (p.point ? 1 : 0) + dp.size()),
                Qt::Uninitialized);
    QChar* c = out.data();
    if (negative) *c++ = QLatin1Char('-');
    for (std::size_t i = 0; i < ip.size(); ++i) {
      if (commas && i > 0 && (ip.size() - i) % 3 == 0) *c++ = QLatin1Char(',');
      *c++ = QLatin1Char(ip[i]);
    }
    if (p.point) *c++ = QLatin1Char('.');
    for (const char d : dp) *c++ = QLatin1Char(d);
    return out;
  }

  Text out;
  if (negative) out.append(QLatin1Char('-'));
  bool integerWritten = false;
  std::size_t decimal = 0;
  for (const Pattern::Token& t : p.tokens) {
    switch (t.kind) {
      case Pattern::Tok::Literal: append(out, t.text); break;
      case Pattern::Tok::IntDigit:
      case Pattern::Tok::Point:
      case Pattern::Tok::DecDigit:
        // The whole integer part stands where the first digit place (or the point) is.
        if (!integerWritten) {
          if (p.grouping)
            appendGrouped(out, ip);
          else
            append(out, ip);
        }
        integerWritten = true;
        if (t.kind == Pattern::Tok::Point) out.append(QLatin1Char('.'));
        if (t.kind == Pattern::Tok::DecDigit && decimal < dp.size()) out.append(QLatin1Char(dp[decimal++]));
        break;
      case Pattern::Tok::Exponent: {
        QString digits = QString::number(std::abs(exponent)).rightJustified(p.expDigits, '0');
        append(out, t.text + (exponent < 0 ? "-" : (p.expPlus ? "+" : "")) + digits);
        break;
      }
      case Pattern::Tok::Percent: out.append(QLatin1Char('%')); break;
    }
  }
  return QString(out.constData(), out.size());
}

// Whether the pattern, blanks around it ignored, is the named format (any letter case).
bool isNamed(QStringView pattern, QLatin1StringView name) {
  return pattern.compare(name, Qt::CaseInsensitive) == 0;
}

QString formatNumber(double v, int significant, const QString& pattern) {
  if (!std::isfinite(v)) return CStr(v);
  const QStringView name = QStringView(pattern).trimmed();
  if (name.isEmpty()) return significant == 7 ? CStr(static_cast<float>(v)) : CStr(v);
  // Every named format begins with one of these letters; a custom pattern seldom does.
  switch (name.front().toLower().unicode()) {
    case 'g': case 'f': case 's': case 'p': break;
    default: return formatCustom(v, significant, pattern);
  }
  if (isNamed(name, QLatin1StringView("general number")))
    return significant == 7 ? CStr(static_cast<float>(v)) : CStr(v);
  if (isNamed(name, QLatin1StringView("fixed"))) return formatCustom(v, significant, QStringLiteral("0.00"));
  if (isNamed(name, QLatin1StringView("standard"))) return formatCustom(v, significant, QStringLiteral("#,##0.00"));
  if (isNamed(name, QLatin1StringView("percent"))) return formatCustom(v, significant, QStringLiteral("0.00%"));
  if (isNamed(name, QLatin1StringView("scientific"))) return formatCustom(v, significant, QStringLiteral("0.00E+00"));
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
