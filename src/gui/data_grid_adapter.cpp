// A data grid: its records in a table view whose cell editor offers every keystroke to the
// grid (GridDelegate); moving the current cell is userMove, a column head's click HeadClick.
// The grid's viewport, its column heads and an open cell editor are the grid's for the mouse.
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include "gui/control_adapter.h"
#include "gui/form_window.h"
#include "gui/widgets.h"

namespace vm::gui {
namespace {

// Whether a modal window opened over a window while this watch lives (the window was blocked).
class ModalWatch : public QObject {
 public:
  explicit ModalWatch(QWidget* window) : window_(window) { window_->installEventFilter(this); }
  ~ModalWatch() override { window_->removeEventFilter(this); }
  bool opened() const { return opened_; }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::WindowBlocked) opened_ = true;
    return false;
  }

 private:
  QWidget* window_;
  bool opened_ = false;
};

class DataGridAdapter : public ControlAdapter {
 public:
  DataGridAdapter(forms::DataGrid& grid, const AdapterContext& context)
      : ControlAdapter(grid, context), grid_(grid), view_(new GridView(context.client)) {
    forms::DataGrid* g = &grid;
    GridView* view = view_;
    model_ = new GridModel(grid, context.barrier, view);
    view->setModel(model_);
    // A value the grid could not store keeps the cursor in its cell, with the keyboard: the
    // message that said so was the answer to this input, and the move that the input goes on to
    // make would check the cell left by its old value (a second message) and leave the user
    // typing elsewhere.
    model_->storeRefused = [view](const QModelIndex& at) {
      view->holdCursorAt(at);
      QTimer::singleShot(0, view, [view] {
        view->releaseCursor();
        QWidget* focused = QApplication::focusWidget();
        if (view->isVisible() && view->isEnabled() && focused != view && !view->isAncestorOf(focused) &&
            (!focused || focused->window() == view->window()))
          view->setFocus(Qt::OtherFocusReason);
      });
    };
    auto* delegate = new GridDelegate(grid, context.barrier, view);
    view->setItemDelegate(delegate);
    // The cell editor's keys and mouse are the grid's: Enter and the right button reach the
    // grid's handlers while a cell is open.
    QObject* filter = context.inputFilter;
    delegate->editorCreated = [filter](QWidget* editor) { editor->installEventFilter(filter); };
    // Enter in an open cell: the grid's KeyPress sees it first (a handler may move on, which
    // stores what was typed, or is refused with the value and stays); otherwise the editor stores
    // it and closes. A value the move stored or refused is not stored by the editor again.
    ErrorBarrier* barrier = &context.barrier;
    delegate->enterPressed = [barrier, g] {
      return barrier->call(
          [g] {
            const int row = g->row(), col = g->col();
            const bool editing = g->editing();
            int16_t ascii = 13;
            g->KeyPress.raise(ascii);
            return ascii == 0 || g->row() != row || g->col() != col || (editing && !g->editing());
          },
          false);
    };
    // Esc in the cell drops what was typed; the cell shows its stored value again.
    connect(delegate, &QAbstractItemDelegate::closeEditor, this,
            context.barrier.guard([g](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
              if (hint == QAbstractItemDelegate::RevertModelCache) g->cancelEdit();
            }));
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Typing opens the current cell, as do F2 and a double-click. A click on the current cell
    // does not: Qt opens it only after the double-click interval and drops the keys typed
    // before that.
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setMinimumSectionSize(8);
    view->verticalHeader()->setFixedWidth(16);
    view->horizontalHeader()->setHighlightSections(false);
    view->setWordWrap(false);
    const bool& syncing = context.syncing;
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            context.barrier.guard([&syncing, g, view](const QModelIndex& now, const QModelIndex&) {
              if (syncing || !now.isValid()) return;
              if (!view->cursorHeldAt(now)) g->userMove(now.row(), now.column());
              // A move the grid refused or turned back (Cancel on the save question): the
              // click that made it selects its cell once this returns, so the grid's own cell
              // is highlighted again after that.
              if (g->row() != now.row() || g->col() != now.column()) {
                view->refuseEditAt(now);
                QTimer::singleShot(0, view, [view, g] {
                  view->forgetRefusedEdit();
                  const QModelIndex at = view->model()->index(g->row(), g->col());
                  if (at.isValid()) view->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
                });
              }
            }));
    connect(view->horizontalHeader(), &QHeaderView::sectionClicked, this,
            context.barrier.guard([g](int section) { g->HeadClick.raise(section); }));
    setWidget(view);
    addPart(view->viewport());
    // The column heads belong to the grid: the mouse over them is the grid's.
    headViewport_ = view->horizontalHeader()->viewport();
    addPart(headViewport_);
    headViewport_->setMouseTracking(true);
  }

  bool liesAbove() const override { return true; }

  // The grid's column widths; a column is at least as wide as its caption in the head's font: a
  // head cut at its ends reads as another one ("34.1 UVA" for "334.1 UVA").
  void sizeColumns() {
    GridView* view = view_;
    QHeaderView* head = view->horizontalHeader();
    const QFontMetrics metrics(head->font());
    const int margin = head->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, head);
    for (int k = 0; k < grid_.columnCount(); ++k) {
      const QString caption = model_->headerData(k, Qt::Horizontal, Qt::DisplayRole).toString();
      view->setColumnWidth(k, std::max(twipsToPixels(grid_.column(k).width()),
                                       metrics.horizontalAdvance(caption) + 2 * margin));
      view->setColumnHidden(k, !grid_.column(k).visible());
    }
  }

  void sync(forms::Prop p) override {
    using forms::Prop;
    const bool all = p == Prop::Other;
    GridView* view = view_;
    const bool reload = all || p == Prop::Data || p == Prop::Columns;
    if (reload) {
      // A reload drops an open editor; the typing goes on in the grid, not elsewhere.
      QWidget* focused = QApplication::focusWidget();
      const bool typing = focused && focused != view && view->isAncestorOf(focused);
      model_->reload();
      if (typing && view->isVisible()) {
        view->setFocus(Qt::OtherFocusReason);
        // The released editor hides once the key that closed it is handled, which hands the
        // focus on along the chain: take it back then.
        QTimer::singleShot(0, view, [view] {
          view->endStrayEdit();
          QWidget* now = QApplication::focusWidget();
          if (view->isVisible() && now != view && !view->isAncestorOf(now)) view->setFocus(Qt::OtherFocusReason);
        });
      }
    }
    if (reload || p == Prop::Font) sizeColumns();
    // The pending edit of the current cell: its editor shows it already; repaint the cell for
    // the case that no editor is open (typing sent by code).
    if (p == Prop::Text) view->viewport()->update();
    if (all) {
      view->setLineHeight(grid_.rowHeight() / kTwipsPerPixel);
    }
    // A reload forgets the view's current cell: the grid's is set again.
    if (reload || p == Prop::Row || p == Prop::Col) {
      const QModelIndex at = model_->index(grid_.row(), grid_.col());
      if (at.isValid() && view->currentIndex() != at) {
        // An editor still open on the cell the grid left holds nothing the grid waits for (a
        // handler wrote the cell or moved on while the user typed): it closes unsaved, so that
        // the view's move does not store its text into the cell left.
        if (QWidget* editor = view->indexWidget(view->currentIndex()); editor && !grid_.editing()) {
          emit view->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
          QTimer::singleShot(0, view, [view] { view->endStrayEdit(); });
        }
        view->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
        view->scrollTo(at);
      }
      view->verticalHeader()->viewport()->update();
    }
    if (all && view->verticalScrollBar()->value() != grid_.firstRow())
      view->verticalScrollBar()->setValue(grid_.firstRow());
  }

  // The characters typed into a grid are offered by the grid itself (userEdit); Enter, which
  // types nothing, is offered here.
  bool keyPress(QKeyEvent* e, QWidget*) override {
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
    int16_t ascii = 13;
    grid_.KeyPress.raise(ascii);
    return ascii == 0;
  }

  // A double-click on a cell: DblClick first. When its handler changed the grid (a value
  // cycled, a medium picked), the cell shows the result and no editor opens on it. Nor does one
  // when the handler opened a window of its own (a picker closed with nothing handed back): the
  // double-click was that window's.
  bool doubleClick(const QMouseEvent* e, bool onPart) override {
    if (!onPart) return false;
    const QModelIndex at = view_->indexAt(e->position().toPoint());
    if (!at.isValid()) return false;
    const int before = grid_.cellChanges();
    const ModalWatch modal(view_->window());
    grid_.DblClick.raise();
    return grid_.cellChanges() != before || modal.opened();
  }

  bool mouseDown(const ControlMouse& m) override {
    // Pressing on a column head with Shift, Ctrl or Alt down: the grid sees the pointer there
    // with those keys (its MouseMove), before the press, as a move onto the head would show.
    if (m.watched == headViewport_) grid_.MouseMove.raise(vbButtons(m.event->buttons()), m.shift, m.x, m.y);
    grid_.setSelText(selection(m.pressed));
    ControlAdapter::mouseDown(m);
    // The right button acts on the current cell (its popup menu); it does not move the cell.
    return m.event->button() == Qt::RightButton;
  }

 private:
  // The text selected in the open cell, else the whole text of the current cell.
  QString selection(QWidget* pressed) const {
    auto* editor = qobject_cast<QLineEdit*>(pressed);
    if (!editor) editor = qobject_cast<QLineEdit*>(view_->indexWidget(view_->currentIndex()));
    if (editor && editor->hasSelectedText()) return editor->selectedText();
    return grid_.text();
  }

  forms::DataGrid& grid_;
  GridView* view_;
  GridModel* model_ = nullptr;
  QWidget* headViewport_ = nullptr;
};

}  // namespace

std::unique_ptr<ControlAdapter> MakeDataGridAdapter(forms::DataGrid& grid, const AdapterContext& context) {
  return std::make_unique<DataGridAdapter>(grid, context);
}

}  // namespace vm::gui
