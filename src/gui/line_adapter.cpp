// A line: drawn across its parent from end to end, its widget over the line's bounding box.
#include "gui/control_adapter.h"
#include "gui/widgets.h"

namespace vm::gui {
namespace {

class LineAdapter : public ControlAdapter {
 public:
  LineAdapter(forms::Line& line, const AdapterContext& context)
      : ControlAdapter(line, context), view_(new LineWidget(line, context.client)) {
    setWidget(view_, false);  // shows, takes nothing
  }

  void place() override { view_->place(); }
  void sync(forms::Prop) override { view_->place(); }

 private:
  LineWidget* view_;
};

}  // namespace

std::unique_ptr<ControlAdapter> MakeLineAdapter(forms::Line& line, const AdapterContext& context) {
  return std::make_unique<LineAdapter>(line, context);
}

}  // namespace vm::gui
