#pragma once
// Showing a form model as a modal dialog. The gui layer installs a FormHost that builds the
// real dialog and returns when the form has been unloaded; without one (tests, and any code
// that runs without a display) the form is only loaded and shown as a model, and the caller
// goes on at once, so a test drives the dialog's events itself.
namespace vm::forms {
class Form;
}

namespace vm::app {

struct AppState;

class FormHost {
 public:
  virtual ~FormHost() = default;
  // Shows form modally over owner (null: no owner) and returns once it is unloaded.
  virtual void showModal(forms::Form& form, forms::Form* owner) = 0;
};

// form.Show vbModal, owner: through the installed host, else as a model only.
void ShowModal(AppState& st, forms::Form& form, forms::Form* owner);
}  // namespace vm::app
