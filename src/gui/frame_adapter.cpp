// A frame: a titled box that holds other controls.
#include <QGroupBox>

#include "gui/control_adapter.h"

namespace vm::gui {
namespace {

class FrameAdapter : public ControlAdapter {
 public:
  FrameAdapter(forms::Frame& frame, const AdapterContext& context)
      : ControlAdapter(frame, context), frame_(frame), view_(new QGroupBox(context.client)) {
    setWidget(view_, false);  // shows, takes nothing
  }

  void sync(forms::Prop p) override {
    if (p == forms::Prop::Other || p == forms::Prop::Caption) view_->setTitle(forms::withoutAccessKeys(frame_.caption()));
  }

 private:
  forms::Frame& frame_;
  QGroupBox* view_;
};

}  // namespace

std::unique_ptr<ControlAdapter> MakeFrameAdapter(forms::Frame& frame, const AdapterContext& context) {
  return std::make_unique<FrameAdapter>(frame, context);
}

}  // namespace vm::gui
