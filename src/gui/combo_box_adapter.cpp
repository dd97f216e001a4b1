// A combo box: its list and text; a choice from the list is userSelect, typing into an
// editable box userEdit.
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>

#include "gui/control_adapter.h"

namespace vm::gui {
namespace {

class ComboBoxAdapter : public ControlAdapter {
 public:
  ComboBoxAdapter(forms::ComboBox& box, const AdapterContext& context)
      : ControlAdapter(box, context), box_(box), view_(new QComboBox(context.client)) {
    forms::ComboBox* cb = &box;
    QComboBox* w = view_;
    w->setEditable(box.style() == 0);
    w->setInsertPolicy(QComboBox::NoInsert);
    // Only a choice from the list is a Click: Qt also activates an item whose text was typed
    // when the typing ends (focus out, Enter), and with a case-blind completer even a text in
    // other capitals, which the box would then show instead of what was typed.
    connect(w, &QComboBox::activated, this, context.barrier.guard([cb, w](int index) {
      if (cb->listIndex() == -1 && cb->text() == w->itemText(index)) return;  // typed, not chosen
      cb->userSelect(index);
    }));
    if (w->completer()) w->completer()->setCaseSensitivity(Qt::CaseSensitive);
    if (QLineEdit* le = w->lineEdit()) {
      // The edit field's mouse is the box's (its double-click).
      addPart(le);
      connect(le, &QLineEdit::textEdited, this, context.barrier.guard([cb, le](const QString& t) {
        if (!cb->userEdit(t)) le->setText(cb->text());
      }));
    }
    setWidget(view_);
  }

  void sync(forms::Prop p) override {
    using forms::Prop;
    const bool all = p == Prop::Other;
    quietly(view_, [&] {
      if (all || p == Prop::Items) {
        view_->clear();
        for (const auto& item : box_.items()) view_->addItem(item.text);
      }
      if (all || p == Prop::Items || p == Prop::ListIndex || p == Prop::Text) {
        view_->setCurrentIndex(box_.listIndex());
        if (view_->isEditable() && view_->currentText() != box_.text()) view_->setEditText(box_.text());
      }
      if (all || p == Prop::Locked) view_->setEnabled(box_.enabled() && !box_.locked());
    });
  }

  bool doubleClick(const QMouseEvent*, bool) override {
    box_.DblClick.raise();
    return false;
  }

 private:
  forms::ComboBox& box_;
  QComboBox* view_;
};

}  // namespace

std::unique_ptr<ControlAdapter> MakeComboBoxAdapter(forms::ComboBox& box, const AdapterContext& context) {
  return std::make_unique<ComboBoxAdapter>(box, context);
}

}  // namespace vm::gui
