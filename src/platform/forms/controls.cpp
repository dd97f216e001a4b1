/*
 * Holds VB's event order for the simple controls. Setters that raise the program's events notify
 * the binder first, so handlers see the new value. Text set by code or by the user marks the bound
 * data as changed; loadBoundValue sets loadingFromData_ around its setText so a record's value
 * stays unmarked. A combo box keeps listIndex_ in step with its items and its text.
 */
#include "platform/forms/controls.h"

#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

namespace vm::forms {

// ---- TextBox ----

void TextBox::setText(const QString& t) {
  if (t == text_) return;
  text_ = t;
  // Only loadBoundValue sets loadingFromData_, so text from the program or the user marks the
  // bound data as changed.
  if (!loadingFromData_) setDataChanged(true);
  notify(Prop::Text);
  Change.raise();
}

bool TextBox::userEdit(const QString& t) {
  if (locked_ || !enabled()) return false;
  // MaxLength cuts only what the user types: with 5, "abcdefg" is stored as "abcde", while setText
  // from code is not cut.
  setText(maxLength_ > 0 ? t.left(maxLength_) : t);
  return true;
}

void TextBox::loadBoundValue(const Value& v) {
  loadingFromData_ = true;
  // The record's value is no change of the user's: its Change handlers see it so, also when a
  // text set by the program before was still marked changed.
  setDataChanged(false);
  setText(v.toString());
  loadingFromData_ = false;
  // Cleared again after setText, because a Change handler may have marked the data while the
  // record's value was loading.
  setDataChanged(false);
}

// ---- Label ----

Label::Label(Form* form, QString name, int16_t index)
    : Control(form, ControlKind::Label, std::move(name), index) {
  // Labels start with the button-face colours, not the window colours that Control gives.
  setBackColor(vbButtonFace);
  setForeColor(vbButtonText);
}

void Label::setCaption(const QString& c) {
  // Change follows only a real caption change, since assign returns false for the same text.
  if (!assign(caption_, c, Prop::Caption)) return;
  Change.raise();
}

// ---- ComboBox ----

void ComboBox::addItem(const QString& text, int32_t itemData, int index) {
  Item item{text, itemData};
  if (index < 0 || index >= listCount()) {
    items_.push_back(item);
  } else {
    items_.insert(items_.begin() + index, item);
    // Inserting at or before the selected entry moves the selection down one, so it stays on the
    // same item: selected 2, insert at 1, selection 3.
    if (listIndex_ >= index) ++listIndex_;
  }
  notify(Prop::Items);
}

void ComboBox::removeItem(int index) {
  if (index < 0 || index >= listCount()) return;
  items_.erase(items_.begin() + index);
  // Removing the selected entry clears the selection but leaves the text, and the entries below it
  // move up one.
  if (listIndex_ == index) listIndex_ = -1;
  else if (listIndex_ > index) --listIndex_;
  notify(Prop::Items);
}

void ComboBox::clear() {
  items_.clear();
  listIndex_ = -1;
  notify(Prop::Items);
  // Only a drop-down list (style 2) loses its text; a drop-down combo keeps the typed text.
  if (style_ == 2) setText(QString());
}

QString ComboBox::list(int index) const {
  return index >= 0 && index < listCount() ? items_[static_cast<size_t>(index)].text : QString();
}

int32_t ComboBox::itemData(int index) const {
  return index >= 0 && index < listCount() ? items_[static_cast<size_t>(index)].itemData : 0;
}

void ComboBox::setItemData(int index, int32_t v) {
  if (index < 0 || index >= listCount()) return;
  items_[static_cast<size_t>(index)].itemData = v;
}

int ComboBox::findExact(const QString& t) const {
  for (int i = 0; i < listCount(); ++i)
    if (items_[static_cast<size_t>(i)].text.compare(t, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

void ComboBox::setListIndex(int index) {
  if (index < -1 || index >= listCount()) return;
  if (index == -1) {
    if (listIndex_ == -1) return;
    listIndex_ = -1;
    notify(Prop::ListIndex);
    setText(QString());
    return;
  }
  const bool moved = listIndex_ != index;
  listIndex_ = index;
  if (moved) notify(Prop::ListIndex);
  const QString t = items_[static_cast<size_t>(index)].text;
  if (t != text_) {
    text_ = t;
    if (!loadingFromData_) setDataChanged(true);
    notify(Prop::Text);
  }
  // Click follows every valid assignment, even of the index already selected, while the new text
  // raises no Change.
  Click.raise();
}

void ComboBox::setText(const QString& t) {
  if (t == text_) return;
  text_ = t;
  if (!loadingFromData_) setDataChanged(true);
  const int found = findExact(t);
  if (found != listIndex_) {
    listIndex_ = found;
    notify(Prop::ListIndex);
  }
  notify(Prop::Text);
  Change.raise();
}

void ComboBox::userSelect(int index) {
  if (!enabled() || locked_) return;
  setListIndex(index);
}

bool ComboBox::userEdit(const QString& t) {
  // A drop-down list takes no typed text; the same text returns true without events.
  if (!enabled() || locked_ || style_ == 2) return false;
  if (t == text_) return true;
  text_ = t;
  // Typing marks the data changed whatever loadingFromData_ holds.
  setDataChanged(true);
  if (listIndex_ != -1) {
    listIndex_ = -1;
    notify(Prop::ListIndex);
  }
  notify(Prop::Text);
  Change.raise();
  return true;
}

void ComboBox::loadBoundValue(const Value& v) {
  loadingFromData_ = true;
  setDataChanged(false);
  setText(v.toString());
  loadingFromData_ = false;
  setDataChanged(false);
}

// ---- CommandButton, CheckBox, Frame, Line, Timer, PictureBox ----

CommandButton::CommandButton(Form* form, QString name, int16_t index)
    : Control(form, ControlKind::CommandButton, std::move(name), index) {
  setBackColor(vbButtonFace);
  setForeColor(vbButtonText);
}

void CommandButton::press() {
  if (enabled() && visible()) Click.raise();
}

CheckBox::CheckBox(Form* form, QString name, int16_t index)
    : Control(form, ControlKind::CheckBox, std::move(name), index) {
  setBackColor(vbButtonFace);
  setForeColor(vbButtonText);
}

void CheckBox::setValue(int16_t v) {
  if (!assign(value_, v, Prop::Value)) return;
  Click.raise();
}

Frame::Frame(Form* form, QString name, int16_t index)
    : Control(form, ControlKind::Frame, std::move(name), index) {
  setBackColor(vbButtonFace);
  setForeColor(vbButtonText);
}

Line::Line(Form* form, QString name, int16_t index)
    : Control(form, ControlKind::Line, std::move(name), index) {
  setForeColor(vbWindowText);
}

void Line::setEnds(float x1, float y1, float x2, float y2) {
  if (x1 == x1_ && y1 == y1_ && x2 == x2_ && y2 == y2_) return;
  x1_ = x1;
  y1_ = y1;
  x2_ = x2;
  y2_ = y2;
  notify(Prop::LineEnds);
}

Timer::Timer(Form* form, QString name, int16_t index)
    : Control(form, ControlKind::Timer, std::move(name), index) {
  setVisible(false);
}

void Timer::fire() {
  // A disabled timer, or an interval of 0 or below, raises no Tick.
  if (enabled() && interval_ > 0) Tick.raise();
}

PictureBox::PictureBox(Form* form, QString name, int16_t index)
    : Control(form, ControlKind::PictureBox, std::move(name), index) {
  setBackColor(vbButtonFace);
}

// ---- CommonDialog ----

void CommonDialog::ShowPrinter(vm::Dialogs& dialogs, vm::Printer& printer) {
  // Before the dialog the control shows the printer's values, and after a Cancel it keeps them.
  copies_ = printer.Copies();
  orientation_ = printer.Orientation();
  if (!dialogs.showPrinter(printer)) {
    if (cancelError_) throw VbError(32755, QStringLiteral("Cancel was selected."));
    return;
  }
  copies_ = printer.Copies();
  orientation_ = printer.Orientation();
}

}  // namespace vm::forms
