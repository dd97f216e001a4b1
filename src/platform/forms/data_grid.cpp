/*
 * Columns take their value from the grid's pending edit, from Null on the new-record line, or from
 * the data control's current record, and write through DataControl. DataGrid follows its
 * DataControl through handlers of moved and destroyed, and moves it with setBookmark while
 * movingSelf_ keeps sourceMoved from raising a second RowColChange. Typing runs userEdit
 * (BeforeColEdit, then KeyPress for each new character) into editText_; commitEdit stores it
 * through BeforeColUpdate, BeforeUpdate, the write and AfterColUpdate, and setCurrentCell commits
 * before any move.
 */
#include "platform/forms/data_grid.h"

#include <algorithm>
#include <stdexcept>

#include "platform/forms/data_control.h"
#include "platform/format.h"

namespace vm::forms {

// ---- GridColumn ----

void GridColumn::setCaption(const QString& c) {
  // Each setter returns early on an equal value, so only a real change notifies Prop::Columns.
  if (c == caption_) return;
  caption_ = c;
  grid_->notify(Prop::Columns);
}

void GridColumn::setDataField(const QString& f) {
  if (f == dataField_) return;
  dataField_ = f;
  grid_->notify(Prop::Columns);
}

void GridColumn::setWidth(float w) {
  if (w == width_) return;
  width_ = w;
  grid_->notify(Prop::Columns);
}

void GridColumn::setNumberFormat(const QString& f) {
  if (f == numberFormat_) return;
  numberFormat_ = f;
  grid_->notify(Prop::Columns);
}

void GridColumn::setAlignment(int16_t a) {
  if (a == alignment_) return;
  alignment_ = a;
  grid_->notify(Prop::Columns);
}

void GridColumn::setVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  grid_->notify(Prop::Columns);
}

void GridColumn::setLocked(bool v) {
  if (v == locked_) return;
  locked_ = v;
  grid_->notify(Prop::Columns);
}

Value GridColumn::value() const {
  // A pending edit of this column wins over the new-record line, which has no record, and over the
  // data control's field.
  if (grid_->editing_ && grid_->col_ == index_) return Value(grid_->editText_);
  if (grid_->onNewRow_) return Value::null();
  const DataControl* dc = grid_->source_;
  return dc ? dc->fieldIfPresent(dataField()) : Value::null();
}

namespace {
QString shown(const Value& v, const QString& format) {
  if (format.isEmpty() || !v.isNumber()) return v.toString();
  return Format(v, format);
}
}  // namespace

QString GridColumn::text() const {
  if (grid_->editing_ && grid_->col_ == index_) return grid_->editText_;
  return shown(value(), numberFormat_);
}

void GridColumn::setValue(const Value& v) { write(v, Write::Stored); }
void GridColumn::holdValue(const Value& v) { write(v, Write::Held); }
void GridColumn::showValue(const Value& v) { write(v, Write::Shown); }

void GridColumn::write(const Value& v, Write how) {
  // The value is kept as text, which commitEdit then parses again before storing it.
  if (grid_->committing_ && grid_->col_ == index_) {
    grid_->editText_ = v.toString();  // BeforeColUpdate changes what is about to be stored
    return;
  }
  // A write to the column being edited drops its pending text, so a later commit finds no edit and
  // stores nothing over the write.
  if (grid_->editing_ && grid_->col_ == index_) grid_->editing_ = false;
  if (!grid_->source_) throw db::DbError(0, QStringLiteral("The grid has no data source"));
  if (grid_->onNewRow_) throw db::DbError(3021, QStringLiteral("No current record."));
  // Counted before the write, so even a write that throws ends the typing in userEdit.
  ++grid_->cellChanges_;
  switch (how) {
    case Write::Stored: grid_->source_->writeField(dataField(), v); break;
    case Write::Held: grid_->source_->holdField(dataField(), v); break;
    case Write::Shown: grid_->source_->showField(dataField(), v); break;
  }
  grid_->notify(Prop::Data);
}

// ---- DataGrid ----

DataGrid::DataGrid(Form* form, QString name, int16_t index)
    : Control(form, ControlKind::DataGrid, std::move(name), index) {}

DataGrid::~DataGrid() { setDataSource(nullptr); }

void DataGrid::setDataSource(DataControl* dc) {
  if (dc == source_) return;
  if (source_) {
    source_->moved.disconnect(movedConnection_);
    source_->destroyed.disconnect(destroyedConnection_);
  }
  source_ = dc;
  movedConnection_ = destroyedConnection_ = 0;
  if (source_) {
    movedConnection_ = source_->moved.connect([this](int last, bool reread) { sourceMoved(last, reread); });
    // When the source is destroyed only the pointer is cleared; the grid then acts as one without
    // a source.
    destroyedConnection_ = source_->destroyed.connect([this] { source_ = nullptr; });
  }
  notify(Prop::Data);
}

void DataGrid::setColumns(const std::vector<ColumnSpec>& specs) {
  // Replaces every column, numbering them from 0; fields are set directly so one Prop::Columns
  // covers them all, and col_ falls back to 0 when it would point past them.
  columns_.clear();
  for (const ColumnSpec& s : specs) {
    auto c = std::make_unique<GridColumn>(this, columnCount());
    c->caption_ = s.caption;
    c->dataField_ = s.field;
    columns_.push_back(std::move(c));
  }
  if (col_ >= columnCount()) col_ = 0;
  notify(Prop::Columns);
}

GridColumn& DataGrid::addColumn(const QString& caption, const QString& field) {
  auto c = std::make_unique<GridColumn>(this, columnCount());
  c->caption_ = caption;
  c->dataField_ = field;
  columns_.push_back(std::move(c));
  notify(Prop::Columns);
  return *columns_.back();
}

GridColumn& DataGrid::column(int k) const {
  if (k < 0 || k >= columnCount())
    throw std::out_of_range("grid column does not exist: " + name().toStdString() + " " + std::to_string(k));
  return *columns_[static_cast<size_t>(k)];
}

int DataGrid::row() const {
  if (onNewRow_) return rowCount();
  return source_ ? source_->bookmark() : -1;
}

int DataGrid::rowCount() const { return source_ ? source_->recordCount() : 0; }

void DataGrid::setRow(int r) { setCurrentCell(r, col_); }

void DataGrid::setCol(int c) { setCurrentCell(row(), c); }

void DataGrid::setCurrentCell(int r, int c) {
  // An out-of-range column keeps the current one, and a refused commit returns before anything
  // moves or is raised.
  if (c < 0 || c >= columnCount()) c = col_;
  // A value refused as its cell is left keeps the cursor in that cell: the refusal's message
  // was the answer to the move.
  if (!commitEdit()) return;
  const int lastRow = row();
  const int lastCol = col_;
  // Leaving the cell withdraws BeforeColEdit's approval, so the next edit asks again.
  if (c != col_ || r != lastRow) editApproved_ = false;
  if (c != col_) {
    col_ = c;
    notify(Prop::Col);
  }
  // Only an r equal to rowCount() enters the new-record line, and only with AllowAddNew; with no
  // records that is row 0. Another valid row moves the data control with movingSelf_ set, so
  // sourceMoved leaves the event to this method; an invalid row leaves the row as it is.
  if (allowAddNew_ && source_ && r == rowCount() && !onNewRow_) {
    onNewRow_ = true;
  } else if (source_ && r != lastRow && r >= 0 && r < rowCount()) {
    onNewRow_ = false;
    movingSelf_ = true;
    source_->setBookmark(r);
    movingSelf_ = false;
  }
  if (row() != lastRow) notify(Prop::Row);
  // From (2, 0), setCurrentCell(2, 3) notifies only Prop::Col and raises RowColChange(2, 0).
  if (row() != lastRow || col_ != lastCol) {
    ++cellChanges_;
    rowsReread_ = false;
    RowColChange.raise(lastRow, lastCol);
  }
}

void DataGrid::sourceMoved(int lastBookmark, bool reread) {
  // Any move of the data control ends a pending edit without storing it.
  editing_ = false;
  editApproved_ = false;
  if (reread) notify(Prop::Data);
  if (movingSelf_) return;
  if (onNewRow_) {
    // The data control was moved by code: the grid follows it off the new-record line.
    onNewRow_ = false;
    // A code move off the new-record line reports the row left as rowCount(), where the grid was.
    lastBookmark = rowCount();
  }
  // A re-read with the row unchanged notifies Prop::Row but raises no RowColChange; rowsReread_ is
  // true only while that event runs.
  if (row() == lastBookmark && !reread) return;
  notify(Prop::Row);
  if (row() != lastBookmark) {
    ++cellChanges_;
    rowsReread_ = reread;
    RowColChange.raise(lastBookmark, col_);
    rowsReread_ = false;
  }
}

QString DataGrid::text() const {
  if (columnCount() == 0) return {};
  return column(col_).text();
}

void DataGrid::setText(const QString& t) {
  if (columnCount() == 0) return;
  column(col_).setText(t);
}

Value DataGrid::cellValue(int r, int c) const {
  if (!source_ || !source_->recordset() || c < 0 || c >= columnCount()) return Value::null();
  // The current row goes through the column, so it shows a pending edit; other rows are read by
  // position without moving the data control.
  if (r == row()) return column(c).value();
  if (r == rowCount()) return Value::null();  // the new-record line
  const db::Recordset* rs = source_->recordset();
  if (r < 0 || r >= rs->recordCount()) return Value::null();
  // Another row, read without moving the data control.
  return rs->valueAt(r, rs->fieldIndex(column(c).dataField()));
}

QString DataGrid::cellText(int r, int c) const {
  if (r == row() && c >= 0 && c < columnCount()) return column(c).text();
  return c >= 0 && c < columnCount() ? shown(cellValue(r, c), column(c).numberFormat()) : QString();
}

int DataGrid::visibleRows() const {
  // One row height is kept for the header: a height of 2000 with rows of 225 gives (2000 - 225) /
  // 225 = 7.9, so 7 rows; a non-positive row height returns 0 before any division.
  if (rowHeight_ <= 0) return 0;
  const int n = static_cast<int>((height() - rowHeight_) / rowHeight_);
  return n > 0 ? n : 0;
}

bool DataGrid::userEdit(const QString& text, qsizetype changedFrom) {
  if (!enabled() || !allowUpdate_ || columnCount() == 0 || row() < 0) return false;
  if (column(col_).locked()) return false;
  if (!editing_ && !editApproved_) {
    // A cell not yet opened asks BeforeColEdit with the last character of the new text as
    // KeyAscii, 0 for empty text.
    const int16_t first = text.isEmpty() ? int16_t{0} : static_cast<int16_t>(text.back().unicode());
    if (!userBeginEdit(first)) return false;
  }
  const QString before = editing_ ? editText_ : column(col_).text();
  // Each character beyond the common start is offered to KeyPress, which may change it
  // or discard it (KeyAscii 0).
  qsizetype common = 0;
  while (common < before.size() && common < text.size() && before[common] == text[common]) ++common;
  // "S" typed over "Sphere" has a common start of 1; changedFrom 0 brings it to 0, so the S is
  // offered to KeyPress.
  if (changedFrom >= 0) common = std::min(common, changedFrom);
  QString accepted = text.left(common);
  for (qsizetype i = common; i < text.size(); ++i) {
    int16_t key = static_cast<int16_t>(text[i].unicode());
    const int changesBefore = cellChanges_;
    KeyPress.raise(key);
    // The handler wrote a cell or moved on: the typing ends there, nothing is pending.
    if (cellChanges_ != changesBefore) return true;
    if (key != 0) accepted += QChar(static_cast<char16_t>(key));
  }
  // An unchanged result raises neither Change nor a notification, and an unchanged cell does not
  // start an edit.
  if (editing_ && accepted == editText_) return true;
  if (!editing_ && accepted == before) return true;
  editing_ = true;
  editText_ = accepted;
  // Prop::Text, not Prop::Data: the cell's editor shows the typing; re-reading the grid would
  // close it after the first key.
  notify(Prop::Text);
  Change.raise();
  return true;
}

bool DataGrid::userBeginEdit(int16_t keyAscii) {
  if (editing_ || editApproved_) return true;
  if (!enabled() || !allowUpdate_ || columnCount() == 0 || row() < 0 || column(col_).locked()) return false;
  int16_t cancel = 0;
  BeforeColEdit.raise(col_, keyAscii, cancel);
  editApproved_ = cancel == 0;
  return editApproved_;
}

void DataGrid::userMove(int r, int c) {
  if (!enabled()) return;
  setCurrentCell(r, c);
}

bool DataGrid::commitEdit() {
  if (!editing_) return true;
  // A commit asked for while BeforeColUpdate decides on this one (its message box took the focus
  // from the cell's editor, which stores as it loses it) is that same commit: its answer stands.
  if (committing_) return false;
  if (!source_) {
    editing_ = false;
    return false;
  }
  const int col = col_;
  const QString field = column(col).dataField();
  int16_t cancel = 0;
  committing_ = true;
  try {
    BeforeColUpdate.raise(col, onNewRow_ ? Value::null() : source_->fieldIfPresent(field), cancel);
  } catch (...) {
    committing_ = false;
    throw;
  }
  committing_ = false;
  // The edit ends here, before BeforeUpdate, so a refusal or a failed write loses the typed text
  // and Prop::Data shows the stored value.
  editing_ = false;
  editApproved_ = false;
  if (cancel == 0) BeforeUpdate.raise(cancel);
  if (cancel != 0) {
    notify(Prop::Data);  // the stored value again
    return false;
  }
  // Text that reads as a number is stored as one, so numeric columns keep numbers.
  bool ok = false;
  // "12.5" is stored as the number 12.5, "12a" as text, and empty text as Null in both writes
  // below.
  const double d = Value(editText_).toDouble(&ok);
  const Value v = ok && !editText_.trimmed().isEmpty() ? Value(d) : Value(editText_);
  try {
    if (onNewRow_) {
      // The new-record line becomes the record it adds (the same row of the grid).
      movingSelf_ = true;
      try {
        source_->addNewRecord(field, editText_.isEmpty() ? Value::null() : v);
      } catch (...) {
        movingSelf_ = false;
        throw;
      }
      movingSelf_ = false;
      onNewRow_ = false;
      notify(Prop::Data);
    } else {
      source_->writeField(field, editText_.isEmpty() ? Value::null() : v);
    }
  } catch (const db::DbError& e) {
    lastError_ = e.message();
    lastErrorKind_ = e.kind();
    int16_t response = 1;
    Error.raise(static_cast<int16_t>(e.number()), response);
    notify(Prop::Data);
    return false;
  }
  ++cellChanges_;
  AfterColUpdate.raise(col);
  return true;
}

void DataGrid::cancelEdit() {
  editApproved_ = false;
  if (!editing_) return;
  editing_ = false;
  notify(Prop::Data);
}

}  // namespace vm::forms
