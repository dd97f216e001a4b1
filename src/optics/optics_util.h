#pragma once
// Small helpers shared by the index and wavelength handlers.
#include <QString>

#include "optics/engine/spectral_lines.h"

namespace vm::optics {

// The [Glass Catalog] column of a line ("587"), from the fixed table only.
inline QString LineColumn(int line) {
  const auto column = engine::kSpectralLines[line].column;
  return QString::fromLatin1(column.data(), static_cast<qsizetype>(column.size()));
}

// The number of a line's caption as the prescription stores it ("656.3", "1014").
inline QString LineNumberText(int line) {
  const auto text = engine::LineNumberText(line);
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace vm::optics
