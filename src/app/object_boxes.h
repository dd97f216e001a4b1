#pragma once
// The main window's object row as a narrow view: the object's medium, distance, angle and
// height, the units, the design wavelength, the zone, the current surface and the cursor's X and
// Y. Code that reads or writes these boxes and nothing else of the window takes this view
// instead of main_form.h, which changes with every command; a MainForm converts to it where one
// is passed.
#include "app/app_state_fwd.h"
#include "platform/forms/controls.h"

namespace vm::app {

struct ObjectBoxes {
  ObjectBoxes(MainForm& form);  // implicit: the window is passed where its object row is read

  forms::TextBox& TextObjectMedium;
  forms::TextBox& TextObjectDistance;
  forms::TextBox& TextObjectAngle;
  forms::TextBox& TextObjectHeight;
  forms::ComboBox& TextUnits;
  forms::ComboBox& ComboDesignNM;
  forms::TextBox& TextZone;
  forms::TextBox& TextSurf;
  forms::TextBox& TextThisX;  // the cursor's position on the drawing
  forms::TextBox& TextThisY;
};

}  // namespace vm::app
