#include "platform/db/database.h"

#include <sqlite3.h>

#include <QFile>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/db/connection_options.h"
#include "platform/db/error_kind.h"
#include "platform/db/footprint.h"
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
  std::unique_ptr<Database> out(new Database(db, path));
  // Double quotes name tables and columns only: with SQLite's legacy fallback a misspelt or
  // missing column in "..." would silently turn into a text literal.
  SetConnectionOption(db, SQLITE_DBCONFIG_DQS_DML, false, "DQS_DML");
  SetConnectionOption(db, SQLITE_DBCONFIG_DQS_DDL, false, "DQS_DDL");
  // Another running copy may hold the file for a moment; wait rather than fail at once.
  out->setBusyTimeout(2000);
  // Every statement's footprint is recorded as it compiles: the writes held back (defer) go
  // into the transaction of the first statement that needs them.
  InstallFootprintAuthorizer(db);
  // A damaged or foreign file is found here, not at the first query deep in a handler.
  try {
    out->scalar("SELECT count(*) FROM sqlite_schema");
    // A commit is durable when it returns, also against a power loss: with FULL alone, the
    // unlink of the rollback journal that ends a commit is not flushed, and a journal that comes
    // back after a power loss rolls the reported commit back at the next open. EXTRA flushes the
    // folder after that unlink. (SQLite flushes the folder after a super-journal's unlink at any
    // setting.)
    out->executeScript(QStringLiteral("PRAGMA main.synchronous = EXTRA;"));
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
      cache_(std::make_unique<StatementCache>()) {}

Database::~Database() {
  // What was held back is written at the close, as far as it can be: it is derived and may be
  // lost, so a failure drops it (the program derives it again from the prescription).
  if (depth_ == 0 && !inTransaction()) {
    try {
      writeDeferred();
    } catch (const DbError&) {
      abandon();  // what it began goes; the values are lost with it
    }
  }
  held_.clear();
  cache_.reset();  // an unfinalized statement would keep the file open after the close
  sqlite3_close_v2(db_);
}

// ---- Writes held back ----

namespace {

// A statement of the transaction machinery itself, run as it is.
void RunPlain(sqlite3* db, StatementCache* cache, const QString& sql) {
  Statement st(db, sql, {}, cache);
  while (st.step()) {
  }
}

}  // namespace

void Database::defer(const QString& key, const HeldScope& scope, std::shared_ptr<DeferredWrite> write) {
  // Replaced only when held at this level: one held before an open transaction must come back
  // as it was when the transaction is rolled back.
  for (auto it = held_.begin(); it != held_.end(); ++it)
    if (it->key == key && it->writtenAt == 0 && it->heldAt == depth_) {
      held_.erase(it);
      break;
    }
  Held h;
  h.key = key;
  h.schema = scope.schema.toLower();
  for (const QString& t : scope.rowTables) h.rowTables.insert(t.toLower());
  for (const QString& c : scope.keyColumns) h.keyColumns.insert(c.toLower());
  for (const QString& c : scope.columns) h.columns.insert(c.toLower());
  h.write = std::move(write);
  h.heldAt = depth_;
  held_.push_back(std::move(h));
}

std::shared_ptr<DeferredWrite> Database::deferred(const QString& key) const {
  for (const Held& h : held_)
    if (h.key == key && h.writtenAt == 0 && h.heldAt == depth_) return h.write;
  return nullptr;
}

std::vector<std::shared_ptr<DeferredWrite>> Database::allDeferred(const QString& key) const {
  std::vector<std::shared_ptr<DeferredWrite>> out;
  for (const Held& h : held_)
    if (h.key == key && h.writtenAt == 0) out.push_back(h.write);
  return out;
}

bool Database::neededBefore(const Held& h, const Footprint& f, Deferred mode) const {
  if (h.writtenAt != 0) return false;
  if (h.rowTables.intersects(f.rowTables) || h.keyColumns.intersects(f.updatedColumns) ||
      h.columns.intersects(f.updatedColumns))
    return true;
  // A read behind reads what is stored; its caller adds the held values itself.
  return mode == Deferred::Written && h.columns.intersects(f.readColumns);
}

bool Database::mayRideAfter(const Held& h, const Footprint& f) const {
  return h.writtenAt == 0 && f.writtenSchemas.contains(h.schema);
}

template <typename Pick>
void Database::writeHeld(Pick&& pick) {
  if (writingHeld_) return;
  writingHeld_ = true;
  try {
    for (size_t i = 0; i < held_.size(); ++i) {
      if (held_[i].writtenAt != 0 || !pick(held_[i])) continue;
      const std::shared_ptr<DeferredWrite> write = held_[i].write;
      write->write(*this);
      // In a transaction begun by a plain BEGIN statement (not ours), it counts as written now.
      held_[i].writtenAt = depth_ > 0 ? depth_ : -1;
      writtenSchemas_.insert(held_[i].schema);
    }
  } catch (...) {
    writingHeld_ = false;
    throw;
  }
  writingHeld_ = false;
  held_.erase(std::remove_if(held_.begin(), held_.end(), [](const Held& h) { return h.writtenAt < 0; }),
              held_.end());
}

void Database::writeHeldOf(const QString& schema) {
  writeHeld([&](const Held& h) { return schema.isEmpty() || h.schema == schema; });
}

template <typename F>
auto Database::withHeld(const Footprint& f, Deferred mode, F&& body) {
  bool before = false, after = false;
  if (!writingHeld_)
    for (const Held& h : held_) {
      before = before || neededBefore(h, f, mode);
      after = after || mayRideAfter(h, f);
    }
  // The rows the statement changed (not those of the writes it was given first).
  int64_t changed = 0;
  auto run = [&] {
    if (before) writeHeld([&](const Held& h) { return neededBefore(h, f, mode); });
    const int64_t start = sqlite3_total_changes64(db_);
    auto out = body();
    changed = sqlite3_total_changes64(db_) - start;
      if (changed > 0 && depth_ > 0) {
      writtenSchemas_.unite(f.writtenSchemas);
      // Free: the file is committed with this statement anyway.
      if (after) writeHeld([&](const Held& h) { return f.writtenSchemas.contains(h.schema); });
    }
    return out;
  };
  if (!before && !after) return run();
  if (depth_ > 0 || inTransaction()) return run();
  begin();
  try {
    auto out = run();
    commit();
    return out;
  } catch (...) {
    abandon();
    throw;
  }
}

void Database::writeDeferred() {
  bool any = false;
  for (const Held& h : held_) any = any || h.writtenAt == 0;
  if (!any) return;
  if (inTransaction()) {
    writeHeldOf({});
    return;
  }
  Transaction t(*this);
  writeHeldOf({});
  t.commit();
}

void Database::releaseTo(int depth) {
  for (Held& h : held_) {
    if (h.writtenAt > depth) h.writtenAt = depth;
    if (h.heldAt > depth) h.heldAt = depth;
  }
}

void Database::undoFrom(int depth) {
  held_.erase(std::remove_if(held_.begin(), held_.end(), [&](const Held& h) { return h.heldAt >= depth; }),
              held_.end());
  for (Held& h : held_)
    if (h.writtenAt >= depth) h.writtenAt = 0;
  // Rows changed inside are back as they were, which no count of changes tells.
  ++epoch_;
}

int Database::execute(const QString& sql, const Params& params, Reuse reuse) {
  Statement st(db_, sql, params, reuse == Reuse::Yes ? cache_.get() : nullptr);
  return withHeld(st.footprint(), Deferred::Written, [&] {
    const int before = sqlite3_total_changes(db_);
    while (st.step()) {
    }
    return sqlite3_total_changes(db_) - before;
  });
}

void Database::executeScript(const QString& sql) {
  ++epoch_;  // a script may change the schema, which no row count tells
  if (!held_.empty()) {
    // Statement by statement, each compiled after the one before it ran, so that what is held
    // back goes in before the first one that needs it.
    const QByteArray text = sql.toUtf8();
    const char* tail = text.constData();
    const char* const end = tail + text.size();
    while (tail < end) {
      sqlite3_stmt* raw = nullptr;
      Footprint f;
      int rc = SQLITE_OK;
      {
        FootprintCollector collect(&f);
        rc = sqlite3_prepare_v2(db_, tail, static_cast<int>(end - tail), &raw, &tail);
      }
      std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> st(raw, sqlite3_finalize);
      if (rc != SQLITE_OK) throw ConnectionError(db_, rc);
      if (!raw) continue;  // a comment or the blanks at the end
      withHeld(f, Deferred::Written, [&] {
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(raw)) == SQLITE_ROW) {
        }
        if (step != SQLITE_DONE) throw ConnectionError(db_, step);
        return 0;
      });
    }
    return;
  }
  char* err = nullptr;
  int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    QString msg = QString::fromUtf8(err ? err : sqlite3_errmsg(db_));
    sqlite3_free(err);
    throw DbError(rc, msg, KindOf(rc, sqlite3_system_errno(db_)));
  }
}

Statement Database::prepare(const QString& sql, Reuse reuse, Deferred deferred) {
  Statement st(db_, sql, reuse == Reuse::Yes ? cache_.get() : nullptr);
  // The caller runs it: what it needs is written now, in its own transaction when none is open.
  withHeld(st.footprint(), deferred, [] { return 0; });
  // Rows it changes when its caller runs it count for the commit of an open transaction.
  if (depth_ > 0) writtenSchemas_.unite(st.footprint().writtenSchemas);
  return st;
}

std::unique_ptr<Recordset> Database::query(const QString& sql, const Params& params, Reuse reuse) {
  Statement st(db_, sql, params, reuse == Reuse::Yes ? cache_.get() : nullptr);
  return withHeld(st.footprint(), Deferred::Written, [&] {
    QStringList fields = st.columnNames();
    std::vector<Recordset::Row> rows;
    while (st.step()) rows.push_back(st.row());
    return std::make_unique<Recordset>(std::move(fields), std::move(rows));
  });
}

std::unique_ptr<Recordset> Database::openTable(const QString& table, const QString& where,
                                               const Params& params, const QString& orderBy,
                                               const QString& keyColumn, Deferred deferred) {
  QString key = keyColumn.isEmpty() ? QStringLiteral("rowid") : keyColumn;
  QString sql = QStringLiteral("SELECT %1 AS \"__key__\", * FROM %2")
                    .arg(keyColumn.isEmpty() ? QStringLiteral("rowid") : quoteName(key), quoteName(table));
  if (!where.isEmpty()) sql += " WHERE " + where;
  if (!orderBy.isEmpty()) sql += " ORDER BY " + orderBy;
  Statement st(db_, sql, params);
  return withHeld(st.footprint(), deferred, [&] {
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
  });
}

Value Database::scalar(const QString& sql, const Params& params) {
  Statement st(db_, sql, params);
  return withHeld(st.footprint(), Deferred::Written, [&] {
    if (!st.step()) return Value();
    return st.column(0);
  });
}

void Database::attach(const QString& file, const QString& alias) {
  // The use is taken before the file is opened: a compaction holding it exclusively has put its
  // copy in place by the time it lets go, so the file opened is the one at the path.
  FileUseLock use;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    const FileUseLock::Result r = use.tryTake(file, FileUseLock::Mode::Shared);
    if (r != FileUseLock::Result::InUse) break;
    if (std::chrono::steady_clock::now() >= deadline)
      throw DbError(SQLITE_BUSY, QStringLiteral("'%1' is being compacted by another program").arg(file));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ++epoch_;
  execute(QStringLiteral("ATTACH DATABASE ? AS %1").arg(quoteName(alias)), {file});
  // An attached file takes the engine's default: its commits are made durable as the main file's.
  executeScript(QStringLiteral("PRAGMA %1.synchronous = EXTRA;").arg(quoteName(alias)));
  uses_.emplace_back(alias.toLower(), std::move(use));
}

bool Database::fileMoved(const QString& schema) {
  int moved = 0;
  if (sqlite3_file_control(db_, schema.toUtf8().constData(), SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK) return false;
  return moved != 0;
}

void Database::detach(const QString& alias) {
  const QString schema = alias.toLower();
  if (fileMoved(alias)) {
    held_.erase(std::remove_if(held_.begin(), held_.end(),
                               [&](const Held& h) { return h.writtenAt == 0 && h.schema == schema; }),
                held_.end());
  }
  // What is held back for the file is written into it before it goes.
  if (depth_ == 0 && !inTransaction()) {
    Transaction t(*this);
    writeHeldOf(alias.toLower());
    t.commit();
  }
  ++epoch_;
  execute(QStringLiteral("DETACH DATABASE %1").arg(quoteName(alias)));
  uses_.erase(std::remove_if(uses_.begin(), uses_.end(), [&](const auto& u) { return u.first == schema; }),
              uses_.end());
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

QString Database::schemaOf(const QString& table) {
  QString name = table;
  if (name.startsWith('[') && name.endsWith(']')) name = name.mid(1, name.size() - 2);
  // temp, main, then the attached files: the order plain names are looked up in.
  const Value s = scalar(QStringLiteral("SELECT schema FROM pragma_table_list WHERE name = ? COLLATE NOCASE "
                                        "ORDER BY schema = 'temp' DESC, schema = 'main' DESC LIMIT 1"),
                         {name});
  if (!s.isText()) throw DbError(kErrError, QStringLiteral("no such table: %1").arg(name));
  return s.toString();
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

// The statements are kept: transactions are opened on every command.
namespace {
QString SavepointName(int depth) { return QStringLiteral("vm%1").arg(depth); }
}  // namespace

void Database::begin() {
  // A transaction SQLite ended itself (a full disk, an I/O error) is over for us too.
  if (depth_ > 0 && !inTransaction()) {
    undoFrom(1);
    depth_ = 0;
    writtenSchemas_.clear();
  }
  if (depth_ == 0)
    RunPlain(db_, cache_.get(), QStringLiteral("BEGIN"));
  else
    RunPlain(db_, cache_.get(), QStringLiteral("SAVEPOINT ") + SavepointName(depth_ + 1));
  ++depth_;
}

void Database::commit() {
  if (depth_ == 0) {
    RunPlain(db_, cache_.get(), QStringLiteral("COMMIT"));  // fails: no transaction is active
    return;
  }
  if (!inTransaction()) {
    undoFrom(1);
    depth_ = 0;
    writtenSchemas_.clear();
    throw DbError(SQLITE_ERROR, QStringLiteral("cannot commit - the transaction was rolled back"));
  }
  if (depth_ > 1) {
    RunPlain(db_, cache_.get(), QStringLiteral("RELEASE ") + SavepointName(depth_));
    releaseTo(depth_ - 1);
    --depth_;
    return;
  }
  // What is held back for a file this transaction changed goes into it.
  for (const QString& schema : QSet<QString>(writtenSchemas_)) writeHeldOf(schema);
  RunPlain(db_, cache_.get(), QStringLiteral("COMMIT"));
  held_.erase(std::remove_if(held_.begin(), held_.end(), [](const Held& h) { return h.writtenAt != 0; }),
              held_.end());
  depth_ = 0;
  writtenSchemas_.clear();
}

void Database::rollback() {
  if (depth_ == 0) {
    if (inTransaction()) RunPlain(db_, cache_.get(), QStringLiteral("ROLLBACK"));
    return;
  }
  if (depth_ > 1 && inTransaction()) {
    RunPlain(db_, cache_.get(), QStringLiteral("ROLLBACK TO ") + SavepointName(depth_));
    RunPlain(db_, cache_.get(), QStringLiteral("RELEASE ") + SavepointName(depth_));
    undoFrom(depth_);
    --depth_;
    return;
  }
  if (inTransaction()) RunPlain(db_, cache_.get(), QStringLiteral("ROLLBACK"));
  undoFrom(1);
  depth_ = 0;
  writtenSchemas_.clear();
}
bool Database::abandon() noexcept {
  try {
    rollback();
    return true;
  } catch (const DbError&) {
    return false;
  }
}

bool Database::inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

int64_t Database::totalChanges() const { return sqlite3_total_changes64(db_); }

int64_t Database::lastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }

void Database::setBusyTimeout(int milliseconds) { sqlite3_busy_timeout(db_, milliseconds); }

void Database::vacuumInto(const QString& target, const QString& schema) {
  if (depth_ == 0 && !inTransaction()) {
    Transaction t(*this);
    writeHeldOf(schema.toLower());
    t.commit();
  }
  execute(QStringLiteral("VACUUM %1 INTO ?").arg(quoteName(schema)), {target});
}

void Database::distrustSchema() {
  SetConnectionOption(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, false, "TRUSTED_SCHEMA");
  SetConnectionOption(db_, SQLITE_DBCONFIG_DEFENSIVE, true, "DEFENSIVE");
}

}  // namespace vm::db
