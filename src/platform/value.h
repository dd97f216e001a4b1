#pragma once
// The program's tagged value: Empty, Null, a number or text. Database fields, control texts
// and lookups all pass through it, and it keeps which of the four it holds.
#include <QString>
#include <variant>

namespace vm {

class Value {
 public:
  enum class Kind { Empty, Null, Number, Text };

  Value() = default;  // Empty
  Value(double d) : v_(d) {}
  Value(int i) : v_(static_cast<double>(i)) {}
  Value(long long i) : v_(static_cast<double>(i)) {}
  Value(float f) : v_(static_cast<double>(f)) {}
  Value(bool b) : v_(b ? -1.0 : 0.0) {}  // VB's True is -1
  Value(const QString& s) : v_(s) {}
  Value(const char* s) : v_(QString::fromUtf8(s)) {}
  static Value null() { Value v; v.v_ = NullTag{}; return v; }

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool isEmpty() const { return kind() == Kind::Empty; }
  bool isNull() const { return kind() == Kind::Null; }
  bool isNumber() const { return kind() == Kind::Number; }
  bool isText() const { return kind() == Kind::Text; }

  // The number held; 0 for anything else. Use toDouble(&ok) where text must be converted.
  double number() const { return isNumber() ? std::get<double>(v_) : 0.0; }
  // VB's CDbl: a number, or text that reads wholly as a number (blanks around it allowed;
  // the rules are those of vm::parseNumber in platform/vb.h). Empty gives 0; Null, other
  // text and a number beyond the Double range fail with ok = false and give 0.
  double toDouble(bool* ok = nullptr) const;
  // VB's CStr: text as held, numbers in VB's shortest form ("0.5", "-3", "1E+15", "1E-05"),
  // Empty as "", Null as "" (callers that must tell Null apart test isNull first).
  QString toString() const;

  bool operator==(const Value& o) const { return v_ == o.v_; }

 private:
  struct EmptyTag { bool operator==(const EmptyTag&) const { return true; } };
  struct NullTag { bool operator==(const NullTag&) const { return true; } };
  std::variant<EmptyTag, NullTag, double, QString> v_;
};

}  // namespace vm
