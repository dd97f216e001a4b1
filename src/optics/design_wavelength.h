#pragma once
// The range rule of a design wavelength typed as a number, shared by the main window's design
// box, the defaults dialog's and File > Import.
#include <QString>

namespace vm::optics {

inline const QString kCustomRangeMessage =
    QStringLiteral("Custom wavelengths must be within the range from 200 to 2,000 nm");

// The number at the start of the text must lie from 200 to 2000 nm. For a text outside the
// range, the text the box takes instead ("200" below it, "2000" above it or for a number too
// large to read); empty for a text within it.
QString CustomWavelengthReplacement(const QString& typed);

}  // namespace vm::optics
