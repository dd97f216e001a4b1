#pragma once
// A recordset as the program uses it: the rows of a query held in memory, a current row,
// MoveFirst/MoveNext/EOF, FindFirst/NoMatch, bookmarks, and (when opened on a table)
// AddNew/Edit/Update/Delete written straight through to the database.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/named_field.h"
#include "platform/value.h"

namespace vm::db {

class Recordset {
 public:
  using Row = std::vector<Value>;

  // Read-only snapshot.
  Recordset(QStringList fields, std::vector<Row> rows);
  // Updatable: the table (or view) written to and the key that identifies each row.
  Recordset(Database* db, QString table, QString keyColumn, QStringList fields,
            std::vector<Row> rows, std::vector<Value> keys);

  int fieldCount() const { return fields_.size(); }
  const QStringList& fieldNames() const { return fields_; }
  int fieldIndex(const QString& name) const;  // -1 when absent; case-insensitive
  template <NamedField F>
  int fieldIndex(F field) const { return fieldIndex(NameOf(field)); }
  int recordCount() const { return static_cast<int>(rows_.size()); }

  bool eof() const { return pos_ >= recordCount() || recordCount() == 0; }
  bool bof() const { return pos_ < 0 || recordCount() == 0; }
  void moveFirst() { pos_ = 0; }
  void moveLast() { pos_ = recordCount() - 1; }
  void moveNext() { if (pos_ < recordCount()) ++pos_; }
  void movePrevious() { if (pos_ >= 0) --pos_; }
  int absolutePosition() const { return pos_; }
  void setAbsolutePosition(int p) { pos_ = p; }
  int bookmark() const { return pos_; }
  void setBookmark(int b) { pos_ = b; }

  // The current row's field; throws DbError when there is no current row or no such field.
  Value value(int index) const;
  Value value(const QString& field) const;
  template <NamedField F>
  Value value(F field) const { return value(NameOf(field)); }
  Value operator[](const QString& field) const { return value(field); }
  const Row& row() const;
  // A field of any row, without moving the current row: Null outside the rows or fields.
  Value valueAt(int row, int index) const;

  // Moves to the first row that satisfies the test; NoMatch tells when none did (the
  // current row is then unchanged).
  void findFirst(const std::function<bool(const Recordset&)>& test);
  bool noMatch() const { return noMatch_; }

  bool updatable() const { return db_ != nullptr; }
  void edit();
  void addNew();
  void setValue(const QString& field, const Value& v);
  void setValue(int index, const Value& v);
  template <NamedField F>
  void setValue(F field, const Value& v) { setValue(NameOf(field), v); }
  void update();  // writes the edited or new row; throws DbError and keeps the edit on failure
  // The current row's field holds v from now on, and the table gets it later, as a write held
  // back by the connection (Database::defer): for derived values a crash may lose. Reads of the
  // field through SQL, and a change of the file, write it first. Throws DbError.
  void holdValue(int index, const Value& v);
  // The current row's field shows v and nothing is written: a value derived from changes that
  // are not stored (an edit's focal length). The value the field held before is kept, so that
  // dropShownValues puts it back; a later holdValue or update of the field stores over it.
  void showValue(int index, const Value& v);
  // Every field showValue changed holds again what it held before. Whether any did.
  bool dropShownValues();
  bool byRowidKey() const { return keyColumn_ == QLatin1String("rowid"); }
  void cancelUpdate();
  void remove();  // deletes the current row

 private:
  void requireRow() const;
  void requireUpdatable() const;

  Database* db_ = nullptr;
  QString table_;
  QString keyColumn_;
  QStringList fields_;
  std::vector<Row> rows_;
  std::vector<Value> keys_;
  int pos_ = 0;
  bool noMatch_ = false;
  enum class EditMode { None, Edit, AddNew } mode_ = EditMode::None;
  Row buffer_;
  std::vector<bool> dirty_;
  // The fields showValue changed, by row key and field, with the value each held before.
  struct Shown {
    Value key;
    int index;
    Value before;
  };
  std::vector<Shown> shown_;
  // The entry of the current row's field in shown_, or shown_.end().
  std::vector<Shown>::iterator shownAt(int index);
};

}  // namespace vm::db
