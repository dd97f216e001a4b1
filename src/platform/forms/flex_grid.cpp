/*
 * Keeps the grid's cells in one row-major vector of rows x cols entries, alongside one width per
 * column and one height per row, all resized together. Reads and writes of any cell go through
 * cell(), which returns null outside the grid, so every accessor quietly yields "", nullopt or 0
 * there and setters do nothing. Cell setters raise cellChanged with the cell's place only when the
 * value really changes. Whole-grid changes (resize, clear) notify Prop::Data instead of raising
 * cellChanged per cell.
 */
#include "platform/forms/flex_grid.h"

#include <algorithm>

namespace vm::forms {

namespace {
// New columns and rows, both at construction and when the grid grows, take these sizes in twips.
constexpr float kDefaultColWidth = 960;
constexpr float kDefaultRowHeight = 240;
}  // namespace

// The initialisers rely on rows_ and cols_ being declared (and set to 2) before cells_ and the
// size vectors, so a new grid starts with 4 empty cells and 2 default widths and heights.
FlexGrid::FlexGrid(Form* form, QString name, int16_t index)
    : Control(form, ControlKind::FlexGrid, std::move(name), index),
      cells_(static_cast<size_t>(rows_) * static_cast<size_t>(cols_)),
      colWidths_(static_cast<size_t>(cols_), kDefaultColWidth),
      rowHeights_(static_cast<size_t>(rows_), kDefaultRowHeight) {}

void FlexGrid::resize(int rows, int cols) {
  // Negative counts become zero, so a grid can be empty but never negative-sized.
  rows = std::max(rows, 0);
  cols = std::max(cols, 0);
  std::vector<Cell> cells(static_cast<size_t>(rows) * static_cast<size_t>(cols));
  // Only the overlap is copied: going from 2x2 to 3x1 keeps (0,0) and (1,0), stored at new indexes
  // 0 and 1 because the new column count is used. cell() still checks against the old rows_ and
  // cols_, so these must be updated only after the copy.
  for (int r = 0; r < std::min(rows, rows_); ++r)
    for (int c = 0; c < std::min(cols, cols_); ++c)
      if (const Cell* old = cell(r, c)) cells[static_cast<size_t>(r) * cols + c] = *old;
  cells_ = std::move(cells);
  rows_ = rows;
  cols_ = cols;
  // Existing widths and heights are kept; only appended entries get the defaults.
  colWidths_.resize(static_cast<size_t>(cols), kDefaultColWidth);
  rowHeights_.resize(static_cast<size_t>(rows), kDefaultRowHeight);
  // The current cell is pulled back inside the new size; max(..., 0) keeps the upper bound valid
  // for an empty grid, where Row and Col stay 0.
  row_ = std::clamp(row_, 0, std::max(rows - 1, 0));
  col_ = std::clamp(col_, 0, std::max(cols - 1, 0));
  notify(Prop::Data);
}

FlexGrid::Cell* FlexGrid::cell(int r, int c) {
  // Row-major: in a 3-column grid, cell (1, 2) is entry 1 x 3 + 2 = 5.
  return inside(r, c) ? &cells_[static_cast<size_t>(r) * cols_ + c] : nullptr;
}

const FlexGrid::Cell* FlexGrid::cell(int r, int c) const {
  return inside(r, c) ? &cells_[static_cast<size_t>(r) * cols_ + c] : nullptr;
}

void FlexGrid::setRow(int r) {
  if (r < 0 || r >= rows_) return;
  assign(row_, r, Prop::Row);
}

void FlexGrid::setCol(int c) {
  if (c < 0 || c >= cols_) return;
  assign(col_, c, Prop::Col);
}

// Falls back to the grid colour both when the current cell's colour was never set and when the
// grid is empty and has no current cell.
OleColor FlexGrid::cellBackColor() const { return cellBackColorAt(row_, col_).value_or(backColor()); }
OleColor FlexGrid::cellForeColor() const { return cellForeColorAt(row_, col_).value_or(foreColor()); }

void FlexGrid::setCellBackColor(OleColor c) {
  // An unset colour compares unequal to any value, so the first set always raises cellChanged.
  if (Cell* x = cell(row_, col_); x && x->back != c) {
    x->back = c;
    cellChanged.raise(row_, col_);
  }
}

void FlexGrid::setCellForeColor(OleColor c) {
  if (Cell* x = cell(row_, col_); x && x->fore != c) {
    x->fore = c;
    cellChanged.raise(row_, col_);
  }
}

QString FlexGrid::textMatrix(int r, int c) const {
  const Cell* x = cell(r, c);
  return x ? x->text : QString();
}

void FlexGrid::setTextMatrix(int r, int c, const QString& t) {
  if (Cell* x = cell(r, c); x && x->text != t) {
    x->text = t;
    cellChanged.raise(r, c);
  }
}

QString FlexGrid::textArray(int index) const {
  // With 3 columns, index 7 is row 2, column 1; an index past the last row gives "" through
  // textMatrix. cols_ > 0 guards the division.
  return cols_ > 0 && index >= 0 ? textMatrix(index / cols_, index % cols_) : QString();
}

void FlexGrid::setTextArray(int index, const QString& t) {
  if (cols_ > 0 && index >= 0) setTextMatrix(index / cols_, index % cols_, t);
}

std::optional<OleColor> FlexGrid::cellBackColorAt(int r, int c) const {
  const Cell* x = cell(r, c);
  // nullopt means either an unset colour or a place outside the grid.
  return x ? x->back : std::nullopt;
}

std::optional<OleColor> FlexGrid::cellForeColorAt(int r, int c) const {
  const Cell* x = cell(r, c);
  return x ? x->fore : std::nullopt;
}

float FlexGrid::colWidth(int c) const {
  return c >= 0 && c < cols_ ? colWidths_[static_cast<size_t>(c)] : 0.0f;
}

void FlexGrid::setColWidth(int c, float twips) {
  if (c < 0 || c >= cols_) return;
  assign(colWidths_[static_cast<size_t>(c)], twips, Prop::Other);
}

float FlexGrid::rowHeight(int r) const {
  return r >= 0 && r < rows_ ? rowHeights_[static_cast<size_t>(r)] : 0.0f;
}

void FlexGrid::setRowHeight(int r, float twips) {
  if (r < 0 || r >= rows_) return;
  assign(rowHeights_[static_cast<size_t>(r)], twips, Prop::Other);
}

void FlexGrid::setCellSize(float widthTwips, float heightTwips) {
  // Sets every entry and notifies once, without comparing with the old sizes.
  std::fill(colWidths_.begin(), colWidths_.end(), widthTwips);
  std::fill(rowHeights_.begin(), rowHeights_.end(), heightTwips);
  notify(Prop::Other);
}

void FlexGrid::clear() {
  // Size and current cell are untouched; one Data notification replaces a cellChanged per cell.
  for (Cell& x : cells_) x = Cell{};
  notify(Prop::Data);
}

bool FlexGrid::userClick(int r, int c) {
  // Since (r, c) is checked to be inside, the setRow and setCol calls below cannot be ignored, so
  // Click always sees the clicked cell as current.
  if (!enabled() || !visible() || !inside(r, c)) return false;
  setRow(r);
  setCol(c);
  Click.raise();
  return true;
}

}  // namespace vm::forms
