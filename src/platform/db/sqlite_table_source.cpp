/*
 * Opens a SQLite file read-only as a table source. OpenSqliteTableSource opens the connection,
 * sets its options and lists the user tables from sqlite_schema. It then hands the connection to a
 * SqliteTableSource, which owns it and reads one whole table at a time. Any statement error while
 * listing or reading becomes kErrCorrupt naming the file.
 */
#include "platform/db/sqlite_table_source.h"

#include <sqlite3.h>

#include <QFile>

#include "platform/db/connection_options.h"
#include "platform/db/statement.h"

namespace vm::db {

namespace {

struct SqliteCloser {
  // sqlite3_close_v2 closes the handle even when statements are still unfinalized: it defers the
  // close until they are finalized.
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using SqlitePtr = std::unique_ptr<sqlite3, SqliteCloser>;

[[noreturn]] void Damaged(const QString& path, const QString& why) {
  throw DbError(kErrCorrupt, QStringLiteral("'%1' is a damaged SQLite database: %2").arg(path, why));
}

class SqliteTableSource : public TableSource {
 public:
  SqliteTableSource(QString path, QStringList tables, SqlitePtr db)
      : TableSource(std::move(path), std::move(tables)), db_(std::move(db)) {}
  SourceFormat format() const override { return SourceFormat::Sqlite; }

 protected:
  SourceTable readStoredTable(const QString& storedName) const override {
    SourceTable table{storedName, {}, {}};
    try {
      // The whole table is read into memory at once, with the column names taken from the
      // statement.
      Statement st(db_.get(), QStringLiteral("SELECT * FROM %1").arg(quoteName(storedName)), {});
      table.columns = st.columnNames();
      while (st.step()) table.rows.push_back(st.row());
    } catch (const DbError& e) {
      Damaged(path(), e.message());
    }
    return table;
  }

 private:
  SqlitePtr db_;
};

}  // namespace

std::unique_ptr<TableSource> OpenSqliteTableSource(const QString& path) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
  // Wrapped before the check, because SQLite can hand back a handle on failure that still has to
  // be closed; a null handle means none could be allocated.
  SqlitePtr db(raw);
  if (rc != SQLITE_OK)
    throw DbError(kErrCantOpen, QStringLiteral("'%1' cannot be opened: %2")
                                       .arg(path, raw ? QString::fromUtf8(sqlite3_errmsg(raw))
                                                      : QStringLiteral("out of memory")));
  // A file from elsewhere: its schema may run no functions of ours and it is never written.
  SetConnectionOption(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, false, "TRUSTED_SCHEMA");
  // DEFENSIVE refuses statements that could corrupt the file by direct writes to the schema.
  SetConnectionOption(db.get(), SQLITE_DBCONFIG_DEFENSIVE, true, "DEFENSIVE");
  QStringList tables;
  try {
    // The underscore is escaped because it is a LIKE wildcard; unescaped, "sqlite_%" would also
    // drop a user table named "sqliteX". Rows come in the order of their rowid in sqlite_schema.
    Statement st(db.get(),
                 QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' "
                                "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"),
                 {});
    while (st.step()) tables << st.column(0).toString();
  } catch (const DbError& e) {
    Damaged(path, e.message());
  }
  return std::make_unique<SqliteTableSource>(path, std::move(tables), std::move(db));
}

}  // namespace vm::db
