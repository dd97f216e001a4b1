#pragma once
// VB's Data control: a record source (a table name or a SELECT) over a database, its open
// recordset and a current record that bound controls and grids follow. Moves made through
// the data control notify them; a bound control's changed value is written into the current
// record before the record is left (as VB's data control does on a move).
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/forms/control.h"

namespace vm::forms {

class DataControl : public Control {
 public:
  DataControl(Form* form, QString name, int16_t index = -1);
  ~DataControl() override;

  db::Database* database() const { return database_; }
  void setDatabase(db::Database* db) { database_ = db; }
  // The file name and connect string as the program sets them (informational here: the
  // database is the one given to setDatabase).
  const QString& databaseName() const { return databaseName_; }
  void setDatabaseName(const QString& n) { databaseName_ = n; }
  const QString& connect() const { return connect_; }
  void setConnect(const QString& c) { connect_ = c; }
  const QString& recordSource() const { return recordSource_; }
  // The values of the source's ? markers travel with it as bound parameters; a new source
  // replaces them.
  void setRecordSource(const QString& s, db::Params params = {}) {
    recordSourceParams_ = std::move(params);
    assign(recordSource_, s, Prop::RecordSource);
  }
  const db::Params& recordSourceParams() const { return recordSourceParams_; }
  int16_t recordsetType() const { return recordsetType_; }  // 0 table, 1 dynaset, 2 snapshot
  void setRecordsetType(int16_t t) { recordsetType_ = t; }
  // A read-only data control opens a snapshot: nothing can be written through it.
  bool readOnly() const { return readOnly_; }
  void setReadOnly(bool v) { assign(readOnly_, v, Prop::ReadOnly); }
  // The field that identifies a row of a view opened for update (its rows have no rowid);
  // empty for tables, whose rows are found by rowid.
  const QString& keyColumn() const { return keyColumn_; }
  void setKeyColumn(const QString& k) { keyColumn_ = k; }
  // The records as stored, without the derived values the connection holds back for them
  // (db::Deferred::Behind): for a data control that shows none of those fields, so that reading
  // its records makes no commit.
  void setReadStored(bool v) { readStored_ = v; }
  const QString& caption() const { return caption_; }
  void setCaption(const QString& c) { assign(caption_, c, Prop::Caption); }

  // Re-runs the record source and moves to the first record. A table name, or a
  // "SELECT * FROM table [WHERE ...] [ORDER BY ...]", opens an updatable recordset; any other
  // query a read-only snapshot. Throws db::DbError when the source cannot be opened (the old
  // recordset is kept then).
  void refresh();
  // The open recordset, or null before the first refresh.
  db::Recordset* recordset() const { return recordset_.get(); }
  int recordCount() const { return recordset_ ? recordset_->recordCount() : 0; }
  // The current record's position (0-based), or -1 without a current record.
  int bookmark() const;
  bool hasCurrentRecord() const;

  // Moves that the bound controls and grids follow. Like the data control's arrows, moveNext
  // stays on the last record and movePrevious on the first (EOFAction and BOFAction 0); code
  // that walks past the end uses the recordset itself, then sync().
  void moveFirst();
  void moveLast();
  void moveNext();
  void movePrevious();
  void setBookmark(int bookmark);
  // Moves to the first record that passes the test; returns false (NoMatch, the record
  // unchanged) when none does.
  bool findFirst(const std::function<bool(const db::Recordset&)>& test);
  // Tells the followers after code moved the recordset directly.
  void sync();

  // Writes the changed values of the bound controls into the current record (VB's
  // UpdateRecord). Errors are reported through Error; returns false on failure.
  bool updateRecord();
  // The fields of the table the records come from, as the program names them in its own list
  // of that table (never a file's): field, writeField, holdField and showField take only these
  // names, and any other is a fault of the program (std::logic_error, which no handler catches
  // as a run-time error). A file whose table lacks one of them is a fault of the file: the
  // field reads as Null and refuses a write with a db::DbError. Without the list the names
  // known are the fields of the open records.
  void setFieldNames(QStringList names) { fieldNames_ = std::move(names); }
  // Writes one field of the current record straight through (grid cell edits, code).
  // Throws db::DbError when the recordset cannot be written or there is no current record.
  void writeField(const QString& field, const Value& v);
  void writeField(int index, const Value& v);
  template <db::NamedField F>
  void writeField(F field, const Value& v) { writeField(db::NameOf(field), v); }
  // The same for a derived value a crash may lose (a drawing's scale, a computed focal length):
  // the current record shows it now, the table gets it with the connection's next change of
  // the file (db::Recordset::holdValue). Throws db::DbError.
  void holdField(const QString& field, const Value& v);
  // The same for a derived value that must not be stored (it follows from changes that are not
  // stored): the current record shows it, and nothing is written (db::Recordset::showValue).
  void showField(const QString& field, const Value& v);
  // Every record shows again what showField replaced. Whether any record changed.
  bool dropShownValues();
  // Appends a record holding v in field (a grid's new line) and makes it current. Throws
  // db::DbError when the recordset cannot be written; nothing is added then.
  void addNewRecord(const QString& field, const Value& v);
  // Deletes the current record; the next record becomes current, or the last one when the
  // deleted record was the last. Throws db::DbError (no current record, not updatable).
  void deleteRecord();
  // Leaves the records without a current one (past the last record), as a search that found
  // nothing leaves them; the followers are told.
  void moveBeyondEnd();
  // The current record's field, Null without a current record or when the file's table lacks
  // it; a name outside the fields known throws std::logic_error (setFieldNames).
  Value field(const QString& name) const;
  Value field(int index) const;
  template <db::NamedField F>
  Value field(F field) const { return this->field(db::NameOf(field)); }
  // The same without the check of the name: for the grid's columns and the bound controls,
  // which show whatever field they were given.
  Value fieldIfPresent(const QString& name) const;

  // Bound controls register themselves through Control::bindTo.
  void addBound(Control* c);
  void removeBound(Control* c);

  // Raised after the current record changed: the previous bookmark (-1 when none) and
  // whether the records were re-read.
  Event<int, bool> moved;
  // VB's Reposition: a new record became current.
  Event<> Reposition;
  // A write failed: DataErr (the database's error code) and Response (0: no own message).
  Event<int16_t, int16_t&> Error;
  // Raised by the destructor, so followers forget the data control.
  Event<> destroyed;
  // The text and the kind of the last error reported through Error.
  const QString& lastError() const { return lastError_; }
  ErrorKind lastErrorKind() const { return lastErrorKind_; }

 private:
  // holdField and showField: the current record's field through the recordset's put.
  void putField(const QString& field, const Value& v, void (db::Recordset::*put)(int, const Value&));
  // Throws std::logic_error for a name outside the fields known.
  void requireKnownField(const QString& field) const;
  void afterMove(int lastBookmark, bool reread);
  bool leaveRecord();
  db::Database* database_ = nullptr;
  QString databaseName_;
  QString connect_;
  QString recordSource_;
  QString keyColumn_;
  QStringList fieldNames_;
  db::Params recordSourceParams_;
  QString caption_;
  int16_t recordsetType_ = 1;
  bool readOnly_ = false;
  bool readStored_ = false;
  std::unique_ptr<db::Recordset> recordset_;
  std::vector<Control*> bound_;
  QString lastError_;
  ErrorKind lastErrorKind_ = ErrorKind::Other;
  int shownBookmark_ = -1;  // the record the followers were last told of
};

}  // namespace vm::forms
