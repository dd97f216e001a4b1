/*
 * Linear lookups over the fifteen-row line table by exact caption or column text, giving -1 when
 * nothing matches.
 */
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
  // An index out of range gives an empty view.
  if (line < 0 || line >= kLineCount) return {};
  return kSpectralLines[line].number;
}

}  // namespace vm::engine
