#pragma once
// The units of a prescription's lengths (optics/engine/units.h) in Qt's strings: the stored text
// of each, and which units a text names, compared exactly.
#include <QString>
#include <optional>

#include "optics/engine/units.h"

namespace vm {
using engine::Units;
}

namespace vm::optics {

// The text the Units field stores for units.
QString UnitsText(Units units);

// The units a text names ("mm" or "in", compared exactly, letter case included); nothing for
// any other text, "" included.
std::optional<Units> UnitsOf(const QString& text);

// Whether a prescription whose Units field (or units box) holds text is in inches: exactly "in".
// Any other text is taken as millimetres, as the trace takes it.
bool InInches(const QString& text);

}  // namespace vm::optics
