// A text box: a line edit, or a plain text edit for a multi-line box. What the user types is
// offered to the model (userEdit); a refused or changed text shows the model's text again.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>

#include "gui/control_adapter.h"

namespace vm::gui {
namespace {

class TextBoxAdapter : public ControlAdapter {
 public:
  TextBoxAdapter(forms::TextBox& box, const AdapterContext& context) : ControlAdapter(box, context), box_(box) {}

  bool doubleClick(const QMouseEvent*, bool) override {
    box_.DblClick.raise();
    return false;
  }

 protected:
  forms::TextBox& box_;
};

class LineEditAdapter : public TextBoxAdapter {
 public:
  LineEditAdapter(forms::TextBox& box, const AdapterContext& context)
      : TextBoxAdapter(box, context), view_(new QLineEdit(context.client)) {
    view_->setTextMargins(1, 0, 1, 0);
    forms::TextBox* tb = &box;
    QLineEdit* w = view_;
    connect(w, &QLineEdit::textEdited, this, context.barrier.guard([tb, w](const QString& t) {
      if (!tb->userEdit(t) || tb->text() != t) {
        const int pos = w->cursorPosition();
        quietly(w, [&] { w->setText(tb->text()); });
        w->setCursorPosition(std::min<int>(pos, static_cast<int>(tb->text().size())));
      }
    }));
    setWidget(view_);
  }

  void sync(forms::Prop p) override {
    using forms::Prop;
    const bool all = p == Prop::Other;
    if ((all || p == Prop::Text) && view_->text() != box_.text()) quietly(view_, [&] { view_->setText(box_.text()); });
    if (all || p == Prop::Locked) view_->setReadOnly(box_.locked());
    // A box without a border draws its text at its top, on the line of a caption beside it; one
    // with a border centres it between the border's lines.
    if (all || p == Prop::Alignment || p == Prop::BorderStyle)
      view_->setAlignment(textAlignment(box_.alignment()) | (box_.borderStyle() != 0 ? Qt::AlignVCenter : Qt::AlignTop));
    if (all || p == Prop::MaxLength) view_->setMaxLength(box_.maxLength() > 0 ? box_.maxLength() : 32767);
    if (all || p == Prop::BorderStyle) view_->setFrame(box_.borderStyle() != 0);
    if (all) view_->setEchoMode(box_.passwordChar().isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
  }

 private:
  QLineEdit* view_;
};

class PlainTextAdapter : public TextBoxAdapter {
 public:
  PlainTextAdapter(forms::TextBox& box, const AdapterContext& context)
      : TextBoxAdapter(box, context), view_(new QPlainTextEdit(context.client)) {
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->document()->setDocumentMargin(1);
    // Tab moves on to the next control, as in every other box: a multi-line box takes line
    // breaks, never a tab character (one would stand invisibly in a typed limit).
    view_->setTabChangesFocus(true);
    forms::TextBox* tb = &box;
    QPlainTextEdit* w = view_;
    const bool& syncing = context.syncing;
    connect(w, &QPlainTextEdit::textChanged, this, context.barrier.guard([tb, w, &syncing] {
      if (syncing) return;
      if (!tb->userEdit(w->toPlainText()) || tb->text() != w->toPlainText()) {
        quietly(w, [&] { w->setPlainText(tb->text()); });
      }
    }));
    setWidget(view_);
  }

  void sync(forms::Prop p) override {
    using forms::Prop;
    const bool all = p == Prop::Other;
    if ((all || p == Prop::Text) && view_->toPlainText() != box_.text())
      quietly(view_, [&] { view_->setPlainText(box_.text()); });
    if (all || p == Prop::Locked) view_->setReadOnly(box_.locked());
    if (all || p == Prop::Alignment) {
      QTextOption opt = view_->document()->defaultTextOption();
      opt.setAlignment(textAlignment(box_.alignment()));
      view_->document()->setDefaultTextOption(opt);
    }
    if (all || p == Prop::BorderStyle) view_->setFrameShape(box_.borderStyle() != 0 ? QFrame::StyledPanel : QFrame::NoFrame);
  }

 private:
  QPlainTextEdit* view_;
};

}  // namespace

std::unique_ptr<ControlAdapter> MakeTextBoxAdapter(forms::TextBox& box, const AdapterContext& context) {
  if (box.multiLine()) return std::make_unique<PlainTextAdapter>(box, context);
  return std::make_unique<LineEditAdapter>(box, context);
}

}  // namespace vm::gui
