// A status bar: a sunken panel showing its simple text.
#include <QLabel>

#include "gui/control_adapter.h"

namespace vm::gui {
namespace {

// Shows the model status bar's simple text in a sunken panel label; it reacts only to Text changes
// and to Other, which stands for a full refresh.
class StatusBarAdapter : public ControlAdapter {
 public:
  StatusBarAdapter(forms::StatusBar& bar, const AdapterContext& context)
      : ControlAdapter(bar, context), bar_(bar), view_(new QLabel(context.client)) {
    // Plain text format keeps characters in the model's text that look like markup from being
    // rendered as rich text.
    view_->setTextFormat(Qt::PlainText);
    view_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    view_->setAutoFillBackground(true);
    view_->setIndent(2);
    setWidget(view_, false);  // shows, takes nothing
  }

  void sync(forms::Prop p) override {
    // Other reloads the text just as a Text change does; every other property leaves the label as
    // it is.
    if (p == forms::Prop::Other || p == forms::Prop::Text) view_->setText(bar_.simpleText());
  }

 private:
  forms::StatusBar& bar_;
  QLabel* view_;
};

}  // namespace

std::unique_ptr<ControlAdapter> MakeStatusBarAdapter(forms::StatusBar& bar, const AdapterContext& context) {
  return std::make_unique<StatusBarAdapter>(bar, context);
}

}  // namespace vm::gui
