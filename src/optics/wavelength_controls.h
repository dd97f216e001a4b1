#pragma once
// What the rest of the program uses of the wavelength controls: the red and blue line items of
// Trace > Options show the lines the prescription stores.
#include <QString>

#include "platform/forms/forms.h"

namespace vm::optics {

// The value a wavelength caption stands for, in its shortest text: " 486.1 Hydrogen F" gives
// "486.1", " 365.0 Cesium i" gives "365". Empty when the caption starts with no number.
QString WavelengthValueText(const QString& caption);

// Checks the first item whose caption stands for value (WavelengthValueText) and unchecks the
// others: the red and blue wavelength menus show the stored Red nm and Blue nm.
void CheckItemOfValue(forms::ControlArray<forms::MenuItem>& items, int count, const QString& value);

}  // namespace vm::optics
