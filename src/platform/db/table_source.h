#pragma once
// A read-only source of tables in another database file, read by table name and column
// position: the lens files that import copies from. Two kinds of file are read, recognised by
// their first bytes and never by their name: SQLite files (the program's own format) and
// Jet (Access) files, the latter through libmdb in a child process of their own.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <vector>

#include "platform/db/database.h"
#include "platform/value.h"

namespace vm::db {

enum class SourceFormat { Unknown, Sqlite, Jet };

// The format a file's first bytes announce: "SQLite format 3" and a NUL, or a Jet header
// (bytes 0 to 3 a page of kind 0, bytes 4 to 19 "Standard Jet DB" or "Standard ACE DB" and
// a NUL). Fewer bytes than a header give Unknown.
SourceFormat SourceFormatOf(const QByteArray& firstBytes);
inline constexpr int kSourceHeaderBytes = 20;

// One table as read: its columns in table order and its rows in the table's own order, each
// row holding one value a column (Null kept, numbers as numbers, text as text).
struct SourceTable {
  QString name;  // as stored in the file
  QStringList columns;
  std::vector<std::vector<Value>> rows;
};

class TableSource {
 public:
  virtual ~TableSource() = default;
  virtual SourceFormat format() const = 0;
  const QString& path() const { return path_; }
  // The user tables of the file, as their names are stored.
  const QStringList& tableNames() const { return tables_; }
  // The stored name of a table, found without regard to letter case; empty when absent.
  QString findTable(const QString& name) const;
  // Every row of a table, found without regard to letter case. Throws DbError: kErrError
  // ("'path' has no table [name]."), or kErrCorrupt for a damaged file.
  SourceTable readTable(const QString& name) const;

 protected:
  TableSource(QString path, QStringList tables) : path_(std::move(path)), tables_(std::move(tables)) {}
  virtual SourceTable readStoredTable(const QString& storedName) const = 0;

 private:
  QString path_;
  QStringList tables_;
};

struct SourceLimits {
  // How long the child process may take to read one table of a Jet file before it is taken
  // for damaged and ended, and how large its reply may grow.
  std::chrono::milliseconds jetTime{20000};
  qint64 jetReplyBytes = 512LL << 20;
};

// Opens a file for reading its tables. Throws DbError: kErrCantOpen when it cannot be read,
// kErrNotADb when it is of neither format, kErrCorrupt when its header or catalogue is damaged.
std::unique_ptr<TableSource> OpenTableSource(const QString& path, const SourceLimits& limits = {});

}  // namespace vm::db
