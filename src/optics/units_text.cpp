#include "optics/units_text.h"

#include <algorithm>
#include <array>

namespace vm::optics {

namespace {

QLatin1StringView Latin1(std::string_view text) { return QLatin1StringView(text.data(), static_cast<qsizetype>(text.size())); }

constexpr size_t kLongestText = [] {
  size_t longest = 0;
  for (const engine::UnitsRow& row : engine::kUnits) longest = std::max(longest, row.text.size());
  return longest;
}();

}  // namespace

QString UnitsText(Units units) { return Latin1(engine::UnitsText(units)); }

std::optional<Units> UnitsOf(const QString& text) {
  // The texts of the units are a few ASCII letters: a longer text, or one with any other
  // character, names none.
  std::array<char, kLongestText> ascii{};
  if (text.size() > static_cast<qsizetype>(ascii.size())) return std::nullopt;
  for (qsizetype k = 0; k < text.size(); ++k) {
    const char16_t c = text[k].unicode();
    if (c > 0x7F) return std::nullopt;
    ascii[static_cast<size_t>(k)] = static_cast<char>(c);
  }
  return engine::UnitsFromText(std::string_view(ascii.data(), static_cast<size_t>(text.size())));
}

bool InInches(const QString& text) { return UnitsOf(text) == Units::Inches; }

}  // namespace vm::optics
