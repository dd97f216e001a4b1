#pragma once
// The special media: the Medium texts that name no glass of the catalogue. "AIR" is the space
// between elements (and the catalogue's row that keeps the wavelength of its Calc column);
// "MIRROR" and "TIR" make a surface reflect, by a coating or by total internal reflection. This
// table is the one place their texts are written; a row's Medium is compared with them exactly
// (letter case included) where it is read, through these functions or, in Qt's strings,
// optics/special_medium_text.h.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vm::engine {

enum class SpecialMedium : uint8_t {
  Air,
  Mirror,
  Tir,  // total internal reflection
};

struct SpecialMediumRow {
  SpecialMedium medium;
  std::string_view text;  // as the Medium column stores it, compared exactly
  bool reflecting;        // the light turns back at a surface of this medium
};

inline constexpr std::array<SpecialMediumRow, 3> kSpecialMedia = {{
    {SpecialMedium::Air, "AIR", false},
    {SpecialMedium::Mirror, "MIRROR", true},
    {SpecialMedium::Tir, "TIR", true},
}};

constexpr const SpecialMediumRow& RowOf(SpecialMedium medium) {
  return kSpecialMedia[static_cast<size_t>(medium)];
}
static_assert([] {
  for (size_t k = 0; k < kSpecialMedia.size(); ++k)
    if (static_cast<size_t>(kSpecialMedia[k].medium) != k) return false;
  return true;
}(), "kSpecialMedia lists the media in the order of the enumeration");

// The stored text of a special medium.
constexpr std::string_view SpecialMediumText(SpecialMedium medium) { return RowOf(medium).text; }

// The special medium a stored text names, compared exactly; nothing for a glass or any other
// text.
constexpr std::optional<SpecialMedium> SpecialMediumFromText(std::string_view text) {
  for (const SpecialMediumRow& row : kSpecialMedia)
    if (row.text == text) return row.medium;
  return std::nullopt;
}

// True when text names medium, compared exactly.
constexpr bool MediumIs(std::string_view text, SpecialMedium medium) { return text == SpecialMediumText(medium); }

// A surface whose Medium (the medium behind it) is this text reflects: "MIRROR", "TIR".
constexpr bool IsReflectingMedium(std::string_view text) {
  const std::optional<SpecialMedium> medium = SpecialMediumFromText(text);
  return medium && RowOf(*medium).reflecting;
}

}  // namespace vm::engine
