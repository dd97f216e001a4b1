#pragma once
// The database layer: an open SQLite file with the operations the program uses of its
// database engine. Values from data or users always travel as bound parameters; table and
// field names are the program's own fixed names, always bracket-quoted.
#include <QString>
#include <QSet>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/db/error_kind.h"
#include "platform/file_use_lock.h"
#include "platform/runtime_error.h"
#include "platform/value.h"

struct sqlite3;

namespace vm::db {

using Params = std::vector<Value>;

// The engine's error numbers that callers test or raise themselves.
enum ErrorCode : int {
  kErrError = 1,     // SQL error or missing table
  kErrCorrupt = 11,  // the file is damaged or cannot be read to its end
  kErrCantOpen = 14, // the file cannot be opened
  kErrConstraint = 19, // a value a column refuses (a check, a key)
  kErrMisuse = 21,   // the library used wrongly (no database open)
  kErrRange = 25,    // a parameter count that does not match
  kErrNotADb = 26,   // the file is no database
};

// Whether a statement's compiled form is kept for the next call with the same SQL text. Kept
// for the statements that run on every trace; everything else is compiled per call.
enum class Reuse { No, Yes };

class StatementCache;

// An error of the database engine: its number and message text, as the program shows them.
// An error of the database engine: its kind follows from its code.
class DbError : public RuntimeError {
 public:
  DbError(int number, const QString& message) : RuntimeError(number, message, KindOf(number)) {}
  DbError(int number, const QString& message, ErrorKind kind) : RuntimeError(number, message, kind) {}
};

class Database;
class Recordset;
class Statement;
struct Footprint;

// A write held back by the connection (Database::defer): made later, inside the transaction of
// the first statement that needs it, so that it adds no commit of its own.
class DeferredWrite {
 public:
  virtual ~DeferredWrite() = default;
  // Its statements, inside a transaction the connection has open. Throws DbError.
  virtual void write(Database& db) = 0;
};

// How a statement that reads a column with a write held back is run.
enum class Deferred {
  Written,  // the held-back writes are made first (in the statement's transaction)
  Behind,   // the statement reads what is stored; its caller adds what is held back itself
};

class Database {
 public:
  // Opens (and with create, makes) a database file, shared and read-write, for use by one thread
  // at a time. Throws DbError.
  static std::unique_ptr<Database> open(const QString& path, bool create = false);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  const QString& path() const { return path_; }

  // One statement; returns the rows it changed (also through views with INSTEAD OF triggers).
  int execute(const QString& sql, const Params& params = {}, Reuse reuse = Reuse::No);
  // Several statements without parameters (schema scripts).
  void executeScript(const QString& sql);
  // A compiled statement, every parameter unbound, for a caller that binds typed values and runs
  // it itself (statement.h); with Reuse::Yes taken from and given back to the kept statements.
  // A statement that needs held-back writes (defer) gets them now when a transaction is open,
  // else in a transaction of their own; with Deferred::Behind a read does not.
  Statement prepare(const QString& sql, Reuse reuse = Reuse::No, Deferred deferred = Deferred::Written);
  // A read-only snapshot of a query's rows.
  std::unique_ptr<Recordset> query(const QString& sql, const Params& params = {},
                                   Reuse reuse = Reuse::No);
  // An updatable recordset over a table or an updatable view: "SELECT * FROM [table]" with an
  // optional WHERE and ORDER BY. Rows are identified by rowid, or by keyColumn for views.
  std::unique_ptr<Recordset> openTable(const QString& table, const QString& where = {},
                                       const Params& params = {}, const QString& orderBy = {},
                                       const QString& keyColumn = {}, Deferred deferred = Deferred::Written);
  // The first column of the first row, or Empty when there is no row.
  Value scalar(const QString& sql, const Params& params = {});

  // Linked tables: another database file whose tables resolve by their plain names. While it
  // is attached, the file is held in shared use (FileUseLock), so that no compaction replaces
  // it under this connection; while another program compacts it, the attach waits a little and
  // then fails as "in use". A file whose lock file cannot be made is attached all the same.
  void attach(const QString& file, const QString& alias);
  // A file that was replaced or deleted under the connection (fileMoved) cannot take the writes
  // held back for it: they are dropped (they are derived, and derived again).
  void detach(const QString& alias);
  // Whether the file attached as schema (or "main") is no longer the file its path names: it was
  // replaced by a rename or deleted since it was opened. SQLite refuses every write to such a
  // file ("attempt to write a readonly database").
  bool fileMoved(const QString& schema);
  bool isAttached(const QString& alias);
  QStringList tableNames(const QString& schema = "main");
  QStringList columnNames(const QString& table, const QString& schema = {});
  bool hasTable(const QString& table, const QString& schema = "main");
  // The schema ("main", "temp" or an alias) a plain table name resolves to. Throws DbError.
  QString schemaOf(const QString& table);

  // Transactions nest: a begin inside an open transaction starts a savepoint, which its commit
  // releases into the enclosing transaction and its rollback undoes alone. Only the outermost
  // commit makes the changes durable: one command that runs several steps, each with its own
  // Transaction, inside one of its own commits once.
  void begin();
  void commit();
  void rollback();
  // The rollback of a transaction abandoned because of another error (a destructor, an unwinding
  // exception): it must not throw over that error, so it only says whether it succeeded. When it
  // failed, SQLite keeps the transaction open and the next begin or commit reports it.
  bool abandon() noexcept;
  bool inTransaction() const;

  // Holds back a write of derived values that a crash may lose (a trace's results, a drawing's
  // scale), so that no commit, and no flush of the file, is made for it alone. It is made
  // inside a transaction the connection has open anyway:
  // - before a statement that inserts rows into or deletes rows from one of rowTables
  //   ("schema.table"), updates one of keyColumns (the columns that say which row it writes,
  //   "schema.table.column") or reads or updates one of columns (what it writes), in that
  //   statement's transaction (a statement run on its own gets one around it then): what it
  //   writes must not land on other rows, undo the statement's own writes or be read stale;
  // - after a statement that changed a row of schema, in its transaction;
  // - at the outermost commit of a transaction that changed a row of schema;
  // - before a script statement that needs it, the detach of schema, a copy of the file and the
  //   close, in a transaction of its own.
  // Writes are made in the order they were held back. A transaction rolled back holds back
  // again what was held before it began, and drops what was held back inside it (values
  // derived from changes that are undone). The same key replaces the write held back under it
  // at the same nesting level. Names in any case.
  struct HeldScope {
    QString schema;
    QStringList rowTables, keyColumns, columns;
  };
  void defer(const QString& key, const HeldScope& scope, std::shared_ptr<DeferredWrite> write);
  // The write held back under key at the present nesting level and not made yet, or null: a
  // caller that adds to it adds at this level.
  std::shared_ptr<DeferredWrite> deferred(const QString& key) const;
  // Every write held back under key and not made yet, oldest first.
  std::vector<std::shared_ptr<DeferredWrite>> allDeferred(const QString& key) const;
  // Makes every write held back, in one transaction (or the one open). Throws DbError.
  void writeDeferred();

  // Copies the whole main database (or an attached one) into a new file, compacted.
  void vacuumInto(const QString& target, const QString& schema = "main");

  // Rows inserted, updated or deleted through this connection since it was opened (also in
  // the linked file and through triggers): unchanged means no row changed in between.
  int64_t totalChanges() const;
  // Moves whenever this connection changes a row (totalChanges), runs a script or attaches or
  // detaches a file. While it stands still, every read through this connection reads what it
  // read before, unless another connection wrote the same file.
  int64_t changeStamp() const { return totalChanges() + epoch_; }
  // Tells connections apart for the life of the process (a new one may reuse an old address).
  uint64_t serial() const { return serial_; }
  // The rowid of the row the last INSERT through this connection added.
  int64_t lastInsertRowId() const;
  // How long a statement waits for another connection's lock before it fails (0: not at all).
  void setBusyTimeout(int milliseconds);
  // Keeps the main file locked by this connection until it closes, taking the lock now: no other
  // connection can read or write it meanwhile. SQLite then neither takes and drops the file's
  // locks, looks for a hot journal and re-reads the header at every transaction, nor makes and
  // deletes the rollback journal at every commit (it keeps it, its header zeroed, and deletes it
  // at the close). The durability is unchanged: the same journal, the same syncs. Attached files
  // keep normal locking. Throws DbError when another connection holds the file.
  void holdExclusively();
  // For a file from elsewhere that the program writes into: its schema (triggers, views,
  // defaults) may call no function with side effects, and statements may not change the
  // schema's own records or the file's format.
  void distrustSchema();

 private:
  Database(sqlite3* db, QString path);
  struct Held {
    QString key, schema;
    QSet<QString> rowTables, keyColumns, columns;  // lower case
    std::shared_ptr<DeferredWrite> write;
    int writtenAt = 0;  // 0: held back; n: made inside the transaction at nesting depth n
    int heldAt = 0;     // the nesting depth it was held back at: derived from what that level wrote
  };
  bool neededBefore(const Held& h, const Footprint& f, Deferred mode) const;
  bool mayRideAfter(const Held& h, const Footprint& f) const;
  // Makes the held-back writes that test picks, inside the open transaction.
  template <typename Pick>
  void writeHeld(Pick&& pick);
  void writeHeldOf(const QString& schema);
  // Runs body on a compiled statement, first making what it needs of the held-back writes,
  // inside a transaction around both when none is open.
  template <typename F>
  auto withHeld(const Footprint& f, Deferred mode, F&& body);
  void releaseTo(int depth);
  void undoFrom(int depth);
  sqlite3* db_;
  QString path_;
  uint64_t serial_;
  int64_t epoch_ = 0;  // scripts run, files attached or detached
  std::unique_ptr<StatementCache> cache_;  // finalized before the connection closes
  int depth_ = 0;                  // nesting of the open transaction (0: none)
  QSet<QString> writtenSchemas_;   // what the open transaction wrote into
  std::vector<Held> held_;
  bool writingHeld_ = false;
  std::vector<std::pair<QString, FileUseLock>> uses_;  // attached files held in use, by alias (lower case)
};

// Commits at commit(), rolls back when left otherwise: one clean-up path on every error.
class Transaction {
 public:
  explicit Transaction(Database& db) : db_(db) { db_.begin(); }
  ~Transaction() {
    if (!done_) db_.abandon();
  }
  void commit() { db_.commit(); done_ = true; }

 private:
  Database& db_;
  bool done_ = false;
};

// Quotes a fixed program name for SQL: [Rx Detail] -> "Rx Detail".
QString quoteName(const QString& name);

}  // namespace vm::db
