#pragma once
// The database layer: an open SQLite file with the operations the program uses of its
// database engine. Values from data or users always travel as bound parameters; table and
// field names are the program's own fixed names, always bracket-quoted.
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/value.h"

struct sqlite3;

namespace vm::db {

using Params = std::vector<Value>;

// An error of the database engine: its number and message text, as the program shows them.
class DbError : public std::runtime_error {
 public:
  DbError(int code, const QString& message)
      : std::runtime_error(message.toStdString()), code_(code), message_(message) {}
  int code() const { return code_; }
  const QString& message() const { return message_; }

 private:
  int code_;
  QString message_;
};

class Recordset;

class Database {
 public:
  // Opens (and with create, makes) a database file, shared and read-write. Throws DbError.
  static std::unique_ptr<Database> open(const QString& path, bool create = false);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  const QString& path() const { return path_; }

  // One statement; returns the rows it changed (also through views with INSTEAD OF triggers).
  int execute(const QString& sql, const Params& params = {});
  // Several statements without parameters (schema scripts).
  void executeScript(const QString& sql);
  // A read-only snapshot of a query's rows.
  std::unique_ptr<Recordset> query(const QString& sql, const Params& params = {});
  // An updatable recordset over a table or an updatable view: "SELECT * FROM [table]" with an
  // optional WHERE and ORDER BY. Rows are identified by rowid, or by keyColumn for views.
  std::unique_ptr<Recordset> openTable(const QString& table, const QString& where = {},
                                       const Params& params = {}, const QString& orderBy = {},
                                       const QString& keyColumn = {});
  // The first column of the first row, or Empty when there is no row.
  Value scalar(const QString& sql, const Params& params = {});

  // Linked tables: another database file whose tables resolve by their plain names.
  void attach(const QString& file, const QString& alias);
  void detach(const QString& alias);
  bool isAttached(const QString& alias);
  QStringList tableNames(const QString& schema = "main");
  QStringList columnNames(const QString& table, const QString& schema = {});
  bool hasTable(const QString& table, const QString& schema = "main");

  void begin();
  void commit();
  void rollback();
  bool inTransaction() const;

  // Copies the whole main database (or an attached one) into a new file, compacted.
  void vacuumInto(const QString& target, const QString& schema = "main");

  sqlite3* handle() const { return db_; }

 private:
  Database(sqlite3* db, QString path) : db_(db), path_(std::move(path)) {}
  sqlite3* db_;
  QString path_;
};

// Commits at commit(), rolls back when left otherwise: one clean-up path on every error.
class Transaction {
 public:
  explicit Transaction(Database& db) : db_(db) { db_.begin(); }
  ~Transaction() {
    if (!done_) try { db_.rollback(); } catch (...) {}
  }
  void commit() { db_.commit(); done_ = true; }

 private:
  Database& db_;
  bool done_ = false;
};

// Quotes a fixed program name for SQL: [Rx Detail] -> "Rx Detail".
QString quoteName(const QString& name);

}  // namespace vm::db
