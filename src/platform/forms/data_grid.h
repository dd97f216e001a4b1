#pragma once
// A data grid bound to a data control: one grid row per record of the data control's
// recordset, a current cell (Row, Col) and columns with their caption, field, width, number
// format, alignment and visibility. The current row is the data control's current record,
// so a move through the data control moves the grid and a move of the grid moves the data
// control. RowColChange(LastRow, LastCol) is raised after every change of the current cell,
// from the user or from code; a handler that moves the cell again raises it again, nested,
// as VB does.
#include <QString>
#include <memory>
#include <vector>

#include "platform/error_kind.h"
#include "platform/forms/control.h"

namespace vm::forms {

class DataControl;
class DataGrid;

// Column alignments of the grid (dbgLeft, dbgRight, dbgCenter, dbgGeneral).
inline constexpr int16_t dbgLeft = 0;
inline constexpr int16_t dbgRight = 1;
inline constexpr int16_t dbgCenter = 2;
inline constexpr int16_t dbgGeneral = 3;

class GridColumn {
 public:
  GridColumn(DataGrid* grid, int index) : grid_(grid), index_(index) {}
  int columnIndex() const { return index_; }
  const QString& caption() const { return caption_; }
  void setCaption(const QString& c);
  // The record field shown; the caption when not set.
  QString dataField() const { return dataField_.isEmpty() ? caption_ : dataField_; }
  void setDataField(const QString& f);
  float width() const { return width_; }  // twips
  void setWidth(float w);
  const QString& numberFormat() const { return numberFormat_; }
  void setNumberFormat(const QString& f);
  int16_t alignment() const { return alignment_; }
  void setAlignment(int16_t a);
  bool visible() const { return visible_; }
  void setVisible(bool v);
  bool locked() const { return locked_; }
  void setLocked(bool v);

  // The value of this column in the current row (Null without a current row); while the
  // user edits this cell, the text typed so far.
  Value value() const;
  // The cell as the grid shows it: a number in the column's NumberFormat (VB's Format), else
  // the value as text; while the user edits this cell, the text typed so far.
  QString text() const;
  // Writes the cell of the current row through the data control (code, or a picker).
  void setValue(const Value& v);
  void setText(const QString& t) { setValue(Value(t)); }
  // Writes a derived value the same way, held back by the connection until its next change of
  // the file (DataControl::holdField): a redraw's write-back makes no commit of its own.
  void holdValue(const Value& v);
  // Shows a derived value that must not be stored (DataControl::showField).
  void showValue(const Value& v);

 private:
  friend class DataGrid;
  enum class Write { Stored, Held, Shown };
  void write(const Value& v, Write how);
  DataGrid* grid_;
  int index_;
  QString caption_;
  QString dataField_;
  float width_ = 1000;
  QString numberFormat_;
  int16_t alignment_ = dbgGeneral;
  bool visible_ = true;
  bool locked_ = false;
};

class DataGrid : public Control {
 public:
  DataGrid(Form* form, QString name, int16_t index = -1);
  ~DataGrid() override;

  DataControl* dataSource() const { return source_; }
  void setDataSource(DataControl* dc);

  // Columns: created by setColumns (captions; fields where they differ) or addColumn.
  struct ColumnSpec {
    QString caption;
    QString field;  // empty: the caption
  };
  void setColumns(const std::vector<ColumnSpec>& specs);
  GridColumn& addColumn(const QString& caption, const QString& field = {});
  int columnCount() const { return static_cast<int>(columns_.size()); }
  // Column k (0-based); throws std::out_of_range for a column the grid does not have.
  GridColumn& column(int k) const;
  GridColumn& columns(int k) const { return column(k); }

  // The current row: the position of the data control's current record (0-based), -1
  // without one, rowCount() on the new-record line. Setting it moves the data control and
  // raises RowColChange.
  int row() const;
  void setRow(int r);
  int bookmark() const { return row(); }
  void setBookmark(int b) { setRow(b); }
  int rowCount() const;
  int col() const { return col_; }
  // Moves the current cell to column c of the same row; RowColChange when it differs.
  void setCol(int c);
  // Both at once; one RowColChange. A pending edit of the current cell is stored first; when it
  // is refused (commitEdit), the cursor stays in that cell and nothing is raised.
  void setCurrentCell(int row, int col);

  // The current cell's text and value; the text typed so far while the user edits it.
  QString text() const;
  void setText(const QString& t);
  // A cell of any row, for display (no move): the stored value, and the text shown.
  Value cellValue(int row, int col) const;
  QString cellText(int row, int col) const;

  // Presentation.
  float rowHeight() const { return rowHeight_; }
  void setRowHeight(float h) { assign(rowHeight_, h, Prop::Other); }
  // Rows that fit: (Height - header line) / RowHeight, at least 0.
  int visibleRows() const;
  int firstRow() const { return firstRow_; }
  void setFirstRow(int r) { assign(firstRow_, r, Prop::Other); }
  bool allowUpdate() const { return allowUpdate_; }
  void setAllowUpdate(bool v) { assign(allowUpdate_, v, Prop::Other); }
  // The empty line under the last record, where typing adds a record (VB's AllowAddNew).
  bool allowAddNew() const { return allowAddNew_; }
  void setAllowAddNew(bool v) { assign(allowAddNew_, v, Prop::Data); }
  // True while the current cell lies on the new-record line (no record is current then).
  bool onNewRow() const { return onNewRow_; }
  // The text selected in the current cell (the gui binder keeps it).
  const QString& selText() const { return selText_; }
  void setSelText(const QString& t) { selText_ = t; }
  // The grid's re-read of its source (VB's ReBind/Refresh): refreshes the display only.
  void refresh() { notify(Prop::Data); }

  // The user's actions, called by the gui binder.
  // Typing into the current cell: KeyPress for each new character may change or discard
  // it; the typed text becomes the cell's pending edit and Change is raised. Refused (false)
  // when the grid is disabled, the column locked or updates are not allowed. `changedFrom`,
  // where the view knows it, is the position the user's change begins at (the start of the
  // text a key replaced): the characters from there on are new even where they repeat what the
  // cell held ("S" typed over "Sphere").
  bool userEdit(const QString& text, qsizetype changedFrom = -1);
  // The user opens the current cell for editing (an editor, before the first key):
  // BeforeColEdit may refuse. Typing into a cell not yet opened asks the same.
  bool userBeginEdit(int16_t keyAscii = 0);
  // The user moved to another cell: the pending edit is stored first.
  void userMove(int row, int col);
  // Stores a pending edit of the current cell in the record: BeforeColUpdate first, whose
  // handler may refuse the value (Cancel) or set the column's value to what is to be stored;
  // then BeforeUpdate, which may refuse storing the changed row; then the write (on the
  // new-record line a new record), then AfterColUpdate. Errors of the data source are reported through Error
  // (DataError, Response). Returns false when the value was refused or could not be stored;
  // the cell then shows the stored value again.
  bool commitEdit();
  bool editing() const { return editing_; }
  void cancelEdit();
  // The text and the kind of the data source's last error reported through Error (the grid's
  // error text).
  const QString& lastError() const { return lastError_; }
  ErrorKind lastErrorKind() const { return lastErrorKind_; }
  // Counts the moves of the current cell and the writes of cells: a handler of KeyPress that
  // writes a cell or moves on (a letter that enters a whole word, a key refused with a move to
  // the next column) ends the typing, and the gui closes an editor whose cell was left so.
  int cellChanges() const { return cellChanges_; }
  // True while RowColChange is raised because the data control re-read its records: the row
  // left belongs to the records before the re-read.
  bool rowsReread() const { return rowsReread_; }

  Event<int, int> RowColChange;   // LastRow (bookmark), LastCol
  Event<int> HeadClick;           // ColIndex
  Event<int16_t, int16_t&> Error; // DataError, Response
  Event<int, const Value&, int16_t&> BeforeColUpdate;  // ColIndex, OldValue, Cancel
  Event<int> AfterColUpdate;                           // ColIndex
  Event<int, int16_t, int16_t&> BeforeColEdit;         // ColIndex, KeyAscii, Cancel
  Event<int16_t&> BeforeUpdate;                        // Cancel

 private:
  friend class GridColumn;
  void sourceMoved(int lastBookmark, bool reread);
  DataControl* source_ = nullptr;
  int movedConnection_ = 0;
  int destroyedConnection_ = 0;
  std::vector<std::unique_ptr<GridColumn>> columns_;
  int col_ = 0;
  float rowHeight_ = 225;
  int firstRow_ = 0;
  bool allowUpdate_ = true;
  bool allowAddNew_ = false;
  bool onNewRow_ = false;
  bool editApproved_ = false;  // BeforeColEdit let the current cell be edited
  QString selText_;
  bool editing_ = false;
  bool committing_ = false;  // BeforeColUpdate runs: the column's value is the one to store
  QString editText_;
  bool movingSelf_ = false;
  QString lastError_;
  ErrorKind lastErrorKind_ = ErrorKind::Other;
  int cellChanges_ = 0;
  bool rowsReread_ = false;
};

}  // namespace vm::forms
