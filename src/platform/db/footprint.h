#pragma once
// What a compiled statement reads and writes, as SQLite reports it to the connection's
// authorizer while it compiles the statement (also the statements of the triggers it fires).
// The database layer uses it to write the writes it holds back (database.h, Database::defer)
// into the transaction of the first statement that needs them.
#include <QSet>
#include <QString>

struct sqlite3;

namespace vm::db {

struct Footprint {
  QSet<QString> writtenSchemas;  // "main", "lgf", ... (lower case)
  QSet<QString> rowTables;       // "schema.table" rows are inserted into or deleted from
  QSet<QString> readColumns;     // "schema.table.column" read (lower case)
  QSet<QString> updatedColumns;  // "schema.table.column" updated (lower case)

  // "schema.table.column" in lower case, as columns holds it.
  static QString tableKey(const QString& schema, const QString& table) {
    return (schema + QLatin1Char('.') + table).toLower();
  }
  static QString columnKey(const QString& schema, const QString& table, const QString& column) {
    return (schema + QLatin1Char('.') + table + QLatin1Char('.') + column).toLower();
  }
};

// Installs the collecting authorizer on a connection (it admits everything).
void InstallFootprintAuthorizer(sqlite3* db);

// While it lives, what the connection compiles is recorded into *out.
class FootprintCollector {
 public:
  explicit FootprintCollector(Footprint* out);
  ~FootprintCollector();
  FootprintCollector(const FootprintCollector&) = delete;
  FootprintCollector& operator=(const FootprintCollector&) = delete;

 private:
  Footprint* previous_;
};

}  // namespace vm::db
