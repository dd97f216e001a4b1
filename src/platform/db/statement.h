#pragma once
// A prepared statement with its parameters bound; finalized on every path.
#include <QStringList>

#include "platform/db/database.h"
#include "platform/db/recordset.h"

struct sqlite3_stmt;

namespace vm::db {

class Statement {
 public:
  Statement(sqlite3* db, const QString& sql, const Params& params);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool step();  // true while a row is ready; throws DbError on failure
  QStringList columnNames() const;
  Value column(int i) const;
  Recordset::Row row() const;

 private:
  [[noreturn]] void fail(int rc) const;
  sqlite3* db_;
  sqlite3_stmt* st_ = nullptr;
};

}  // namespace vm::db
