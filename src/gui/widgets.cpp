/*
 * Turns Qt keyboard and mouse input into VB-style codes, and implements the widgets that need more
 * than a stock Qt widget. PictureWidget paints its canvas and repaints on each canvas change; it
 * sends mouse events, converted into the canvas's user coordinates, to the model through the error
 * barrier. LineWidget converts twips to pixels at 15 per pixel and sizes itself to the line's box.
 * GridModel exposes DataGrid cells and turns each stored edit into a move, a userEdit and a
 * commitEdit. GridDelegate opens an editor only when the grid allows it and hands each keystroke
 * to the grid. It takes the change's start from eventFilter and delays deleting an editor that is
 * released while its own key is being handled.
 */
#include "gui/widgets.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "platform/canvas.h"

namespace vm::gui {

// Letters and top-row digits keep Qt's key values, which equal the VB codes. Keypad digits move to
// 96..105, so keypad 7 gives 96+7=103, and F1..F16 map to 112..127. Keys with no mapping give 0.
int16_t vbKeyCode(const QKeyEvent* e) {
  const int k = e->key();
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<int16_t>(k);  // 65..90, as VB
  if (k >= Qt::Key_0 && k <= Qt::Key_9) {
    if (e->modifiers() & Qt::KeypadModifier) return static_cast<int16_t>(96 + (k - Qt::Key_0));
    return static_cast<int16_t>(k);  // 48..57
  }
  if (k >= Qt::Key_F1 && k <= Qt::Key_F16) return static_cast<int16_t>(112 + (k - Qt::Key_F1));
  switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    // Keypad operators get their keypad codes. On the main keyboard, Plus and Equal both give 187,
    // and Asterisk gives 0.
    case Qt::Key_Asterisk: return (e->modifiers() & Qt::KeypadModifier) ? 106 : 0;
    case Qt::Key_Plus: return (e->modifiers() & Qt::KeypadModifier) ? 107 : 187;
    case Qt::Key_Minus: return (e->modifiers() & Qt::KeypadModifier) ? 109 : 189;
    case Qt::Key_Period: return (e->modifiers() & Qt::KeypadModifier) ? 110 : 190;
    case Qt::Key_Slash: return (e->modifiers() & Qt::KeypadModifier) ? 111 : 191;
    case Qt::Key_Comma: return 188;
    case Qt::Key_Semicolon: return 186;
    case Qt::Key_Equal: return 187;
    default: return 0;
  }
}

// Each held modifier ORs in its mask, so Shift+Ctrl gives both bits; Meta and the keypad flag are
// ignored.
int16_t vbShiftState(Qt::KeyboardModifiers m) {
  int16_t s = 0;
  if (m & Qt::ShiftModifier) s |= forms::vbShiftMask;
  if (m & Qt::ControlModifier) s |= forms::vbCtrlMask;
  if (m & Qt::AltModifier) s |= forms::vbAltMask;
  return s;
}

// Gives the single button of a press or release; any button other than left, right or middle gives
// 0.
int16_t vbButton(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return forms::vbLeftButton;
    case Qt::RightButton: return forms::vbRightButton;
    case Qt::MiddleButton: return forms::vbMiddleButton;
    default: return 0;
  }
}

// Unlike vbButton, this reports every button held during a move, OR-ed together, and 0 when none
// is held.
int16_t vbButtons(Qt::MouseButtons b) {
  int16_t s = 0;
  if (b & Qt::LeftButton) s |= forms::vbLeftButton;
  if (b & Qt::RightButton) s |= forms::vbRightButton;
  if (b & Qt::MiddleButton) s |= forms::vbMiddleButton;
  return s;
}

// --- picture box ----------------------------------------------------------------------------

PictureWidget::PictureWidget(forms::PictureBox& box, ErrorBarrier& barrier, QWidget* parent)
    : QWidget(parent), box_(box), barrier_(barrier) {
  setMouseTracking(true);  // VB sends MouseMove without a button held too
  // paintEvent fills the whole rectangle every time, so Qt need not erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::ClickFocus);
  setCursor(Qt::CrossCursor);  // the drawing is pointed at with a cross-hair, as the read-outs measure
  // canvas_ starts null, so the first attach hooks the box's canvas unless the box has none.
  attachCanvas();
}

// The listener captures this; clearing it keeps the canvas from calling update on a destroyed
// widget.
PictureWidget::~PictureWidget() {
  if (canvas_) canvas_->setChangeListener({});
}

void PictureWidget::attachCanvas() {
  // An unchanged canvas returns early. Otherwise the old canvas's listener is cleared before the
  // new canvas, which may be null, is hooked.
  if (canvas_ == box_.canvas()) return;
  if (canvas_) canvas_->setChangeListener({});
  canvas_ = box_.canvas();
  if (canvas_) canvas_->setChangeListener([this] { update(); });
  update();
}

void PictureWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (canvas_) {
    // The back colour covers the area outside the image, which is drawn from the top-left. Without
    // a canvas, the box's own back colour fills the whole widget.
    p.fillRect(rect(), toQColor(canvas_->BackColor()));
    p.drawImage(0, 0, canvas_->image());
  } else {
    p.fillRect(rect(), toQColor(box_.backColor()));
  }
}

// With a canvas, its own scale is used; without one, 15 twips per pixel, so pixel (10, 4) becomes
// (150, 60).
QPointF PictureWidget::userPoint(const QPointF& px) const {
  if (canvas_) return QPointF(canvas_->fromDeviceX(px.x()), canvas_->fromDeviceY(px.y()));
  return px * 15.0;
}

void PictureWidget::mousePressEvent(QMouseEvent* e) {
  const QPointF u = userPoint(e->position());
  barrier_.run([&] {
    box_.MouseDown.raise(vbButton(e->button()), vbShiftState(e->modifiers()), static_cast<float>(u.x()),
                         static_cast<float>(u.y()));
  });
}

void PictureWidget::mouseMoveEvent(QMouseEvent* e) {
  const QPointF u = userPoint(e->position());
  barrier_.run([&] {
    box_.MouseMove.raise(vbButtons(e->buttons()), vbShiftState(e->modifiers()), static_cast<float>(u.x()),
                         static_cast<float>(u.y()));
  });
}

void PictureWidget::mouseReleaseEvent(QMouseEvent* e) {
  const QPointF u = userPoint(e->position());
  barrier_.run([&] {
    box_.MouseUp.raise(vbButton(e->button()), vbShiftState(e->modifiers()), static_cast<float>(u.x()),
                       static_cast<float>(u.y()));
    // Click follows MouseUp only for a left-button release inside the widget, so a drag off the
    // box gives MouseUp without Click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) box_.Click.raise();
  });
}

void PictureWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  // Qt delivers the second press of a double click here instead of to mousePressEvent, so it is
  // replayed as MouseDown first; DblClick follows only for the left button.
  mousePressEvent(e);
  if (e->button() == Qt::LeftButton) barrier_.run([&] { box_.DblClick.raise(); });
}

// --- line -------------------------------------------------------------------------------------

LineWidget::LineWidget(forms::Line& line, QWidget* parent) : QWidget(parent), line_(line) {
  // The widget's rectangle covers more than the line itself, so clicks pass through to the widgets
  // underneath.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  place();
}

void LineWidget::place() {
  // A border width of zero still gets a one-pixel margin and pen.
  const int w = std::max<int>(1, line_.borderWidth());
  // Endpoints in twips are rounded to pixels: x1=150 and x2=300 give 10 and 20. Normalising orders
  // the corners of lines drawn leftwards or upwards, and padding by the width keeps a thick pen
  // inside the widget.
  const QRect r = QRect(QPoint(static_cast<int>(std::lround(line_.x1() / 15.0)),
                               static_cast<int>(std::lround(line_.y1() / 15.0))),
                        QPoint(static_cast<int>(std::lround(line_.x2() / 15.0)),
                               static_cast<int>(std::lround(line_.y2() / 15.0))))
                      .normalized()
                      .adjusted(-w, -w, w, w);
  setGeometry(r);
  update();
}

void LineWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QPen pen(toQColor(line_.borderColor()));
  pen.setWidth(std::max<int>(1, line_.borderWidth()));
  p.setPen(pen);
  // The pen draws in widget coordinates, so each endpoint, rounded the same way as in place, is
  // shifted by the widget's top-left.
  const QPoint o = geometry().topLeft();
  p.drawLine(QPoint(static_cast<int>(std::lround(line_.x1() / 15.0)), static_cast<int>(std::lround(line_.y1() / 15.0))) - o,
             QPoint(static_cast<int>(std::lround(line_.x2() / 15.0)), static_cast<int>(std::lround(line_.y2() / 15.0))) - o);
}

// --- data grid ----------------------------------------------------------------------------------

int GridModel::rowCount(const QModelIndex& parent) const {
  // The table is flat: any valid parent has no rows.
  if (parent.isValid()) return 0;
  // A grid that adds records shows an empty line under the last one.
  return grid_.rowCount() + (grid_.allowAddNew() && grid_.dataSource() ? 1 : 0);
}

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : grid_.columnCount();
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  // Only the column is checked, so the new-record line, whose row equals the grid's rowCount, also
  // reaches cellText and cellValue.
  if (!index.isValid() || index.column() >= grid_.columnCount()) return {};
  const int r = index.row(), c = index.column();
  if (role == Qt::DisplayRole || role == Qt::EditRole) {
    return grid_.cellText(r, c);  // the column's number format; the typed text while editing
  }
  if (role == Qt::TextAlignmentRole) {
    switch (grid_.column(c).alignment()) {
      case forms::dbgLeft: return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
      case forms::dbgRight: return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
      case forms::dbgCenter: return QVariant::fromValue(Qt::AlignHCenter | Qt::AlignVCenter);
      default: {
        // General: numbers to the right, text to the left.
        const Value v = grid_.cellValue(r, c);
        return QVariant::fromValue((v.isNumber() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
      }
    }
  }
  return {};
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (o == Qt::Horizontal) {
    if (section < 0 || section >= grid_.columnCount()) return {};
    return grid_.column(section).caption();
  }
  // The record selector column: a mark at the current row, as the grid shows it, and a star on
  // the new-record line.
  if (section == grid_.row()) return QStringLiteral("\u25B8");
  return section == grid_.rowCount() ? QStringLiteral("*") : QString();
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  // A cell is editable only if the grid is enabled and allows updates, its column is unlocked, and
  // any data source is not read-only; the new-record line follows the same rules.
  if (index.isValid() && grid_.enabled() && grid_.allowUpdate() && index.column() < grid_.columnCount() &&
      !grid_.column(index.column()).locked() &&
      !(grid_.dataSource() && grid_.dataSource()->readOnly()))
    f |= Qt::ItemIsEditable;
  return f;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid()) return false;
  // If the barrier fails, the result is false. Text equal to the grid's current text skips
  // userEdit but is still committed.
  return barrier_.call(
      [&] {
        // The grid is first moved to the view's cell, so edit and commit apply to that cell.
        if (index.row() != grid_.row() || index.column() != grid_.col()) grid_.userMove(index.row(), index.column());
        const QString text = value.toString();
        if (text != grid_.text() && !grid_.userEdit(text)) return false;
        // This is read before commitEdit can end the edit, so storeRefused fires only when a
        // pending edit was refused.
        const bool editing = grid_.editing();
        if (grid_.commitEdit()) return true;
        if (editing && storeRefused) storeRefused(index);
        return false;
      },
      false);
}

// An empty reset makes the view re-read every count and cell and release its open editors.
void GridModel::reload() {
  beginResetModel();
  endResetModel();
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
  // The grid's BeforeColEdit may refuse to open the cell (a locked catalogue): no editor then.
  const bool open = barrier_.call(
      [&] {
        // The grid is moved to the cell first, so userBeginEdit decides for the cell being opened;
        // a failure in the barrier counts as a refusal.
        if (index.row() != grid_.row() || index.column() != grid_.col()) grid_.userMove(index.row(), index.column());
        return grid_.userBeginEdit();
      },
      false);
  if (!open) return nullptr;
  auto* edit = new QLineEdit(parent);
  edit->setContextMenuPolicy(Qt::NoContextMenu);  // the right button is the grid's
  edit->setFrame(false);
  forms::DataGrid* grid = &grid_;
  const GridDelegate* self = this;
  // The editor is the connection's context, so the connection ends with the editor.
  QObject::connect(edit, &QLineEdit::textEdited, edit, barrier_.guard([self, grid, edit](const QString& t) {
    // What was typed is not in the cell before the grid took it: its KeyPress may discard it
    // with a message, whose box takes the focus and so stores the editor's text. Until then the
    // editor shows what the cell held.
    const int pos = edit->cursorPosition();
    // keyFrom_ counts only if the last key press seen by eventFilter went to this editor; a change
    // without one, such as a paste, passes -1. Clearing keyIn_ keeps a later change from reusing
    // it.
    const qsizetype changedFrom = self->keyIn_ == edit ? self->keyFrom_ : -1;
    self->keyIn_ = nullptr;
    edit->setText(grid->text());
    // typingIn_ tells destroyEditor that this editor is inside its own key's handling.
    self->typingIn_ = edit;
    self->releasedWhileTyping_ = false;
    // An editor the view released meanwhile (the handler wrote the cell or moved on) goes once
    // its key is done.
    struct EndTyping {
      const GridDelegate* d;
      QLineEdit* edit;
      ~EndTyping() {
        d->typingIn_ = nullptr;
        if (d->releasedWhileTyping_) edit->deleteLater();
      }
    } end{self, edit};
    grid->userEdit(t, changedFrom);
    // A released editor is hidden and due for deletion, so its text and cursor are left alone.
    if (self->releasedWhileTyping_) return;
    edit->setText(grid->text());
    // The cursor returns to where it was, clamped to the grid's text: typing at 5 into text the
    // grid cut to 3 puts it at 3.
    edit->setCursorPosition(std::min<int>(pos, static_cast<int>(edit->text().size())));
  }));
  if (editorCreated) editorCreated(edit);
  return edit;
}

bool GridDelegate::eventFilter(QObject* watched, QEvent* e) {
  if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
    if (e->type() == QEvent::KeyPress) {
      // This runs before the editor handles the key, and textEdited comes after, so the change's
      // start is known when the text arrives; with a selection it is the selection's start.
      keyIn_ = edit;
      keyFrom_ = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    } else if (e->type() == QEvent::MouseButtonPress) {
      // A mouse press forgets the key, so a change made with the mouse gets -1.
      keyIn_ = nullptr;  // a change made with the mouse (a paste) is no key's
    }
  }
  if (e->type() == QEvent::KeyPress && enterPressed) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    // Enter goes to the grid first; when the grid has handled it, the key is consumed and the
    // default store and close do not run.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && enterPressed()) return true;
  }
  return QStyledItemDelegate::eventFilter(watched, e);
}

namespace {
// Dynamic property name that destroyEditor sets on every editor the view releases.
constexpr const char* kReleasedEditor = "vmReleasedEditor";
}

bool EditorReleased(const QWidget* editor) { return editor && editor->property(kReleasedEditor).toBool(); }

void GridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
  // The mark is set before the deferred return, so closeEditor sees even a deferred editor as
  // released.
  editor->setProperty(kReleasedEditor, true);
  if (editor == typingIn_) {
    // Released while it hands its own key to the grid (a message box took the focus, or the
    // handler moved on): deleting it now would pull it from under its key press. The view has
    // hidden it already.
    releasedWhileTyping_ = true;
    return;
  }
  // Editors that are not handling their own key are deleted the default way.
  QStyledItemDelegate::destroyEditor(editor, index);
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  // createEditor makes only QLineEdit editors; the text is stored through setData, which moves,
  // edits and commits the grid.
  auto* edit = static_cast<QLineEdit*>(editor);
  model->setData(index, edit->text(), Qt::EditRole);
}

}  // namespace vm::gui
