#include "exchange/zmx_number.h"

#include <charconv>
#include <cmath>

namespace vm::exchange {

namespace {

// from_chars takes no leading '+'; one is allowed before a digit or the point.
std::string_view DropPlus(std::string_view t) {
  if (t.size() > 1 && t[0] == '+' && t[1] != '-' && t[1] != '+') t.remove_prefix(1);
  return t;
}

}  // namespace

std::optional<double> ParseNumber(std::string_view token) {
  token = DropPlus(token);
  if (token.empty()) return std::nullopt;
  double v = 0;
  const char* end = token.data() + token.size();
  const auto [p, ec] = std::from_chars(token.data(), end, v, std::chars_format::general);
  if (ec != std::errc() || p != end || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<int> ParseInteger(std::string_view token) {
  token = DropPlus(token);
  if (token.empty()) return std::nullopt;
  int v = 0;
  const char* end = token.data() + token.size();
  const auto [p, ec] = std::from_chars(token.data(), end, v);
  if (ec != std::errc() || p != end) return std::nullopt;
  return v;
}

std::string FormatNumber(double v) {
  char buf[32];
  const auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, p) : std::string();
}

}  // namespace vm::exchange
