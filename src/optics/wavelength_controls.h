#pragma once
// What the rest of the program uses of the wavelength controls: the red and blue line items of
// Trace > Options show the lines the prescription stores.
#include <QString>

#include "platform/forms/forms.h"

namespace vm::optics {

// The value a wavelength caption stands for, in its shortest text: " 486.1 Hydrogen F" gives
// "486.1", " 365.0 Cesium i" gives "365". Empty when the caption starts with no number.
QString WavelengthValueText(const QString& caption);

// The red and blue wavelength menus show the stored Red nm and Blue nm: the items, from the
// first, stand for the spectral lines firstLine, firstLine + 1, ...; the item of the line whose
// number (engine::LineNumberText) is value is checked, the others unchecked. The items'
// captions decide nothing.
void CheckLineItem(forms::ControlArray<forms::MenuItem>& items, int firstLine, const QString& value);

}  // namespace vm::optics
