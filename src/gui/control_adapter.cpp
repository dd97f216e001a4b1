/*
 * Builds each control's adapter and holds what every adapter shares. MakeControlAdapter picks the
 * factory for the control's kind. The base class records the widget and its parts and installs the
 * window's input filter on each one. Its default input handlers raise the control's KeyPress and
 * mouse events and then let the event reach the widget; a kind's adapter overrides only the ones
 * it handles differently.
 */
#include "gui/control_adapter.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "gui/form_window.h"
#include "gui/widgets.h"

namespace vm::gui {

using forms::ControlKind;

// Each static_cast matches the kind it is chosen by, so the reference is always the control's real
// type.
std::unique_ptr<ControlAdapter> MakeControlAdapter(forms::Control& c, const AdapterContext& context) {
  switch (c.kind()) {
    case ControlKind::TextBox: return MakeTextBoxAdapter(static_cast<forms::TextBox&>(c), context);
    case ControlKind::Label: return MakeLabelAdapter(static_cast<forms::Label&>(c), context);
    case ControlKind::ComboBox: return MakeComboBoxAdapter(static_cast<forms::ComboBox&>(c), context);
    case ControlKind::CommandButton:
      return MakeCommandButtonAdapter(static_cast<forms::CommandButton&>(c), context);
    case ControlKind::CheckBox: return MakeCheckBoxAdapter(static_cast<forms::CheckBox&>(c), context);
    case ControlKind::Frame: return MakeFrameAdapter(static_cast<forms::Frame&>(c), context);
    case ControlKind::Line: return MakeLineAdapter(static_cast<forms::Line&>(c), context);
    case ControlKind::Timer: return MakeTimerAdapter(static_cast<forms::Timer&>(c), context);
    case ControlKind::DataGrid: return MakeDataGridAdapter(static_cast<forms::DataGrid&>(c), context);
    case ControlKind::PictureBox: return MakePictureBoxAdapter(static_cast<forms::PictureBox&>(c), context);
    case ControlKind::FlexGrid: return MakeFlexGridAdapter(static_cast<forms::FlexGrid&>(c), context);
    case ControlKind::StatusBar: return MakeStatusBarAdapter(static_cast<forms::StatusBar&>(c), context);
    default: return nullptr;  // data controls, common dialogs: nothing to show
  }
}

ControlAdapter::ControlAdapter(forms::Control& control, const AdapterContext& context)
    : context_(context), control_(control) {}

ControlAdapter::~ControlAdapter() = default;

// A widget that is not watched sends no keys, mouse or focus to the window's filter.
void ControlAdapter::setWidget(QWidget* w, bool watched) {
  widget_ = w;
  if (watched) watch(w);
}

void ControlAdapter::watch(QObject* o) { o->installEventFilter(context_.inputFilter); }

void ControlAdapter::addPart(QObject* part) {
  parts_.push_back(part);
  watch(part);
}

// Positions are converted from twips, and a negative width or height becomes 0.
void ControlAdapter::place() {
  widget_->setGeometry(twipsToPixels(control_.left()), twipsToPixels(control_.top()),
                       std::max(0, twipsToPixels(control_.width())), std::max(0, twipsToPixels(control_.height())));
}

// KeyPress is raised only for a single character that is printable, Enter, Backspace or Escape
// (27). A handler that sets it to 0 swallows the key.
bool ControlAdapter::keyPress(QKeyEvent* e, QWidget* pressed) {
  const QString text = e->text();
  if (text.size() != 1 || !(text[0].unicode() >= 32 || text[0] == u'\r' || text[0] == u'\b' || text[0].unicode() == 27))
    return false;
  int16_t ascii = static_cast<int16_t>(text[0].unicode());
  const int16_t typed = ascii;
  control_.KeyPress.raise(ascii);
  if (ascii == 0) return true;
  // A handler that changed the character: the edit field takes the new one instead.
  if (ascii != typed && ascii >= 32) {
    if (auto* le = qobject_cast<QLineEdit*>(pressed)) {
      le->insert(QString(QChar(static_cast<char16_t>(ascii))));
      emit le->textEdited(le->text());
      return true;
    }
  }
  return false;
}

bool ControlAdapter::doubleClick(const QMouseEvent*, bool) { return false; }

bool ControlAdapter::mouseDown(const ControlMouse& m) {
  control_.MouseDown.raise(vbButton(m.event->button()), m.shift, m.x, m.y);
  return false;
}

void ControlAdapter::mouseUp(const ControlMouse& m) {
  control_.MouseUp.raise(vbButton(m.event->button()), m.shift, m.x, m.y);
}

void ControlAdapter::mouseMove(const ControlMouse& m) {
  control_.MouseMove.raise(vbButtons(m.event->buttons()), m.shift, m.x, m.y);
}

// Any value other than right or centre gives left alignment.
Qt::Alignment textAlignment(int16_t a) {
  switch (a) {
    case forms::kAlignRight: return Qt::AlignRight;
    case forms::kAlignCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
  }
}

}  // namespace vm::gui
