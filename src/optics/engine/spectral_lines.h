#pragma once
// The fifteen spectral lines of the glass catalogue: the captions of the design-wavelength
// box and of the red and blue menu items, the caption the program-defaults dialog lists, the
// wavelength the dispersion fit uses for each, the number the prescription stores for it, and
// the [Glass Catalog] column holding each line's index. This table is the one place these
// facts are written; a column name that goes into SQL is always taken from it, never from text
// a user typed.
#include <array>
#include <string_view>

namespace vm::engine {

struct SpectralLine {
  std::string_view caption;  // as listed in the design box and the menus
  float nm;                  // wavelength in nm (single precision, as the fit uses it)
  std::string_view column;   // [Glass Catalog] column: the caption's first four characters, trimmed
  std::string_view number;   // the caption's number written with the fewest digits ("365")
  std::string_view defaultsCaption;  // as listed in the program-defaults dialog
};

inline constexpr int kLineCount = 15;

inline constexpr std::array<SpectralLine, kLineCount> kSpectralLines{{
    {" 334.1 UVA", 334.1f, "334", "334.1", "  334.1 UVA"},
    {" 365.0 Cesium i", 365.0f, "365", "365", "  365.0 Cesium i"},
    {" 404.7 Mercury h", 404.7f, "404", "404.7", "  404.7 Mercury h"},
    {" 435.8 Mercury g", 435.8f, "435", "435.8", "  435.8 Mercury g"},
    {" 480.0 Cadmium F'", 480.0f, "480", "480", "  480.0 Cadmium F'"},
    {" 486.1 Hydrogen F", 486.1f, "486", "486.1", "  486.1 Hydrogen F"},
    {" 546.1 Mercury e", 546.1f, "546", "546.1", "  546.1 Mercury e"},
    {" 587.6 Helium d", 587.6f, "587", "587.6", "  587.6 Helium d"},
    {" 643.8 Cadmium C'", 643.8f, "643", "643.8", "  643.8 Cadmium C'"},
    {" 656.3 Hydrogen C", 656.3f, "656", "656.3", "  656.3 Hydrogen C"},
    {" 706.5 Helium r", 706.5f, "706", "706.5", "  706.5 Helium r"},
    {" 852.1 Cesium s", 852.1f, "852", "852.1", "  852.1 Cesium s"},
    {"1014.0 Mercury t ", 1014.0f, "1014", "1014", "1014.0 Mercury t "},
    {"1529.6 Mercury IR", 1529.6f, "1529", "1529.6", "1529.6 Hg IR"},
    {"1970.1 Mercury IR", 1970.1f, "1970", "1970.1", "1970.1 Hg IR"},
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
