/*
 * Holds what every control shares. A control enters its form's register when it is built and
 * leaves it, and its data control's bound list, when destroyed. It moves the focus through its
 * form and rebinds to data controls.
 */
#include "platform/forms/control.h"

#include "platform/forms/data_control.h"
#include "platform/forms/form.h"

namespace vm::forms {

QString withoutAccessKeys(const QString& caption) {
  QString out;
  out.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      // A doubled && stands for one shown &, while a single & (also a trailing one) marks the
      // access key and is dropped: "&&A&b" gives "&Ab".
      if (i + 1 < caption.size() && caption[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += caption[i];
  }
  return out;
}

QString kindName(ControlKind k) {
  switch (k) {
    case ControlKind::TextBox: return QStringLiteral("TextBox");
    case ControlKind::Label: return QStringLiteral("Label");
    case ControlKind::ComboBox: return QStringLiteral("ComboBox");
    case ControlKind::CommandButton: return QStringLiteral("CommandButton");
    case ControlKind::CheckBox: return QStringLiteral("CheckBox");
    case ControlKind::Frame: return QStringLiteral("Frame");
    case ControlKind::Line: return QStringLiteral("Line");
    case ControlKind::Menu: return QStringLiteral("Menu");
    case ControlKind::Timer: return QStringLiteral("Timer");
    case ControlKind::DataControl: return QStringLiteral("Data");
    case ControlKind::DataGrid: return QStringLiteral("DataGrid");
    case ControlKind::PictureBox: return QStringLiteral("PictureBox");
    case ControlKind::CommonDialog: return QStringLiteral("CommonDialog");
    case ControlKind::FlexGrid: return QStringLiteral("MSFlexGrid");
    case ControlKind::StatusBar: return QStringLiteral("StatusBar");
  }
  // Reached only for a value outside the enum, which gets an empty name.
  return {};
}

Control::Control(Form* form, ControlKind kind, QString name, int16_t index)
    : Appearance(vbWindowBackground, vbWindowText), form_(form), kind_(kind), name_(std::move(name)),
      index_(index) {
  if (form_) form_->registerControl(this);
}

Control::~Control() {
  // Unbinds before leaving the form, so the data control keeps no pointer to this control.
  if (dataSource_) dataSource_->removeBound(this);
  if (form_) form_->unregisterControl(this);
}

QString Control::displayName() const {
  return inArray() ? QStringLiteral("%1(%2)").arg(name_).arg(index_) : name_;
}

void Control::setContainer(Control* c) {
  if (container_ == c) return;
  container_ = c;
  notify(Prop::Container);
}

bool Control::setFocus() {
  // A control without a form, or a move the form refuses, leaves the focus where it was and raises
  // nothing.
  if (!form_ || !form_->moveFocus(this)) return false;
  notify(Prop::Focus);  // the window shows the focus where the program put it
  return true;
}

bool Control::hasFocus() const { return form_ && form_->activeControl() == this; }

void Control::bindTo(DataControl* source, const QString& field) {
  // Leaves the old source's bound list first, so a control sits in at most one data control's
  // list.
  if (dataSource_) dataSource_->removeBound(this);
  dataSource_ = source;
  dataField_ = field;
  if (dataSource_) dataSource_->addBound(this);
}

void Control::loadBoundValue(const Value&) {}

}  // namespace vm::forms
