// A picture box: its canvas shown by the picture widget, which reports its own mouse in the
// canvas's user units.
#include "gui/control_adapter.h"
#include "gui/widgets.h"
#include "platform/canvas.h"

namespace vm::gui {
namespace {

class PictureBoxAdapter : public ControlAdapter {
 public:
  PictureBoxAdapter(forms::PictureBox& box, const AdapterContext& context)
      : ControlAdapter(box, context), box_(box), view_(new PictureWidget(box, context.barrier, context.client)) {
    setWidget(view_);
  }

  void sync(forms::Prop p) override {
    view_->attachCanvas();
    // The drawing surface is the picture box's area.
    if (vm::Canvas* canvas = box_.canvas(); canvas && (p == forms::Prop::Other || p == forms::Prop::Geometry))
      canvas->setSizeTwips(box_.width(), box_.height());
    view_->update();
  }

  bool reportsMouse() const override { return false; }

 private:
  forms::PictureBox& box_;
  PictureWidget* view_;
};

}  // namespace

std::unique_ptr<ControlAdapter> MakePictureBoxAdapter(forms::PictureBox& box, const AdapterContext& context) {
  return std::make_unique<PictureBoxAdapter>(box, context);
}

}  // namespace vm::gui
