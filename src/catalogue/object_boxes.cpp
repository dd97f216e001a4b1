// The object boxes' changes: an object value typed by the user (or set by a command) enables
// Save and disables the XY Plot menu, whose results no longer match the prescription. The list
// filling the boxes with the values of the row it moves to changes nothing. The boxes' checks on
// leaving them and the unit conversion are the object fields' own handlers.
#include "app/main_form.h"

namespace vm {

namespace {

void objectChanged(MainForm& f, const forms::TextBox& box) {
  if (!box.dataChanged()) return;  // the list filled the box
  f.MenuFileSave.setEnabled(true);
  f.MenuPlot.setEnabled(false);
}

}  // namespace

void MainForm::TextObjectMedium_Change() { objectChanged(*this, TextObjectMedium); }
void MainForm::TextObjectDistance_Change() { objectChanged(*this, TextObjectDistance); }
void MainForm::TextObjectAngle_Change() { objectChanged(*this, TextObjectAngle); }
void MainForm::TextObjectHeight_Change() { objectChanged(*this, TextObjectHeight); }

}  // namespace vm
