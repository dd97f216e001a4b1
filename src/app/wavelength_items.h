#pragma once
// The View > Options wavelength items as a narrow view: the blue lines (Cadmium) and the red
// lines (Hydrogen), one checked item each. The indices' update takes this view instead of
// main_form.h, which changes with every command; a MainForm converts to it.
#include "app/app_state_fwd.h"
#include "platform/forms/control_array.h"
#include "platform/forms/menu.h"

namespace vm::app {

struct WavelengthItems {
  WavelengthItems(MainForm& form);  // implicit: the window is passed where its items are read

  forms::ControlArray<forms::MenuItem>& MenuViewOptionsCadmiumBlue;
  forms::ControlArray<forms::MenuItem>& MenuViewOptionsHydrogenRed;
};

}  // namespace vm::app
