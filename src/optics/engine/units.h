#pragma once
// The units of a prescription's lengths: the Units field of [Rx] stores "mm" or "in". This table
// is the one place the two texts are written; a stored or shown text is turned into a Units here
// (or, in Qt's strings, through optics/units_text.h), compared exactly, and only the Units is
// compared after that.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vm::engine {

enum class Units : uint8_t { Millimetres, Inches };

struct UnitsRow {
  Units units;
  std::string_view text;  // as the Units field stores it, compared exactly
};

inline constexpr std::array<UnitsRow, 2> kUnits = {{
    {Units::Millimetres, "mm"},
    {Units::Inches, "in"},
}};

constexpr const UnitsRow& RowOf(Units units) { return kUnits[static_cast<size_t>(units)]; }
static_assert(RowOf(Units::Millimetres).units == Units::Millimetres && RowOf(Units::Inches).units == Units::Inches,
              "kUnits lists the units in the order of the enumeration");

// The stored text of the units.
constexpr std::string_view UnitsText(Units units) { return RowOf(units).text; }

// The units a text names, compared exactly; nothing for any other text.
constexpr std::optional<Units> UnitsFromText(std::string_view text) {
  for (const UnitsRow& row : kUnits)
    if (row.text == text) return row.units;
  return std::nullopt;
}

// Whether a prescription whose Units field holds text is in inches: exactly "in". Any other text
// is taken as millimetres, as the trace takes it.
constexpr bool InInches(std::string_view text) { return UnitsFromText(text) == Units::Inches; }

}  // namespace vm::engine
