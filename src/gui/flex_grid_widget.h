#pragma once
// The flex grid's widget: a table without headers or selection whose cells show the model's
// texts in the model's cell colours. A press of the left mouse button on a cell is the user's
// click on it (a quick second press, which Qt takes for a double-click, counts as a click too,
// so cells can be clicked one after another at any pace).
#include <QAbstractTableModel>
#include <QTableView>

#include "gui/error_barrier.h"
#include "platform/forms/flex_grid.h"

namespace vm::gui {

class FlexGridModel : public QAbstractTableModel {
 public:
  FlexGridModel(forms::FlexGrid& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {}
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  void reload();
  void cellChanged(int row, int col);

 private:
  forms::FlexGrid& grid_;
};

class FlexGridWidget : public QTableView {
 public:
  FlexGridWidget(forms::FlexGrid& grid, ErrorBarrier& barrier, QWidget* parent);
  ~FlexGridWidget() override;
  // Copies the sizes of the columns and rows, the grid colour and the current cell.
  void syncLayout();
  void reload();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent*) override {}
  void mouseReleaseEvent(QMouseEvent*) override {}

 private:
  void click(QMouseEvent* e);
  forms::FlexGrid& grid_;
  ErrorBarrier& barrier_;
  FlexGridModel* model_;
  int cellConnection_ = 0;
};

}  // namespace vm::gui
