#pragma once
// A finite double as its leading significant decimal digits, the common ground of the number
// texts (CStr, Str, Format). The digits come from std::to_chars, which rounds the exact binary
// value correctly and ignores the C locale (Qt sets it from the environment).
#include <string>

namespace vm::detail {

struct DecimalDigits {
  bool negative = false;
  std::string digits = "0";  // at least one digit, no trailing zeros ("0" for zero)
  int exponent = 0;          // the value is d.ddd... x 10^exponent
};

// |v| rounded to `significant` digits (1..17). v must be finite.
DecimalDigits toDecimalDigits(double v, int significant);

}  // namespace vm::detail
