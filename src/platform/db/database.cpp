#include "platform/db/database.h"

#include <sqlite3.h>

#include <QFile>
#include <atomic>

#include "platform/db/error_kind.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"

namespace vm::db {

QString quoteName(const QString& name) {
  QString n = name;
  if (n.startsWith('[') && n.endsWith(']')) n = n.mid(1, n.size() - 2);
  n.replace('"', "\"\"");
  return '"' + n + '"';
}

namespace {

// The error of a file that cannot be opened for use, in the program's words.
DbError OpenError(const QString& path, const DbError& e) {
  switch (KindOf(e.number())) {
    case ErrorKind::Damaged:
      return DbError(e.number(), QStringLiteral("'%1' is not a Velmora database: %2").arg(path, e.message()));
    case ErrorKind::InUse:
      return DbError(e.number(), QStringLiteral("'%1' is in use by another program: %2").arg(path, e.message()));
    default: return DbError(e.number(), QStringLiteral("Could not open '%1': %2").arg(path, e.message()));
  }
}

}  // namespace

std::unique_ptr<Database> Database::open(const QString& path, bool create) {
  sqlite3* db = nullptr;
  // A connection is used by one thread (the window thread): SQLite need not lock its own mutex
  // around every call, which it would do on each field read.
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
  int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
    sqlite3_close(db);
    throw DbError(rc, QStringLiteral("Could not open '%1': %2").arg(path, msg));
  }
  sqlite3_extended_result_codes(db, 0);
  // Double quotes name tables and columns only: with SQLite's legacy fallback a misspelt or
  // missing column in "..." would silently turn into a text literal.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
  // Another running copy may hold the file for a moment; wait rather than fail at once.
  std::unique_ptr<Database> out(new Database(db, path));
  out->setBusyTimeout(2000);
  // A damaged or foreign file is found here, not at the first query deep in a handler.
  try {
    out->scalar("SELECT count(*) FROM sqlite_schema");
  } catch (const DbError& e) {
    throw OpenError(path, e);
  }
  return out;
}

void Database::holdExclusively() {
  try {
    // The lock is taken by the empty exclusive transaction and kept from then on.
    executeScript(QStringLiteral("PRAGMA main.locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;"));
  } catch (const DbError& e) {
    if (inTransaction()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw OpenError(path_, e);
  }
}

namespace {
std::atomic<uint64_t> gConnections{0};
}  // namespace

Database::Database(sqlite3* db, QString path)
    : db_(db), path_(std::move(path)), serial_(++gConnections),
      cache_(std::make_unique<StatementCache>(db)) {}

Database::~Database() {
  cache_.reset();  // an unfinalized statement would keep the file open after the close
  sqlite3_close_v2(db_);
}

int Database::execute(const QString& sql, const Params& params, Reuse reuse) {
  Statement st(db_, sql, params, reuse == Reuse::Yes ? cache_.get() : nullptr);
  int before = sqlite3_total_changes(db_);
  while (st.step()) {
  }
  return sqlite3_total_changes(db_) - before;
}

void Database::executeScript(const QString& sql) {
  ++epoch_;  // a script may change the schema, which no row count tells
  char* err = nullptr;
  int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    QString msg = QString::fromUtf8(err ? err : sqlite3_errmsg(db_));
    sqlite3_free(err);
    throw DbError(rc, msg);
  }
}

Statement Database::prepare(const QString& sql, Reuse reuse) {
  return Statement(db_, sql, reuse == Reuse::Yes ? cache_.get() : nullptr);
}

std::unique_ptr<Recordset> Database::query(const QString& sql, const Params& params, Reuse reuse) {
  Statement st(db_, sql, params, reuse == Reuse::Yes ? cache_.get() : nullptr);
  QStringList fields = st.columnNames();
  std::vector<Recordset::Row> rows;
  while (st.step()) rows.push_back(st.row());
  return std::make_unique<Recordset>(std::move(fields), std::move(rows));
}

std::unique_ptr<Recordset> Database::openTable(const QString& table, const QString& where,
                                               const Params& params, const QString& orderBy,
                                               const QString& keyColumn) {
  QString key = keyColumn.isEmpty() ? QStringLiteral("rowid") : keyColumn;
  QString sql = QStringLiteral("SELECT %1 AS \"__key__\", * FROM %2")
                    .arg(keyColumn.isEmpty() ? QStringLiteral("rowid") : quoteName(key), quoteName(table));
  if (!where.isEmpty()) sql += " WHERE " + where;
  if (!orderBy.isEmpty()) sql += " ORDER BY " + orderBy;
  Statement st(db_, sql, params);
  QStringList fields = st.columnNames();
  fields.removeFirst();
  std::vector<Recordset::Row> rows;
  std::vector<Value> keys;
  while (st.step()) {
    Recordset::Row r = st.row();
    keys.push_back(r.front());
    r.erase(r.begin());
    rows.push_back(std::move(r));
  }
  return std::make_unique<Recordset>(this, table, key, std::move(fields), std::move(rows),
                                     std::move(keys));
}

Value Database::scalar(const QString& sql, const Params& params) {
  Statement st(db_, sql, params);
  if (!st.step()) return Value();
  return st.column(0);
}

void Database::attach(const QString& file, const QString& alias) {
  ++epoch_;
  execute(QStringLiteral("ATTACH DATABASE ? AS %1").arg(quoteName(alias)), {file});
}

void Database::detach(const QString& alias) {
  ++epoch_;
  execute(QStringLiteral("DETACH DATABASE %1").arg(quoteName(alias)));
}

bool Database::isAttached(const QString& alias) {
  auto rs = query("PRAGMA database_list");
  for (rs->moveFirst(); !rs->eof(); rs->moveNext())
    if (rs->value("name").toString().compare(alias, Qt::CaseInsensitive) == 0) return true;
  return false;
}

QStringList Database::tableNames(const QString& schema) {
  QStringList out;
  auto rs = query(QStringLiteral("SELECT name FROM %1.sqlite_schema WHERE type IN ('table','view') "
                                 "AND name NOT LIKE 'sqlite_%' ORDER BY name")
                      .arg(quoteName(schema)));
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) out << rs->value(0).toString();
  return out;
}

bool Database::hasTable(const QString& table, const QString& schema) {
  for (const QString& t : tableNames(schema))
    if (t.compare(table, Qt::CaseInsensitive) == 0) return true;
  return false;
}

QStringList Database::columnNames(const QString& table, const QString& schema) {
  QString pragma = schema.isEmpty()
                       ? QStringLiteral("PRAGMA table_info(%1)").arg(quoteName(table))
                       : QStringLiteral("PRAGMA %1.table_info(%2)").arg(quoteName(schema), quoteName(table));
  QStringList out;
  auto rs = query(pragma);
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) out << rs->value("name").toString();
  return out;
}

// Kept: the trace's write-back opens a transaction on every plain trace.
void Database::begin() { execute(QStringLiteral("BEGIN"), {}, Reuse::Yes); }
void Database::commit() { execute(QStringLiteral("COMMIT"), {}, Reuse::Yes); }
void Database::rollback() {
  if (inTransaction()) execute(QStringLiteral("ROLLBACK"), {}, Reuse::Yes);
}
bool Database::inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

int64_t Database::totalChanges() const { return sqlite3_total_changes64(db_); }

int64_t Database::lastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }

void Database::setBusyTimeout(int milliseconds) { sqlite3_busy_timeout(db_, milliseconds); }

void Database::vacuumInto(const QString& target, const QString& schema) {
  execute(QStringLiteral("VACUUM %1 INTO ?").arg(quoteName(schema)), {target});
}

void Database::distrustSchema() {
  sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

}  // namespace vm::db
