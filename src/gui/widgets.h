#pragma once
// The widgets of the binding that need more than a stock Qt widget: the picture box showing
// its Canvas, the line control, and the table model and editor delegate of a data grid.
#include <QAbstractTableModel>
#include <QEvent>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QPersistentModelIndex>
#include <QTableView>
#include <QWidget>
#include <cmath>
#include <functional>

#include "gui/error_barrier.h"
#include "platform/forms/forms.h"

class QKeyEvent;
class QMouseEvent;

namespace vm::gui {

// VB's KeyCode of a key (vbKeyA = 65, vbKeyF1 = 112, vbKeyReturn = 13...), 0 for keys VB has
// no code for; and the Shift argument (1 Shift, 2 Ctrl, 4 Alt).
int16_t vbKeyCode(const QKeyEvent* e);
int16_t vbShiftState(Qt::KeyboardModifiers m);
int16_t vbButton(Qt::MouseButton b);
int16_t vbButtons(Qt::MouseButtons b);

// The picture box: paints its Canvas backing store and sends the mouse to the model in the
// canvas's user coordinates (twips when no canvas is attached).
class PictureWidget : public QWidget {
 public:
  PictureWidget(forms::PictureBox& box, ErrorBarrier& barrier, QWidget* parent);
  ~PictureWidget() override;
  // Attaches the box's present canvas (after the model swapped it).
  void attachCanvas();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  QPointF userPoint(const QPointF& px) const;
  forms::PictureBox& box_;
  ErrorBarrier& barrier_;
  vm::Canvas* canvas_ = nullptr;
};

// The line control: a line from (X1, Y1) to (X2, Y2) drawn across its parent, mouse-transparent.
class LineWidget : public QWidget {
 public:
  LineWidget(forms::Line& line, QWidget* parent);
  // Places the widget over the line's bounding box.
  void place();

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  forms::Line& line_;
};

// A data grid's rows and columns as a Qt table model. The cell being edited shows the text
// typed so far; everything else is the stored value.
class GridModel : public QAbstractTableModel {
 public:
  GridModel(forms::DataGrid& grid, ErrorBarrier& barrier, QObject* parent = nullptr)
      : QAbstractTableModel(parent), grid_(grid), barrier_(barrier) {}
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  void reload();
  // Told when storing a cell the editor let go of was refused (text in a number column): the
  // move that the same input makes next (Tab, a click on another cell) is not made.
  std::function<void(const QModelIndex&)> storeRefused;

 private:
  forms::DataGrid& grid_;
  ErrorBarrier& barrier_;
};

// Whether a grid's view has let the editor go (released it on a reload or closed it): it is
// hidden then and deleted soon, whatever still asks to close it.
bool EditorReleased(const QWidget* editor);

// The view of a data grid. A handler of the typed key may write the cell or move on while the
// view is still opening the editor for that key; the view then closes that editor but marks
// itself as editing once the key is handled, and would open no editor for the next key.
// endStrayEdit clears that mark when no editor is open.
class GridView : public QTableView {
 public:
  using QTableView::QTableView;
  void endStrayEdit() {
    if (state() == EditingState && !indexWidget(currentIndex())) setState(NoState);
  }
  // The cell a move of the user's was refused for (a value the grid would not let go of): the
  // view opens no editor there as the same input goes on (Tab closes a cell, moves on and then
  // opens the next one, which would ask the grid to move there a second time). Forgotten once
  // the input is done.
  void refuseEditAt(const QModelIndex& at) { refusedAt_ = at; }
  void forgetRefusedEdit() { refusedAt_ = QPersistentModelIndex(); }
  // The cell whose value could not be stored as the input being handled left it: the cursor
  // stays there until that input is done (the move it goes on to make is turned back).
  void holdCursorAt(const QModelIndex& at) { heldAt_ = at; }
  void releaseCursor() { heldAt_ = QPersistentModelIndex(); }
  bool cursorHeldAt(const QModelIndex& at) const { return heldAt_.isValid() && heldAt_ != at; }
  // The height of the head and of every row, in pixels as the twips give it (not rounded).
  void setLineHeight(double pixels) {
    line_ = pixels;
    fitLines();
  }

 protected:
  // Tab or Shift+Tab out of a cell whose storing reloaded the grid (a new row stored): the
  // reload took the editor with it, and the view would drop the move with it; the move is made
  // from the grid's current cell, so that the next keys land in the next cell.
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
    const bool move = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
    if (move && state() != EditingState) {
      const QModelIndex at =
          moveCursor(hint == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious, Qt::NoModifier);
      if (at.isValid()) selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
      return;
    }
    // An editor the view let go of already: the close that Enter queued arrives after storing
    // the cell reloaded the grid (a value the data file refused). Nothing is left to close.
    if (EditorReleased(editor)) return;
    QTableView::closeEditor(editor, hint);
  }
  // Tab moves from cell to cell, on into the next row; from the grid's last cell it leaves the
  // grid for the next control, and Shift+Tab from the first cell for the previous one, rather
  // than wrapping round to the other end and holding the focus for good.
  void resizeEvent(QResizeEvent* e) override {
    QTableView::resizeEvent(e);
    fitLines();
  }
  void changeEvent(QEvent* e) override {
    QTableView::changeEvent(e);
    if (e->type() == QEvent::FontChange) fitLines();
  }
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
    const QModelIndex at = currentIndex();
    if (at.isValid() && model()) {
      const int rows = model()->rowCount(rootIndex());
      if (action == MoveNext && at.row() == rows - 1 && at.column() == lastShownColumn()) return {};
      if (action == MovePrevious && at.row() == 0 && at.column() == firstShownColumn()) return {};
    }
    return QTableView::moveCursor(action, modifiers);
  }
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
    // Nothing is opened, as asked: the input that wanted the cell open is done with.
    if (refusedAt_.isValid() && index == refusedAt_) return true;
    return QTableView::edit(index, trigger, event);
  }

 private:
  // A grid sized to a whole number of lines (the head and the rows it is to show) shows each of
  // them whole: its frame and the rounding of the twips come out of the lines, a pixel or so
  // each, rather than cutting off the last row behind a scroll bar.
  // A line is never lower than its text: a font scaled up with the window (a dialog on a large
  // screen) makes the lines as high as its letters with their descenders need, and the grid
  // shows fewer of them.
  void fitLines() {
    if (line_ <= 0) return;
    int px = std::max(8, static_cast<int>(std::lround(line_)));
    int head = px;
    const double lines = height() / line_;
    const int whole = static_cast<int>(std::lround(lines));
    const int text = textLineHeight();
    if (px < text) {
      px = head = text;
    } else if (whole >= 2 && std::abs(lines - whole) < 0.1) {
      // The pixels left over go to the head, so that no sliver of a further row shows.
      const int room = height() - 2 * frameWidth();
      px = std::max(text, std::min(px, room / whole));
      head = std::max(px, room - (whole - 1) * px);
    }
    if (verticalHeader()->defaultSectionSize() == px && horizontalHeader()->height() == head) return;
    verticalHeader()->setDefaultSectionSize(px);
    horizontalHeader()->setFixedHeight(head);
    updateGeometries();  // the viewport below the new head
  }
  // The height a line needs to show its text whole: the font's letters from the top of the
  // highest to the foot of the lowest, and the grid line under the cell.
  int textLineHeight() const { return std::max(8, fontMetrics().height() + (showGrid() ? 1 : 0)); }
  int firstShownColumn() const {
    const int n = model() ? model()->columnCount(rootIndex()) : 0;
    for (int c = 0; c < n; ++c)
      if (!isColumnHidden(c)) return c;
    return -1;
  }
  int lastShownColumn() const {
    const int n = model() ? model()->columnCount(rootIndex()) : 0;
    for (int c = n - 1; c >= 0; --c)
      if (!isColumnHidden(c)) return c;
    return -1;
  }

  QPersistentModelIndex refusedAt_;
  QPersistentModelIndex heldAt_;
  double line_ = 0;
};

// The cell editor of a data grid: every keystroke goes to the model (KeyPress, Change) as the
// user types, and leaving the cell stores the edit.
class GridDelegate : public QStyledItemDelegate {
 public:
  GridDelegate(forms::DataGrid& grid, ErrorBarrier& barrier, QObject* parent = nullptr)
      : QStyledItemDelegate(parent), grid_(grid), barrier_(barrier) {}
  // Told of every editor made, so the window can watch its mouse as the grid's.
  std::function<void(QWidget*)> editorCreated;
  // Enter in an open cell, before the editor stores and closes: true when the grid handled the
  // key (its KeyPress discarded it or moved on, which stores what was typed).
  std::function<bool()> enterPressed;
  bool eventFilter(QObject* watched, QEvent* e) override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

 private:
  forms::DataGrid& grid_;
  ErrorBarrier& barrier_;
  // The editor whose typing the grid is taking now, and whether the view released it meanwhile.
  mutable QWidget* typingIn_ = nullptr;
  mutable bool releasedWhileTyping_ = false;
  // The editor a key is going to, and where that key's change of its text begins (the start of
  // the selection it replaces, else the cursor): the text alone cannot tell a key typed over
  // the cell's first letter from the other letters deleted.
  mutable const QObject* keyIn_ = nullptr;
  mutable qsizetype keyFrom_ = -1;
};

}  // namespace vm::gui
