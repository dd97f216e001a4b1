// A label: its caption, alignment and border; a left click on it is its Click.
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>

#include "gui/control_adapter.h"

namespace vm::gui {
namespace {

class LabelAdapter : public ControlAdapter {
 public:
  LabelAdapter(forms::Label& label, const AdapterContext& context)
      : ControlAdapter(label, context), label_(label), view_(new QLabel(context.client)) {
    view_->setTextFormat(Qt::PlainText);
    setWidget(view_);
  }

  void sync(forms::Prop p) override {
    const bool all = p == forms::Prop::Other;
    // "&" marks an access key in VB as in Qt, but a QLabel without a buddy would show it.
    if (all || p == forms::Prop::Caption) view_->setText(forms::withoutAccessKeys(label_.caption()));
    if (all || p == forms::Prop::Alignment) view_->setAlignment(textAlignment(label_.alignment()) | Qt::AlignTop);
    if (all || p == forms::Prop::BorderStyle)
      view_->setFrameShape(label_.borderStyle() != 0 ? QFrame::Box : QFrame::NoFrame);
    // A VB label wraps its caption within its width. The stand-in fonts run a little wider
    // than the Windows ones, so a label only one line high does not wrap: its caption is cut
    // at the edge instead of losing its last words to an invisible second line.
    view_->setWordWrap(view_->height() >= 2 * QFontMetrics(view_->font()).height());
    // BackStyle 0 is transparent: the form shows through.
    view_->setAutoFillBackground(label_.backStyle() != 0);
  }

  void mouseUp(const ControlMouse& m) override {
    ControlAdapter::mouseUp(m);
    if (m.event->button() == Qt::LeftButton) label_.Click.raise();
  }

 private:
  forms::Label& label_;
  QLabel* view_;
};

}  // namespace

std::unique_ptr<ControlAdapter> MakeLabelAdapter(forms::Label& label, const AdapterContext& context) {
  return std::make_unique<LabelAdapter>(label, context);
}

}  // namespace vm::gui
