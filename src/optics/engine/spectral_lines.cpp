#include "optics/engine/spectral_lines.h"

namespace vm::engine {

int LineByCaption(std::string_view caption) {
  for (int i = 0; i < kLineCount; ++i)
    if (kSpectralLines[i].caption == caption) return i;
  return -1;
}

int LineByColumn(std::string_view column) {
  for (int i = 0; i < kLineCount; ++i)
    if (kSpectralLines[i].column == column) return i;
  return -1;
}

std::string_view LineNumberText(int line) {
  // The caption's number as a plain number: written with the fewest digits, so 1014.0
  // becomes "1014" and 365.0 becomes "365".
  static constexpr std::array<std::string_view, kLineCount> kText{
      "334.1", "365",   "404.7", "435.8", "480",  "486.1", "546.1", "587.6",
      "643.8", "656.3", "706.5", "852.1", "1014", "1529.6", "1970.1"};
  if (line < 0 || line >= kLineCount) return {};
  return kText[line];
}

}  // namespace vm::engine
