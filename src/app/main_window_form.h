#pragma once
// The main window as the general form it is: the owner a dialog is shown over and the frame it is
// centred on. Code that needs none of the window's controls takes this instead of main_form.h,
// which changes with every command.
#include "app/app_state_fwd.h"

namespace vm::forms {
class Form;
}

namespace vm::app {

forms::Form& WindowOf(MainForm& form);

}  // namespace vm::app
