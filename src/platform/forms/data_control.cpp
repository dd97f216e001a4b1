/*
 * Keeps one recordset opened from the record source over the database given by setDatabase, and a
 * current record that the bound controls and the handlers of moved follow. Each move takes the
 * bookmark it leaves, writes the bound controls' changed values through updateRecord, moves the
 * recordset and ends in afterMove, which reloads every bound control and raises moved and, when a
 * record is current, Reposition. writeField and putField write one field directly, reload the
 * bound controls of that field and notify Prop::Data.
 */
#include "platform/forms/data_control.h"

#include <QRegularExpression>
#include <algorithm>
#include <stdexcept>

namespace vm::forms {

namespace {

// A plain name: Rx, [Rx Detail Temp] or "Rx Detail Temp".
bool plainTableName(const QString& s, QString* table) {
  // The name must fill the whole string apart from surrounding blanks: "[Rx Detail Temp]" and "Rx"
  // match, while "Rx Detail" does not and falls through to the other cases of refresh.
  static const QRegularExpression re(
      QStringLiteral(R"(^\s*(\[[^\]]+\]|"[^"]+"|[A-Za-z_][A-Za-z0-9_]*)\s*$)"));
  auto m = re.match(s);
  if (!m.hasMatch()) return false;
  *table = m.captured(1);
  return true;
}

QString unquote(QString n) {
  // Strips one pair only when the same kind of delimiter opens and closes the name: "[Rx]" gives
  // "Rx", while "[Rx" comes back unchanged.
  if ((n.startsWith('[') && n.endsWith(']')) || (n.startsWith('"') && n.endsWith('"')))
    n = n.mid(1, n.size() - 2);
  return n;
}

}  // namespace

DataControl::DataControl(Form* form, QString name, int16_t index)
    : Control(form, ControlKind::DataControl, std::move(name), index) {
  setBackColor(vbButtonFace);
}

DataControl::~DataControl() {
  // The loop runs over a copy so it stays valid if a control's bindTo takes it out of bound_
  // through removeBound.
  const std::vector<Control*> bound = bound_;
  for (Control* c : bound) c->bindTo(nullptr, QString());
  destroyed.raise();
}

void DataControl::refresh() {
  if (!database_) throw db::DbError(0, QStringLiteral("The data control has no database"));
  const db::Deferred deferred = readStored_ ? db::Deferred::Behind : db::Deferred::Written;
  std::unique_ptr<db::Recordset> rs;
  QString table;
  // Captures the table, the optional WHERE text and the optional ORDER BY text: "SELECT * FROM Rx
  // WHERE id = ? ORDER BY name;" gives "Rx", "id = ?" and "name", ignoring case.
  static const QRegularExpression selectAll(
      QStringLiteral(R"(^\s*select\s+\*\s+from\s+(\[[^\]]+\]|"[^"]+"|[A-Za-z_][A-Za-z0-9_]*))"
                     R"((?:\s+where\s+(.*?))?(?:\s+order\s+by\s+(.*?))?\s*;?\s*$)"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  if (plainTableName(recordSource_, &table)) {
    const QString t = unquote(table);
    rs = readOnly_ ? database_->query(QStringLiteral("SELECT * FROM ") + db::quoteName(t))
                   : database_->openTable(t, {}, {}, {}, keyColumn_, deferred);
  } else if (auto m = selectAll.match(recordSource_); m.hasMatch() && !readOnly_) {
    rs = database_->openTable(unquote(m.captured(1)), m.captured(2).trimmed(), recordSourceParams_,
                              m.captured(3).trimmed(), keyColumn_, deferred);
  } else {
    rs = database_->query(recordSource_, recordSourceParams_);
  }
  // The bookmark is read before recordset_ is replaced, so moved reports the position in the old
  // records; a throw from the open above leaves recordset_ untouched.
  const int last = bookmark();
  recordset_ = std::move(rs);
  if (recordset_->recordCount() > 0) recordset_->moveFirst();
  afterMove(last, true);
}

int DataControl::bookmark() const { return hasCurrentRecord() ? recordset_->bookmark() : -1; }

bool DataControl::hasCurrentRecord() const {
  return recordset_ && !recordset_->eof() && !recordset_->bof();
}

// Every caller in this file ignores this result, so a move goes ahead after a failed write, which
// updateRecord has already reported through Error.
bool DataControl::leaveRecord() {
  return updateRecord();
}

void DataControl::moveFirst() {
  if (!recordset_) return;
  const int last = bookmark();
  leaveRecord();
  recordset_->moveFirst();
  afterMove(last, false);
}

void DataControl::moveLast() {
  if (!recordset_) return;
  const int last = bookmark();
  leaveRecord();
  recordset_->moveLast();
  afterMove(last, false);
}

void DataControl::moveNext() {
  if (!recordset_) return;
  const int last = bookmark();
  leaveRecord();
  recordset_->moveNext();
  if (recordset_->eof()) recordset_->moveLast();  // EOFAction: stay on the last record
  afterMove(last, false);
}

void DataControl::movePrevious() {
  if (!recordset_) return;
  const int last = bookmark();
  leaveRecord();
  recordset_->movePrevious();
  if (recordset_->bof()) recordset_->moveFirst();  // BOFAction: stay on the first record
  afterMove(last, false);
}

void DataControl::setBookmark(int b) {
  // Out-of-range bookmarks are ignored, so the position past the last record is reached only
  // through moveBeyondEnd; the current bookmark writes nothing and raises nothing.
  if (!recordset_ || b < 0 || b >= recordset_->recordCount()) return;
  const int last = bookmark();
  if (b == last) return;
  leaveRecord();
  recordset_->setBookmark(b);
  afterMove(last, false);
}

bool DataControl::findFirst(const std::function<bool(const db::Recordset&)>& test) {
  if (!recordset_) return false;
  const int last = bookmark();
  leaveRecord();
  recordset_->findFirst(test);
  if (recordset_->noMatch()) return false;
  if (bookmark() != last) afterMove(last, false);
  return true;
}

// Passes the bookmark the followers were last told of, not where code moved the recordset from, so
// moved reports what they showed before.
void DataControl::sync() { afterMove(shownBookmark_, false); }

// Each bound control gets its field, or Null when no record is current or the recordset lacks that
// field; moved is raised every time.
void DataControl::afterMove(int lastBookmark, bool reread) {
  const bool current = hasCurrentRecord();
  shownBookmark_ = bookmark();
  const std::vector<Control*> bound = bound_;
  for (Control* c : bound) {
    Value v = Value::null();
    if (current && recordset_->fieldIndex(c->dataField()) >= 0) v = recordset_->value(c->dataField());
    c->loadBoundValue(v);
  }
  moved.raise(lastBookmark, reread);
  if (current) Reposition.raise();
}

bool DataControl::updateRecord() {
  if (!hasCurrentRecord()) return true;
  std::vector<Control*> dirty;
  for (Control* c : bound_)
    if (c->dataChanged() && recordset_->fieldIndex(c->dataField()) >= 0) dirty.push_back(c);
  if (dirty.empty()) return true;
  try {
    // The refusal is thrown into the handler below so a read-only control reports it through Error
    // like any failed write; the controls stay marked changed, so the next leave tries again.
    if (readOnly_ || !recordset_->updatable())
      throw db::DbError(0, QStringLiteral("The record source cannot be updated"));
    recordset_->edit();
    for (Control* c : dirty) recordset_->setValue(c->dataField(), c->boundValue());
    recordset_->update();
    for (Control* c : dirty) c->setDataChanged(false);
    return true;
  } catch (const db::DbError& e) {
    if (recordset_->updatable()) recordset_->cancelUpdate();
    lastError_ = e.message();
    lastErrorKind_ = e.kind();
    int16_t response = 1;
    Error.raise(static_cast<int16_t>(e.number()), response);
    return false;
  }
}

void DataControl::requireKnownField(const QString& field) const {
  // Without a list, a name is refused only when records are open and lack it, so before the first
  // refresh every name passes; with a list, only a case-insensitive member passes and the records
  // are not consulted.
  const bool known = fieldNames_.isEmpty() ? !recordset_ || recordset_->fieldIndex(field) >= 0
                                           : fieldNames_.contains(field, Qt::CaseInsensitive);
  if (!known)
    throw std::logic_error("the records of " + name().toStdString() + " have no field " + field.toStdString());
}

void DataControl::writeField(const QString& field, const Value& v) {
  requireKnownField(field);
  if (!recordset_) throw db::DbError(0, QStringLiteral("No current record"));
  const int i = recordset_->fieldIndex(field);
  if (i < 0) throw db::DbError(0, QStringLiteral("Item not found in this collection: ") + field);
  writeField(i, v);
}

void DataControl::writeField(int index, const Value& v) {
  if (!hasCurrentRecord()) throw db::DbError(0, QStringLiteral("No current record"));
  // edit comes before the try, and a failing setValue or update cancels it before the error
  // propagates, so the record is not left in editing.
  recordset_->edit();
  try {
    recordset_->setValue(index, v);
    recordset_->update();
  } catch (...) {
    recordset_->cancelUpdate();
    throw;
  }
  // Bound controls of that field show the stored value.
  const QString name = recordset_->fieldNames().value(index);
  for (Control* c : bound_)
    if (c->dataField().compare(name, Qt::CaseInsensitive) == 0) c->loadBoundValue(recordset_->value(index));
  notify(Prop::Data);
}

void DataControl::holdField(const QString& field, const Value& v) { putField(field, v, &db::Recordset::holdValue); }

void DataControl::showField(const QString& field, const Value& v) { putField(field, v, &db::Recordset::showValue); }

// Unlike writeField, this refuses a read-only control with error 3027, even for showField, and
// puts the value with no edit, update or cancel around it.
void DataControl::putField(const QString& field, const Value& v, void (db::Recordset::*put)(int, const Value&)) {
  requireKnownField(field);
  if (!hasCurrentRecord()) throw db::DbError(0, QStringLiteral("No current record"));
  if (readOnly_) throw db::DbError(3027, QStringLiteral("Cannot update. Database or object is read-only."));
  const int index = recordset_->fieldIndex(field);
  if (index < 0) throw db::DbError(0, QStringLiteral("Item not found in this collection: ") + field);
  ((*recordset_).*put)(index, v);
  for (Control* c : bound_)
    if (c->dataField().compare(field, Qt::CaseInsensitive) == 0) c->loadBoundValue(recordset_->value(index));
  notify(Prop::Data);
}

bool DataControl::dropShownValues() {
  if (!recordset_ || !recordset_->dropShownValues()) return false;
  notify(Prop::Data);
  return true;
}

void DataControl::addNewRecord(const QString& field, const Value& v) {
  if (!recordset_) throw db::DbError(3021, QStringLiteral("No current record."));
  if (readOnly_) throw db::DbError(3027, QStringLiteral("Cannot update. Database or object is read-only."));
  const int last = bookmark();
  // Pending bound values of the record being left are written first; when that fails, the error
  // goes through Error and the new record is still added.
  leaveRecord();
  recordset_->addNew();
  try {
    recordset_->setValue(field, v);
    recordset_->update();
  } catch (...) {
    recordset_->cancelUpdate();
    throw;
  }
  recordset_->moveLast();
  afterMove(last, false);
  notify(Prop::Data);
}

void DataControl::deleteRecord() {
  if (!hasCurrentRecord()) throw db::DbError(3021, QStringLiteral("No current record."));
  if (readOnly_) throw db::DbError(3027, QStringLiteral("Cannot update. Database or object is read-only."));
  const int last = bookmark();
  recordset_->remove();
  // When removal leaves the recordset at its end with records remaining, the last becomes current:
  // deleting bookmark 2 of 3 makes bookmark 1 current.
  if (recordset_->eof() && recordset_->recordCount() > 0) recordset_->moveLast();
  afterMove(last, true);
}

void DataControl::moveBeyondEnd() {
  if (!recordset_) return;
  const int last = bookmark();
  leaveRecord();
  // Goes to the recordset directly because setBookmark above refuses a bookmark equal to
  // recordCount(): with 5 records this sets bookmark 5.
  recordset_->setBookmark(recordset_->recordCount());
  afterMove(last, false);
}

Value DataControl::field(const QString& name) const {
  requireKnownField(name);
  return fieldIfPresent(name);
}

Value DataControl::fieldIfPresent(const QString& name) const {
  if (!hasCurrentRecord() || recordset_->fieldIndex(name) < 0) return Value::null();
  return recordset_->value(name);
}

Value DataControl::field(int index) const {
  if (!hasCurrentRecord() || index < 0 || index >= recordset_->fieldCount()) return Value::null();
  return recordset_->value(index);
}

void DataControl::addBound(Control* c) {
  if (std::find(bound_.begin(), bound_.end(), c) == bound_.end()) bound_.push_back(c);
}

void DataControl::removeBound(Control* c) { std::erase(bound_, c); }

}  // namespace vm::forms
