#include "platform/value.h"

#include <cmath>

namespace vm {

double Value::toDouble(bool* ok) const {
  bool good = true;
  double out = 0;
  switch (kind()) {
    case Kind::Empty: break;
    case Kind::Null: good = false; break;
    case Kind::Number: out = std::get<double>(v_); break;
    case Kind::Text: {
      QString t = std::get<QString>(v_).trimmed();
      out = t.toDouble(&good);
      if (!good) out = 0;
      break;
    }
  }
  if (ok) *ok = good;
  return out;
}

// VB shows a Double with at most 15 significant digits, without trailing zeros, in plain
// notation from 1E-5 up to 1E+15 and with an exponent of at least two digits beyond that.
QString numberText(double d) {
  if (d == 0) return QStringLiteral("0");
  if (!std::isfinite(d)) return std::isnan(d) ? QStringLiteral("NaN") : (d > 0 ? "Infinity" : "-Infinity");
  QString s = QString::number(d, 'g', 15);
  int e = s.indexOf('e');
  double mag = std::fabs(d);
  if (e < 0 && mag < 1e15) return s;
  // Rebuild: plain notation where VB uses it, else mantissa "E+nn".
  if (mag >= 1e-5 && mag < 1e15) {
    QString f = QString::number(d, 'f', 15 - static_cast<int>(std::floor(std::log10(mag))) - 1);
    if (f.contains('.')) {
      while (f.endsWith('0')) f.chop(1);
      if (f.endsWith('.')) f.chop(1);
    }
    return f;
  }
  QString mant = s.left(e >= 0 ? e : s.size());
  int exp = e >= 0 ? s.mid(e + 1).toInt() : static_cast<int>(std::floor(std::log10(mag)));
  if (e < 0) mant = QString::number(d / std::pow(10.0, exp), 'g', 15);
  return mant + (exp < 0 ? "E-" : "E+") + QString::number(std::abs(exp)).rightJustified(2, '0');
}

QString Value::toString() const {
  switch (kind()) {
    case Kind::Empty:
    case Kind::Null: return QString();
    case Kind::Number: return numberText(std::get<double>(v_));
    case Kind::Text: return std::get<QString>(v_);
  }
  return QString();
}

}  // namespace vm
