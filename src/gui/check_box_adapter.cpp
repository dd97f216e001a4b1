// A check box: its caption and value (grey for 2); a click sets the value, which raises Click.
#include <QCheckBox>

#include "gui/control_adapter.h"

namespace vm::gui {
namespace {

class CheckBoxAdapter : public ControlAdapter {
 public:
  // The widget is parented to the client area, so the widget tree owns it and the adapter only
  // points at it.
  CheckBoxAdapter(forms::CheckBox& box, const AdapterContext& context)
      : ControlAdapter(box, context), box_(box), view_(new QCheckBox(context.client)) {
    forms::CheckBox* cb = &box;
    // A click writes 0 or 1, never 2, through the error barrier; grey can come only from the
    // model.
    connect(view_, &QCheckBox::clicked, this, context.barrier.guard([cb](bool on) { cb->setValue(on ? 1 : 0); }));
    setWidget(view_);
  }

  void sync(forms::Prop p) override {
    // The caption is copied only when it changed or on a full sync, but the value is copied on
    // every call.
    if (p == forms::Prop::Other || p == forms::Prop::Caption) view_->setText(box_.caption());
    quietly(view_, [&] {
      // Tristate is on only while the value is 2, so clicking a box that is not grey never
      // produces the grey state.
      view_->setTristate(box_.value() == 2);
      view_->setCheckState(box_.value() == 1 ? Qt::Checked : box_.value() == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    });
  }

 private:
  forms::CheckBox& box_;
  QCheckBox* view_;
};

}  // namespace

std::unique_ptr<ControlAdapter> MakeCheckBoxAdapter(forms::CheckBox& box, const AdapterContext& context) {
  return std::make_unique<CheckBoxAdapter>(box, context);
}

}  // namespace vm::gui
