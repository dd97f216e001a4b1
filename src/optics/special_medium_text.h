#pragma once
// The special media (optics/engine/special_medium.h) in Qt's strings: the stored text of "AIR",
// "MIRROR" and "TIR", and which of them a row's Medium names, compared exactly.
#include <QString>
#include <optional>

#include "optics/engine/special_medium.h"

namespace vm {
using engine::SpecialMedium;
}

namespace vm::optics {

// The text the Medium column stores for medium.
QString MediumText(SpecialMedium medium);

// The special medium a stored text names (compared exactly, letter case included); nothing for
// a glass, "" or any other text.
std::optional<SpecialMedium> SpecialMediumOf(const QString& text);

// True when text names medium (compared exactly).
bool MediumIs(const QString& text, SpecialMedium medium);

// True when text names a medium that reflects: "MIRROR" or "TIR".
bool IsReflectingMedium(const QString& text);

}  // namespace vm::optics
