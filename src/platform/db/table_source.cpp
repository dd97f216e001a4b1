/*
 * Picks a reader from a file's first bytes; the base class resolves a table name without regard to
 * case before the subclass reads the stored name.
 */
#include "platform/db/table_source.h"

#include <QFile>

#include "platform/db/jet_table_source.h"
#include "platform/db/sqlite_table_source.h"

namespace vm::db {

SourceFormat SourceFormatOf(const QByteArray& b) {
  // SQLite needs only 16 bytes, so a file of 16 to 19 bytes can still be SQLite while Jet needs
  // all 20.
  if (b.size() >= 16 && b.startsWith(QByteArray("SQLite format 3\0", 16))) return SourceFormat::Sqlite;
  if (b.size() >= kSourceHeaderBytes && b.startsWith(QByteArray("\x00\x01\x00\x00", 4)) &&
      (b.mid(4, 16) == QByteArray("Standard Jet DB\0", 16) ||
       b.mid(4, 16) == QByteArray("Standard ACE DB\0", 16)))
    return SourceFormat::Jet;
  return SourceFormat::Unknown;
}

QString TableSource::findTable(const QString& name) const {
  for (const QString& t : tables_)
    if (t.compare(name, Qt::CaseInsensitive) == 0) return t;
  return {};
}

SourceTable TableSource::readTable(const QString& name) const {
  QString stored = findTable(name);
  if (stored.isEmpty())
    throw DbError(kErrError, QStringLiteral("'%1' has no table [%2].").arg(path_, name));
  return readStoredTable(stored);
}

std::unique_ptr<TableSource> OpenTableSource(const QString& path, const SourceLimits& limits) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw DbError(kErrCantOpen, QStringLiteral("'%1' cannot be opened: %2").arg(path, file.errorString()));
  // A shorter file yields fewer bytes, which gives Unknown unless SQLite's 16 are present; the
  // file is closed before the reader opens it again by path.
  QByteArray header = file.read(kSourceHeaderBytes);
  qint64 size = file.size();
  file.close();
  switch (SourceFormatOf(header)) {
    case SourceFormat::Sqlite:
      return OpenSqliteTableSource(path);
    case SourceFormat::Jet:
      return OpenJetTableSource(path, size, limits);
    case SourceFormat::Unknown:
      break;
  }
  throw DbError(kErrNotADb, QStringLiteral("'%1' is neither a SQLite nor a Jet (Access) database.").arg(path));
}

}  // namespace vm::db
