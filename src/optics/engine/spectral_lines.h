#pragma once
// The fifteen spectral lines of the glass catalogue: the captions of the design-wavelength
// box and of the red and blue menu items, the wavelength the dispersion fit uses for each,
// and the [Glass Catalog] column holding each line's index. A column name that goes into
// SQL is always taken from this table, never from text a user typed.
#include <array>
#include <string_view>

namespace vm::engine {

struct SpectralLine {
  std::string_view caption;  // as listed in the design box and the menus
  float nm;                  // wavelength in nm (single precision, as the fit uses it)
  std::string_view column;   // [Glass Catalog] column: the caption's first four characters, trimmed
};

inline constexpr int kLineCount = 15;

inline constexpr std::array<SpectralLine, kLineCount> kSpectralLines{{
    {" 334.1 UVA", 334.1f, "334"},
    {" 365.0 Cesium i", 365.0f, "365"},
    {" 404.7 Mercury h", 404.7f, "404"},
    {" 435.8 Mercury g", 435.8f, "435"},
    {" 480.0 Cadmium F'", 480.0f, "480"},
    {" 486.1 Hydrogen F", 486.1f, "486"},
    {" 546.1 Mercury e", 546.1f, "546"},
    {" 587.6 Helium d", 587.6f, "587"},
    {" 643.8 Cadmium C'", 643.8f, "643"},
    {" 656.3 Hydrogen C", 656.3f, "656"},
    {" 706.5 Helium r", 706.5f, "706"},
    {" 852.1 Cesium s", 852.1f, "852"},
    {"1014.0 Mercury t ", 1014.0f, "1014"},
    {"1529.6 Mercury IR", 1529.6f, "1529"},
    {"1970.1 Mercury IR", 1970.1f, "1970"},
}};

// The design box lists all fifteen lines; the blue menu items are lines 0 to 12, the red
// menu items lines 2 to 14 (red item k is line k + 2).
inline constexpr int kBlueItemCount = 13;
inline constexpr int kRedItemCount = 13;
inline constexpr int kRedFirstLine = 2;
inline constexpr int kDefaultBlueItem = 5;  // " 486.1 Hydrogen F"
inline constexpr int kDefaultRedItem = 7;   // " 656.3 Hydrogen C" (line 9)
inline constexpr int kDesignFallbackLine = 7;  // " 587.6 Helium d"

// The line whose caption is exactly this text, or -1.
int LineByCaption(std::string_view caption);
// The line whose catalogue column has this name, or -1.
int LineByColumn(std::string_view column);
// The number of a caption written without blanks, as the prescription stores its red and
// blue lines: "656.3" for " 656.3 Hydrogen C", "1014" for "1014.0 Mercury t ".
std::string_view LineNumberText(int line);

}  // namespace vm::engine
