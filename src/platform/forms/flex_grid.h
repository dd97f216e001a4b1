#pragma once
// A flex grid: a grid of text cells that is not bound to data, each cell with its own back and
// text colour, a current cell (Row, Col) and a width per column and a height per row. The
// program sets cells through the current cell (Row, Col, then Text or CellBackColor) or by their
// place (TextMatrix, or TextArray with the linear index row x Cols + col). A click of the user
// makes the clicked cell current and raises Click. The grid has no fixed rows or columns.
#include <QString>
#include <optional>
#include <vector>

#include "platform/forms/control.h"

namespace vm::forms {

class FlexGrid : public Control {
 public:
  FlexGrid(Form* form, QString name, int16_t index = -1);

  // The size. Changing it keeps the cells that remain; new ones are empty.
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  void setRows(int n) { resize(n, cols_); }
  void setCols(int n) { resize(rows_, n); }

  // The current cell; a row or column outside the grid is ignored.
  int row() const { return row_; }
  int col() const { return col_; }
  void setRow(int r);
  void setCol(int c);

  // The current cell's text and colours. A cell whose colour was never set shows the grid's
  // BackColor and ForeColor (cellBackColorAt gives nullopt for it).
  QString text() const { return textMatrix(row_, col_); }
  void setText(const QString& t) { setTextMatrix(row_, col_, t); }
  OleColor cellBackColor() const;
  void setCellBackColor(OleColor c);
  OleColor cellForeColor() const;
  void setCellForeColor(OleColor c);

  // Any cell; "" (and no change) outside the grid.
  QString textMatrix(int r, int c) const;
  void setTextMatrix(int r, int c, const QString& t);
  // The cell of linear index r x cols + c.
  QString textArray(int index) const;
  void setTextArray(int index, const QString& t);
  std::optional<OleColor> cellBackColorAt(int r, int c) const;
  std::optional<OleColor> cellForeColorAt(int r, int c) const;

  // Widths of the columns and heights of the rows, twips.
  float colWidth(int c) const;
  void setColWidth(int c, float twips);
  float rowHeight(int r) const;
  void setRowHeight(int r, float twips);
  // Every column width and every row height at once.
  void setCellSize(float widthTwips, float heightTwips);

  OleColor gridColor() const { return gridColor_; }
  void setGridColor(OleColor c) { assign(gridColor_, c, Prop::Other); }

  // Clear: every cell's text and colours back to empty; the size and the current cell stay.
  void clear();

  // The user clicked cell (r, c): it becomes current and Click is raised. Refused (false) while
  // the grid is disabled or the cell lies outside it.
  bool userClick(int r, int c);

  // Raised with the place of a cell whose text or colour changed (for the gui binder).
  Event<int, int> cellChanged;

 private:
  struct Cell {
    QString text;
    std::optional<OleColor> back, fore;
  };
  bool inside(int r, int c) const { return r >= 0 && r < rows_ && c >= 0 && c < cols_; }
  Cell* cell(int r, int c);
  const Cell* cell(int r, int c) const;
  void resize(int rows, int cols);

  int rows_ = 2, cols_ = 2;
  int row_ = 0, col_ = 0;
  std::vector<Cell> cells_;
  std::vector<float> colWidths_, rowHeights_;
  OleColor gridColor_ = 0xC0C0C0;
};

}  // namespace vm::forms
