/*
 * Builds a status bar painted in the button face and button text colours.
 */
#include "platform/forms/status_bar.h"

namespace vm::forms {

StatusBar::StatusBar(Form* form, QString name, int16_t index)
    : Control(form, ControlKind::StatusBar, std::move(name), index) {
  setBackColor(vbButtonFace);
  setForeColor(vbButtonText);
}

}  // namespace vm::forms
