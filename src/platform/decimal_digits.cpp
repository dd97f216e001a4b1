/*
 * Gets a double's significant digits and decimal exponent by printing it in scientific form and
 * taking that text apart.
 */
#include "platform/decimal_digits.h"

#include <algorithm>
#include <charconv>

namespace vm::detail {

DecimalDigits toDecimalDigits(double v, int significant) {
  DecimalDigits out;
  out.negative = v < 0;
  if (v == 0) return out;
  char buf[64];
  // Scientific form "d.dddde+xx" with significant - 1 decimals.
  const auto res = std::to_chars(buf, buf + sizeof buf, v < 0 ? -v : v, std::chars_format::scientific,
                                 significant - 1);
  const char* const e = std::find(buf, res.ptr, 'e');
  char digits[sizeof buf];
  std::size_t n = 0;
  for (const char* c = buf; c < e; ++c)
    if (*c != '.') digits[n++] = *c;
  while (n > 1 && digits[n - 1] == '0') --n;
  out.digits.assign(digits, n);
  // The exponent's sign, then its digits.
  int exponent = 0;
  // e + 2 skips the 'e' and the sign that to_chars always writes; "1.23e+03" gives 3.
  for (const char* c = e + 2; c < res.ptr; ++c) exponent = exponent * 10 + (*c - '0');
  out.exponent = e[1] == '-' ? -exponent : exponent;
  return out;
}

}  // namespace vm::detail
