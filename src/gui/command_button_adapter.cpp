// A command button: its caption; a click presses it.
#include <QPushButton>

#include "gui/control_adapter.h"

namespace vm::gui {
namespace {

class CommandButtonAdapter : public ControlAdapter {
 public:
  CommandButtonAdapter(forms::CommandButton& button, const AdapterContext& context)
      : ControlAdapter(button, context), button_(button), view_(new QPushButton(context.client)) {
    forms::CommandButton* b = &button;
    // The click reaches the model through the error barrier and presses the button there.
    connect(view_, &QPushButton::clicked, this, context.barrier.guard([b] { b->press(); }));
    setWidget(view_);
  }

  // The caption is the only property of this kind; the window copies everything else.
  void sync(forms::Prop p) override {
    if (p == forms::Prop::Other || p == forms::Prop::Caption) view_->setText(button_.caption());
  }

 private:
  forms::CommandButton& button_;
  QPushButton* view_;
};

}  // namespace

std::unique_ptr<ControlAdapter> MakeCommandButtonAdapter(forms::CommandButton& button, const AdapterContext& context) {
  return std::make_unique<CommandButtonAdapter>(button, context);
}

}  // namespace vm::gui
