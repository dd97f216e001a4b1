/*
 * Gives a flex grid a table view. FlexGridModel keeps no copy of the cells: each count, text and
 * colour is read from the grid when the view asks for it. The widget joins the grid's cellChanged
 * to the model so that one cell repaints, and the owner calls reload after bigger changes to reset
 * the model and copy the sizes again. A left press on a cell becomes the grid's userClick, run
 * through the error barrier.
 */
#include "gui/flex_grid_widget.h"

#include <QHeaderView>
#include <QMouseEvent>

#include "gui/form_window.h"

namespace vm::gui {

// A valid parent means a cell asked for children; the table is flat, so that answer is 0.
int FlexGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.rows(); }
int FlexGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.cols(); }

QVariant FlexGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int r = index.row(), c = index.column();
  switch (role) {
    case Qt::DisplayRole: return grid_.textMatrix(r, c);
    // The cell's own colour when it has one, else the grid's colour for all cells.
    case Qt::BackgroundRole: return QBrush(toQColor(grid_.cellBackColorAt(r, c).value_or(grid_.backColor())));
    case Qt::ForegroundRole: return QBrush(toQColor(grid_.cellForeColorAt(r, c).value_or(grid_.foreColor())));
    default: return {};
  }
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex& index) const {
  // Only ItemIsEnabled: cells can be neither selected nor edited in the view.
  return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

// An empty reset is enough: the view asks the grid again for counts and data.
void FlexGridModel::reload() {
  beginResetModel();
  endResetModel();
}

void FlexGridModel::cellChanged(int row, int col) {
  const QModelIndex at = index(row, col);
  emit dataChanged(at, at);
}

FlexGridWidget::FlexGridWidget(forms::FlexGrid& grid, ErrorBarrier& barrier, QWidget* parent)
    : QTableView(parent), grid_(grid), barrier_(barrier), model_(new FlexGridModel(grid, this)) {
  setModel(model_);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  for (QHeaderView* h : {horizontalHeader(), verticalHeader()}) {
    h->setMinimumSectionSize(1);
    h->setSectionResizeMode(QHeaderView::Fixed);
  }
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::ClickFocus);
  // The id is kept for the destructor's disconnect, so the grid stops calling into a model that is
  // gone.
  cellConnection_ = grid_.cellChanged.connect([this](int r, int c) { model_->cellChanged(r, c); });
  syncLayout();
}

FlexGridWidget::~FlexGridWidget() { grid_.cellChanged.disconnect(cellConnection_); }

void FlexGridWidget::reload() {
  model_->reload();
  syncLayout();
}

void FlexGridWidget::syncLayout() {
  // A width of zero twips still gives a column one pixel, the smallest section size set above.
  for (int c = 0; c < grid_.cols(); ++c) setColumnWidth(c, std::max(1, twipsToPixels(grid_.colWidth(c))));
  for (int r = 0; r < grid_.rows(); ++r) setRowHeight(r, std::max(1, twipsToPixels(grid_.rowHeight(r))));
  setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; }").arg(toQColor(grid_.gridColor()).name()));
}

void FlexGridWidget::click(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const QModelIndex at = indexAt(e->position().toPoint());
  if (!at.isValid()) return;
  // An error from the click handler is shown by the barrier and never leaves the mouse event.
  barrier_.run([&] { grid_.userClick(at.row(), at.column()); });
}

void FlexGridWidget::mousePressEvent(QMouseEvent* e) {
  setFocus(Qt::MouseFocusReason);
  click(e);
}

void FlexGridWidget::mouseDoubleClickEvent(QMouseEvent* e) { click(e); }

}  // namespace vm::gui
