// A combo box: its list and text; a choice from the list is userSelect, typing into an
// editable box userEdit.
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QFontMetrics>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "gui/control_adapter.h"
#include "gui/form_window.h"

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
        // A text set by the program shows from its start, as a box the user is not typing in
        // does: the edit field would keep its end in view (a wavelength's number cut off).
        if (QLineEdit* le = view_->lineEdit(); le && !le->hasFocus()) le->setCursorPosition(0);
      }
      if (all || p == Prop::Locked) view_->setEnabled(box_.enabled() && !box_.locked());
    });
    if (all || p == Prop::Items || p == Prop::Font || p == Prop::Geometry) fitEntries();
  }

  bool doubleClick(const QMouseEvent*, bool) override {
    box_.DblClick.raise();
    return false;
  }

 private:
  // The room the edit field gives a text: its width less the margins the line editor keeps
  // on either side and its cursor.
  int textRoom() const {
    QStyleOptionComboBox opt;
    opt.initFrom(view_);
    opt.editable = view_->isEditable();
    opt.frame = view_->hasFrame();
    const QRect field = view_->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, view_);
    return field.width() - 2 * kEditMargin - 1;
  }

  // Every entry shows whole, in the box and in its list. A box narrower than its longest entry
  // in its font (a wavelength's name in the Medium layout) condenses the font's letters as far as
  // that entry needs, to three quarters of their width at most; where even that is not enough
  // (a long name typed into a list of media) the box keeps its font and shows an entry's start.
  // The list opens at least as wide as its entries.
  void fitEntries() {
    QFont font = widgetFont(box_.font());
    QString widest;
    int most = 0;
    for (const auto& item : box_.items()) {
      const int w = QFontMetrics(font).horizontalAdvance(item.text);
      if (w > most) most = w, widest = item.text;
    }
    const int room = textRoom();
    if (most > room) {
      for (int stretch = 99; stretch >= kLeastStretch; --stretch) {
        QFont condensed = font;
        condensed.setStretch(stretch);
        if (QFontMetrics(condensed).horizontalAdvance(widest) <= room) {
          font = condensed;
          break;
        }
      }
    }
    if (view_->font() != font) view_->setFont(font);
    QAbstractItemView* list = view_->view();
    list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth() +
                          list->verticalScrollBar()->sizeHint().width());
  }

  static constexpr int kEditMargin = 2;     // QLineEdit's own, between its edge and its text
  static constexpr int kLeastStretch = 75;  // per cent of the letters' width
  forms::ComboBox& box_;
  QComboBox* view_;
};

}  // namespace

std::unique_ptr<ControlAdapter> MakeComboBoxAdapter(forms::ComboBox& box, const AdapterContext& context) {
  return std::make_unique<ComboBoxAdapter>(box, context);
}

}  // namespace vm::gui
