/*
 * Holds a query's rows in memory, with keys_ running in step with rows_ and pos_ naming the
 * current row. Reads go through value, which prefers the edit buffer while an edit is open. On an
 * updatable set, edit or addNew fills buffer_, setValue marks dirty fields, and update writes
 * those fields by key and then copies the buffer into rows_. holdValue changes a field at once and
 * hands the SQL write to the connection to run later. showValue only changes the row in memory and
 * records the old value in shown_, so dropShownValues can put it back and a later store can drop
 * the record.
 */
#include "platform/db/recordset.h"

#include <algorithm>

namespace vm::db {

Recordset::Recordset(QStringList fields, std::vector<Row> rows)
    : fields_(std::move(fields)), rows_(std::move(rows)) {}

Recordset::Recordset(Database* db, QString table, QString keyColumn, QStringList fields,
                     std::vector<Row> rows, std::vector<Value> keys)
    : db_(db), table_(std::move(table)), keyColumn_(std::move(keyColumn)),
      fields_(std::move(fields)), rows_(std::move(rows)), keys_(std::move(keys)) {}

// A linear scan: the first name that matches without regard to case wins, so a duplicate name
// after it can never be found by name.
int Recordset::fieldIndex(const QString& name) const {
  for (int i = 0; i < fields_.size(); ++i)
    if (fields_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

void Recordset::requireRow() const {
  // Both ends count, so a position of -1 after movePrevious or recordCount() after moveNext has no
  // current row.
  if (eof() || bof()) throw DbError(3021, QStringLiteral("No current record."));
}

void Recordset::requireUpdatable() const {
  if (!db_) throw DbError(3027, QStringLiteral("Cannot update. Database or object is read-only."));
}

const Recordset::Row& Recordset::row() const {
  requireRow();
  return rows_[static_cast<size_t>(pos_)];
}

Value Recordset::value(int index) const {
  // While an edit is open, a valid index reads the buffer even with no current row, which is how
  // an AddNew row is read. A bad index falls through and throws 3021 or 3265.
  if (mode_ != EditMode::None && index >= 0 && index < fieldCount())
    return buffer_[static_cast<size_t>(index)];
  const Row& r = row();
  if (index < 0 || index >= fieldCount())
    throw DbError(3265, QStringLiteral("Item not found in this collection."));
  return r[static_cast<size_t>(index)];
}

Value Recordset::valueAt(int row, int index) const {
  if (row < 0 || row >= recordCount() || index < 0 || index >= fieldCount()) return Value::null();
  // The open edit's buffer is shown for the row at pos_, the row the edit replaces.
  if (row == pos_ && mode_ != EditMode::None) return buffer_[static_cast<size_t>(index)];
  return rows_[static_cast<size_t>(row)][static_cast<size_t>(index)];
}

Value Recordset::value(const QString& field) const {
  int i = fieldIndex(field);
  if (i < 0) throw DbError(3265, QStringLiteral("Item not found in this collection."));
  return value(i);
}

void Recordset::findFirst(const std::function<bool(const Recordset&)>& test) {
  int keep = pos_;
  // The test reads *this at each position, so it can call value() on the candidate row; pos_ is
  // left on the first match.
  for (pos_ = 0; pos_ < recordCount(); ++pos_)
    if (test(*this)) { noMatch_ = false; return; }
  pos_ = keep;
  noMatch_ = true;
}

void Recordset::edit() {
  requireUpdatable();
  // row() throws 3021 when there is no current row, and the edit is then not opened.
  buffer_ = row();
  dirty_.assign(static_cast<size_t>(fieldCount()), false);
  mode_ = EditMode::Edit;
}

void Recordset::addNew() {
  requireUpdatable();
  // A new row starts all Null; only the fields set afterwards are written, and the rest take the
  // table's defaults.
  buffer_.assign(static_cast<size_t>(fieldCount()), Value::null());
  dirty_.assign(static_cast<size_t>(fieldCount()), false);
  mode_ = EditMode::AddNew;
}

void Recordset::setValue(const QString& field, const Value& v) {
  int i = fieldIndex(field);
  if (i < 0) throw DbError(3265, QStringLiteral("Item not found in this collection."));
  setValue(i, v);
}

void Recordset::setValue(int index, const Value& v) {
  if (mode_ == EditMode::None)
    throw DbError(3020, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
  if (index < 0 || index >= fieldCount())
    throw DbError(3265, QStringLiteral("Item not found in this collection."));
  buffer_[static_cast<size_t>(index)] = v;
  dirty_[static_cast<size_t>(index)] = true;
}

void Recordset::update() {
  if (mode_ == EditMode::None)
    throw DbError(3020, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
  // Only dirty fields are written, in field order, and params holds their values in that same
  // order.
  QStringList cols;
  Params params;
  for (int i = 0; i < fieldCount(); ++i)
    if (dirty_[static_cast<size_t>(i)]) {
      cols << fields_[i];
      params.push_back(buffer_[static_cast<size_t>(i)]);
    }
  const bool byRowid = keyColumn_ == QLatin1String("rowid");
  if (mode_ == EditMode::Edit) {
    if (!cols.isEmpty()) {
      // A row that holds these values already is left alone: it changes nothing, so the
      // connection counts no change and commits nothing for it (a redraw writes the list's
      // fields back every time).
      QStringList sets, differs;
      for (const QString& c : cols) {
        sets << quoteName(c) + " = ?";
        // IS NOT treats two Nulls as equal, and COLLATE BINARY makes a change of case alone count
        // as a difference.
        differs << quoteName(c) + " IS NOT ? COLLATE BINARY";
      }
      // Looked at first: an update that changes nothing would still take the file for writing,
      // and a transaction writing two files commits through a super-journal.
      const QString key = byRowid ? QStringLiteral("rowid") : quoteName(keyColumn_);
      const QString where = QStringLiteral("%1 = ? AND (%2)").arg(key, differs.join(QStringLiteral(" OR ")));
      // With dirty fields A and B and key column id, this probes with the parameters (key, a, b);
      // the update then runs with (a, b, key, a, b), the SET values first and the WHERE values
      // after.
      Params test{keys_[static_cast<size_t>(pos_)]};
      test.insert(test.end(), params.begin(), params.end());
      // An empty result means no row with this key differs, so no UPDATE is sent at all.
      if (!db_->scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(quoteName(table_), where), test).isEmpty()) {
        params.insert(params.end(), test.begin(), test.end());
        db_->execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(quoteName(table_), sets.join(", "), where),
                     params);
      }
    }
    for (int i = 0; i < fieldCount(); ++i)
      if (dirty_[static_cast<size_t>(i)])
        if (auto it = shownAt(i); it != shown_.end()) shown_.erase(it);  // stored now
    // The in-memory row takes the buffer whether or not SQL ran, so it matches what the table
    // holds.
    rows_[static_cast<size_t>(pos_)] = buffer_;
    if (!byRowid) {
      int k = fieldIndex(keyColumn_);
      // An edited key column renames the row in keys_, so later writes and deletes find it under
      // its new key.
      if (k >= 0) keys_[static_cast<size_t>(pos_)] = buffer_[static_cast<size_t>(k)];
    }
  } else {
    QStringList quoted, marks;
    for (const QString& c : cols) { quoted << quoteName(c); marks << "?"; }
    QString sql = cols.isEmpty()
                      ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteName(table_))
                      : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(quoteName(table_), quoted.join(", "), marks.join(", "));
    db_->execute(sql, params);
    Value key;
    if (byRowid) {
      // The new rowid is kept as a double because Values hold numbers that way.
      key = Value(static_cast<double>(db_->lastInsertRowId()));
    } else {
      int k = fieldIndex(keyColumn_);
      // When the key column is not among the fields, the key stays an empty Value.
      key = k >= 0 ? buffer_[static_cast<size_t>(k)] : Value();
    }
    rows_.push_back(buffer_);
    keys_.push_back(key);
    // Like the engine's AddNew, the current row stays where it was.
  }
  // Reached only when nothing threw, so a failed update leaves the edit open with its buffer and
  // dirty flags.
  mode_ = EditMode::None;
}

// The buffer and dirty flags are left as they are; the next edit or addNew overwrites them.
void Recordset::cancelUpdate() { mode_ = EditMode::None; }

namespace {

// One field of one row, written when the connection needs it.
class HeldField : public DeferredWrite {
 public:
  HeldField(QString sql, Params params) : sql_(std::move(sql)), params_(std::move(params)) {}
  // Runs the stored statement with its stored parameters, as one SQL statement on the given
  // connection.
  void write(Database& db) override { db.execute(sql_, params_); }

 private:
  QString sql_;
  Params params_;
};

}  // namespace

void Recordset::holdValue(int index, const Value& v) {
  requireUpdatable();
  requireRow();
  if (index < 0 || index >= fieldCount()) throw DbError(3265, QStringLiteral("Item not found in this collection."));
  Row& r = rows_[static_cast<size_t>(pos_)];
  // A field showing a value that is not stored compares with what it held before.
  Value current = r[static_cast<size_t>(index)];
  if (auto it = shownAt(index); it != shown_.end()) {
    current = it->before;
    shown_.erase(it);
    // The stored value is put back first, so the comparison and the later write start from the
    // stored state.
    r[static_cast<size_t>(index)] = current;
  }
  // Both the kind and the value must match, so a Null and an Empty, or a number and its text,
  // still count as a change.
  if (current.kind() == v.kind() && current == v) return;
  const Value key = keys_[static_cast<size_t>(pos_)];
  const QString& field = fields_[index];
  const QString schema = db_->schemaOf(table_);
  const QString keyText = byRowidKey() ? QStringLiteral("rowid") : quoteName(keyColumn_);
  // By its key: a row deleted meanwhile is written after the statement that deletes it, in
  // its transaction, so the key names no other row by then.
  const QString column = schema + QLatin1Char('.') + table_ + QLatin1Char('.');
  // The first argument joins schema, table, key and field into one text, naming this row's field.
  // The second lists names qualified by schema and table for the key column and the field.
  db_->defer(QStringLiteral("%1.%2 %3 %4").arg(schema, table_, key.toString(), field),
             {schema, {}, {column + (byRowidKey() ? QStringLiteral("rowid") : keyColumn_)}, {column + field}},
             std::make_shared<HeldField>(
                 QStringLiteral("UPDATE %1.%2 SET %3 = ? WHERE %4 = ?")
                     .arg(quoteName(schema), quoteName(table_), quoteName(field), keyText),
                 Params{v, key}));
  // Set at once, so reads through this recordset see v before the deferred write has run.
  r[static_cast<size_t>(index)] = v;
}

std::vector<Recordset::Shown>::iterator Recordset::shownAt(int index) {
  const Value& key = keys_[static_cast<size_t>(pos_)];
  return std::find_if(shown_.begin(), shown_.end(), [&](const Shown& s) {
    // Keys match only when their kind matches too, the same rule holdValue uses for values.
    return s.index == index && s.key.kind() == key.kind() && s.key == key;
  });
}

void Recordset::showValue(int index, const Value& v) {
  requireUpdatable();
  requireRow();
  if (index < 0 || index >= fieldCount()) throw DbError(3265, QStringLiteral("Item not found in this collection."));
  Row& r = rows_[static_cast<size_t>(pos_)];
  // Only the first showing records the stored value, so showing 5 and then 7 over a stored 3 still
  // restores 3.
  if (shownAt(index) == shown_.end()) {
    if (r[static_cast<size_t>(index)].kind() == v.kind() && r[static_cast<size_t>(index)] == v) return;
    shown_.push_back({keys_[static_cast<size_t>(pos_)], index, r[static_cast<size_t>(index)]});
  }
  r[static_cast<size_t>(index)] = v;
}

bool Recordset::dropShownValues() {
  if (shown_.empty()) return false;
  for (const Shown& s : shown_) {
    // Every row carrying the recorded key is restored, not only the current row.
    for (size_t row = 0; row < rows_.size(); ++row)
      if (keys_[row].kind() == s.key.kind() && keys_[row] == s.key) rows_[row][static_cast<size_t>(s.index)] = s.before;
  }
  shown_.clear();
  return true;
}

void Recordset::remove() {
  requireUpdatable();
  requireRow();
  db_->execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                   .arg(quoteName(table_), keyColumn_ == QLatin1String("rowid")
                                               ? QStringLiteral("rowid")
                                               : quoteName(keyColumn_)),
               {keys_[static_cast<size_t>(pos_)]});
  const Value key = keys_[static_cast<size_t>(pos_)];
  // Shown entries of the deleted row are dropped, so dropShownValues cannot write into a row that
  // has since taken its key.
  std::erase_if(shown_, [&](const Shown& s) { return s.key.kind() == key.kind() && s.key == key; });
  // pos_ is not moved, so it now names the row that followed, or is past the end when the last row
  // was deleted.
  rows_.erase(rows_.begin() + pos_);
  keys_.erase(keys_.begin() + pos_);
}

}  // namespace vm::db
