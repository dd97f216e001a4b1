/*
 * Shows a form modally through the installed host, or as a model only when no host exists.
 */
#include "app/form_host.h"

#include "app/app_state.h"
#include "app/shell_open.h"
#include "platform/forms/form.h"

namespace vm::app {

void ShowModal(AppState& st, forms::Form& form, forms::Form* owner) {
  // With a host, this call returns only once the form has been unloaded.
  if (st.shell.formHost) {
    st.shell.formHost->showModal(form, owner);
  } else {
    // Without a host, the form is loaded and shown, and control comes back at once.
    form.show();
  }
}

}  // namespace vm::app
