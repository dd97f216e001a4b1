#pragma once
// The one way numbers are read from a lens file: a whole token or nothing. "1.25E-002",
// "-3", "+0.5" and ".5" are numbers; "12abc", "1,5", "", "inf", "nan" and values beyond the
// range of a double are not (no partial reads, no silent 0).
#include <optional>
#include <string>
#include <string_view>

namespace vm::exchange {

std::optional<double> ParseNumber(std::string_view token);
std::optional<int> ParseInteger(std::string_view token);

// A number as the report writes it: the shortest text that reads back as the same double.
std::string FormatNumber(double v);

}  // namespace vm::exchange
