#include "platform/vb.h"

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <string>

#include "platform/decimal_digits.h"

namespace vm {

namespace {

const QString kOverflow = QStringLiteral("Overflow");

bool isBlank(QChar c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isDigit(QChar c) { return c >= '0' && c <= '9'; }

// The parts of a written number, collected by the two readers below.
struct NumberParts {
  bool negative = false;
  std::string intDigits, fracDigits;
  long exponent = 0;
  bool hasDigits() const { return !intDigits.empty() || !fracDigits.empty(); }
};

// The parts as a Double. from_chars reports overflow and underflow alike; which of the two
// it was follows from the decimal exponent of the leading significant digit.
NumberParse toDouble(const NumberParts& p, double* out) {
  // An empty integer part becomes "0", so ".5" is read as "0.5e0"; the exponent is always
  // appended, as in "12e400" for digits 12 and exponent 400.
  std::string s = (p.intDigits.empty() ? std::string("0") : p.intDigits);
  if (!p.fracDigits.empty()) {
    s += '.';
    s += p.fracDigits;
  }
  s += 'e';
  s += std::to_string(p.exponent);
  double v = 0;
  auto res = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range) {
    std::string all = p.intDigits + p.fracDigits;
    std::size_t first = all.find_first_not_of('0');
    // The decimal exponent of the first nonzero digit: "12e400" gives 2 - 1 - 0 + 400 = 401, an
    // overflow; "0.001e-400" gives 1 - 1 - 3 - 400 = -403, an underflow.
    long lead = static_cast<long>(p.intDigits.size()) - 1 - static_cast<long>(first) + p.exponent;
    if (lead > 0) return NumberParse::Overflow;
    v = 0;  // below the smallest Double: VB gives 0
  } else if (res.ec != std::errc()) {
    return NumberParse::NotNumber;
  }
  *out = p.negative ? -v : v;
  return NumberParse::Ok;
}

// Reads "[E|D][sign]digits" at s[i]; on success moves i past it.
bool readExponent(const QString& s, qsizetype& i, long* exponent) {
  qsizetype j = i;
  // Without a digit after the letter and sign, i stays put, so in "1e" the letter is left unread:
  // parseNumber then refuses the text and Val ignores the letter.
  if (j >= s.size() || !(s[j] == 'e' || s[j] == 'E' || s[j] == 'd' || s[j] == 'D')) return false;
  ++j;
  bool neg = false;
  if (j < s.size() && (s[j] == '+' || s[j] == '-')) neg = s[j++] == '-';
  if (j >= s.size() || !isDigit(s[j])) return false;
  long e = 0;
  // The cap keeps e * 10 within a long.
  for (; j < s.size() && isDigit(s[j]); ++j) e = std::min(e * 10 + (s[j].unicode() - '0'), 1000000L);
  *exponent = neg ? -e : e;
  i = j;
  return true;
}

// Number text in VB's shortest form with `sig` significant digits; leadingZero false gives
// Str's ".5" for 0.5.
QString numberText(double v, int sig, bool leadingZero) {
  if (v == 0) return QStringLiteral("0");
  if (std::isnan(v)) return QStringLiteral("NaN");
  if (std::isinf(v)) return v > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
  detail::DecimalDigits d = detail::toDecimalDigits(v, sig);
  const std::string& g = d.digits;
  const int n = static_cast<int>(g.size());
  const int e = d.exponent;
  std::string out = d.negative ? "-" : "";
  // Plain notation for decimal exponents -4 through sig - 1: 0.00015 has digits "15" and exponent
  // -4, giving "0." plus three zeros plus "15".
  if (e >= -4 && e < sig) {
    if (e >= 0) {
      // Digits up to the decimal point, padded with zeros when there are fewer: 123.5 gives "123"
      // then ".5"; 1E+14 at 15 digits gives "1" and 14 zeros.
      out += g.substr(0, std::min(n, e + 1)) + std::string(std::max(0, e + 1 - n), '0');
      if (n > e + 1) {
        out += '.';
        out += g.substr(e + 1);
      }
    } else {
      out += leadingZero ? "0." : ".";
      out.append(static_cast<size_t>(-e - 1), '0');
      out += g;
    }
  } else {
    out += g[0];
    if (n > 1) {
      out += '.';
      out += g.substr(1);
    }
    std::string ex = std::to_string(std::abs(e));
    out += e < 0 ? "E-" : "E+";
    if (ex.size() < 2) out += '0';
    out += ex;
  }
  return QString::fromLatin1(out.c_str());
}

[[noreturn]] void overflow() { throw VbError(6, kOverflow); }

}  // namespace

NumberParse parseNumber(const QString& text, double* out) {
  // Blanks are trimmed from both ends first, so only the middle must read wholly as a number.
  qsizetype i = 0, end = text.size();
  while (i < end && isBlank(text[i])) ++i;
  while (end > i && isBlank(text[end - 1])) --end;
  const QString s = text.mid(i, end - i);
  NumberParts p;
  qsizetype k = 0;
  if (k < s.size() && (s[k] == '+' || s[k] == '-')) p.negative = s[k++] == '-';
  for (; k < s.size(); ++k) {
    if (isDigit(s[k])) {
      p.intDigits += static_cast<char>(s[k].unicode());
    } else if (s[k] == ',' && !p.intDigits.empty() && k + 1 < s.size() && isDigit(s[k + 1])) {
      continue;  // thousands separator
    } else {
      break;
    }
  }
  if (k < s.size() && s[k] == '.') {
    for (++k; k < s.size() && isDigit(s[k]); ++k) p.fracDigits += static_cast<char>(s[k].unicode());
  }
  if (!p.hasDigits()) return NumberParse::NotNumber;
  // A failed exponent read leaves k at the letter, which the check below refuses.
  readExponent(s, k, &p.exponent);
  if (k != s.size()) return NumberParse::NotNumber;
  double v = 0;
  NumberParse r = toDouble(p, &v);
  if (r == NumberParse::Ok && out) *out = v;
  return r;
}

double Val(const QString& text) {
  QString s;
  s.reserve(text.size());
  // Blanks anywhere are dropped before reading, so "1 2" reads as "12"; carriage returns are kept
  // and end the number.
  for (QChar c : text)
    if (c != ' ' && c != '\t' && c != '\n') s += c;
  NumberParts p;
  qsizetype k = 0;
  if (k < s.size() && (s[k] == '+' || s[k] == '-')) p.negative = s[k++] == '-';
  for (; k < s.size() && isDigit(s[k]); ++k) p.intDigits += static_cast<char>(s[k].unicode());
  if (k < s.size() && s[k] == '.')
    for (++k; k < s.size() && isDigit(s[k]); ++k) p.fracDigits += static_cast<char>(s[k].unicode());
  // No digits, as for "", "-" or "abc", gives 0 without a throw.
  if (!p.hasDigits()) return 0;
  readExponent(s, k, &p.exponent);
  double v = 0;
  if (toDouble(p, &v) == NumberParse::Overflow) overflow();
  return v;
}

// A leading blank for 0 and positives; a negative zero also gets one, because v != 0 fails.
QString Str(double v) { return (std::signbit(v) && v != 0 ? "" : " ") + numberText(v, 15, false); }
QString Str(float v) { return (std::signbit(v) && v != 0 ? "" : " ") + numberText(v, 7, false); }
QString Str(int v) { return Str(static_cast<double>(v)); }

QString CStr(double v) { return numberText(v, 15, true); }
QString CStr(float v) { return numberText(v, 7, true); }
QString CStr(int v) { return QString::number(v); }
QString CStr(const Value& v) {
  if (v.isNull()) throw VbError(94, QStringLiteral("Invalid use of Null"));
  return v.toString();
}

bool IsNumeric(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Empty:
    case Value::Kind::Number: return true;
    case Value::Kind::Null: return false;
    case Value::Kind::Text: return parseNumber(v.toString(), nullptr) == NumberParse::Ok;
  }
  return false;
}

double Int(double v) { return std::floor(v); }
double Fix(double v) { return std::trunc(v); }
int Sgn(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

double Round(double v, int digits) {
  if (digits < 0) throw VbError(5, QStringLiteral("Invalid procedure call or argument"));
  if (!std::isfinite(v)) return v;
  const double scale = std::pow(10.0, digits);
  const double y = v * scale;
  // At or beyond 2^52 a Double holds no fraction, so v is already whole; an infinite product
  // likewise returns v unchanged.
  if (!std::isfinite(y) || std::fabs(y) >= 4503599627370496.0) return v;  // 2^52: no fraction left
  double f = std::floor(y);
  const double diff = y - f;
  // Halves go to the even neighbour: Round(2.5) has f = 2, which is even, and stays 2; Round(3.5)
  // has f = 3, which is odd, and becomes 4.
  if (diff > 0.5 || (diff == 0.5 && std::fmod(f, 2.0) != 0)) f += 1;
  return digits == 0 ? f : f / scale;
}

int16_t CInt(double v) {
  const double r = Round(v);
  // The negated test also catches NaN, which fails both comparisons.
  if (!(r >= -32768.0 && r <= 32767.0)) overflow();
  return static_cast<int16_t>(r);
}
int16_t CInt(const Value& v) { return CInt(CDbl(v)); }

int32_t CLng(double v) {
  const double r = Round(v);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) overflow();
  return static_cast<int32_t>(r);
}
int32_t CLng(const Value& v) { return CLng(CDbl(v)); }

float CSng(double v) {
  const float f = static_cast<float>(v);
  if (!std::isfinite(f)) overflow();
  return f;
}
float CSng(const Value& v) { return CSng(CDbl(v)); }

double CDbl(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Empty: return 0;
    case Value::Kind::Null: throw VbError(94, QStringLiteral("Invalid use of Null"));
    case Value::Kind::Number: return v.number();
    case Value::Kind::Text: break;
  }
  double d = 0;
  switch (parseNumber(v.toString(), &d)) {
    case NumberParse::Ok: return d;
    // overflow() never returns, so this case cannot fall through to the Type mismatch throw.
    case NumberParse::Overflow: overflow();
    case NumberParse::NotNumber: break;
  }
  throw VbError(13, QStringLiteral("Type mismatch"));
}

}  // namespace vm
