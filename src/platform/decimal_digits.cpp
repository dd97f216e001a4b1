#include "platform/decimal_digits.h"

#include <charconv>
#include <cstdlib>

namespace vm::detail {

DecimalDigits toDecimalDigits(double v, int significant) {
  DecimalDigits out;
  out.negative = v < 0;
  if (v == 0) return out;
  char buf[64];
  // Scientific form "d.dddde+xx" with significant - 1 decimals.
  auto res = std::to_chars(buf, buf + sizeof buf, v < 0 ? -v : v, std::chars_format::scientific,
                           significant - 1);
  std::string s(buf, res.ptr);
  std::size_t e = s.find('e');
  std::string digits;
  for (std::size_t i = 0; i < e; ++i)
    if (s[i] != '.') digits += s[i];
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  out.digits = digits;
  out.exponent = std::atoi(s.c_str() + e + 1);
  return out;
}

}  // namespace vm::detail
