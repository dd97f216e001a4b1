// A label: its caption, alignment and border; a left click on it is its Click.
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>

#include "gui/control_adapter.h"
#include "gui/form_window.h"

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
    // than the Windows ones, so a label only one line high does not wrap (it would lose its
    // last words to an invisible second line): its font is made just small enough instead for
    // the caption to show whole.
    if (all || p == forms::Prop::Caption || p == forms::Prop::Font || p == forms::Prop::Geometry) fitCaption();
    // BackStyle 0 is transparent: the form shows through.
    view_->setAutoFillBackground(label_.backStyle() != 0);
  }

  void fitCaption() {
    QFont font = widgetFont(label_.font());
    const bool oneLine = view_->height() < 2 * QFontMetrics(font).height();
    view_->setWordWrap(!oneLine);
    if (oneLine) {
      const QString text = view_->text();
      const int room = view_->contentsRect().width();
      // Down to two thirds of its size, a pixel at a time: a caption that needs more is cut.
      const int smallest = std::max(1, font.pixelSize() * 2 / 3);
      while (QFontMetrics(font).horizontalAdvance(text) > room && font.pixelSize() > smallest)
        font.setPixelSize(font.pixelSize() - 1);
    }
    view_->setFont(font);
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
