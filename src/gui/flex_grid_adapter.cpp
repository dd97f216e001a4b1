// A flex grid: the flex grid widget, which takes its cells' clicks itself.
#include "gui/control_adapter.h"
#include "gui/flex_grid_widget.h"

namespace vm::gui {
namespace {

class FlexGridAdapter : public ControlAdapter {
 public:
  FlexGridAdapter(forms::FlexGrid& grid, const AdapterContext& context)
      : ControlAdapter(grid, context), view_(new FlexGridWidget(grid, context.barrier, context.client)) {
    setWidget(view_);
  }

  void sync(forms::Prop p) override {
    // A layout change (Prop::Other) reloads too: the reload copies the layout.
    if (p == forms::Prop::Other || p == forms::Prop::Data) view_->reload();
  }

 private:
  FlexGridWidget* view_;
};

}  // namespace

std::unique_ptr<ControlAdapter> MakeFlexGridAdapter(forms::FlexGrid& grid, const AdapterContext& context) {
  return std::make_unique<FlexGridAdapter>(grid, context);
}

}  // namespace vm::gui
