/*
 * Value's conversions to a Double and to text, switching on the held kind; text reads through
 * parseNumber, numbers write through CStr.
 */
#include "platform/value.h"

#include "platform/vb.h"

namespace vm {

double Value::toDouble(bool* ok) const {
  bool good = true;
  double out = 0;
  switch (kind()) {
    case Kind::Empty: break;
    case Kind::Null: good = false; break;
    case Kind::Number: out = std::get<double>(v_); break;
    case Kind::Text: good = parseNumber(std::get<QString>(v_), &out) == NumberParse::Ok; break;
  }
  // A failed read gives 0 even when parseNumber stopped partway, Overflow included.
  if (!good) out = 0;
  if (ok) *ok = good;
  return out;
}

QString Value::toString() const {
  switch (kind()) {
    case Kind::Empty:
    case Kind::Null: return QString();
    case Kind::Number: return CStr(std::get<double>(v_));
    case Kind::Text: return std::get<QString>(v_);
  }
  return QString();
}

}  // namespace vm
