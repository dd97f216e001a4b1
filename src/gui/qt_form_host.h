#pragma once
// Shows form models as real modal dialogs: a FormWindow over the active window, run in a local
// event loop until the form is unloaded (its Unload not cancelled). Enter and Esc press the
// form's default and cancel buttons, as a dialog's do.
#include "app/form_host.h"
#include "gui/error_barrier.h"

namespace vm::gui {

class QtFormHost : public app::FormHost {
 public:
  explicit QtFormHost(ErrorBarrier& barrier) : barrier_(barrier) {}
  void showModal(forms::Form& form, forms::Form* owner) override;

 private:
  ErrorBarrier& barrier_;
};

}  // namespace vm::gui
