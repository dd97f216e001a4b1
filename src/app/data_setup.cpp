#include "app/data_setup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

#include "app/program_db.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace vm::app {

namespace {

QString readText(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
    throw SetupError(QStringLiteral("Cannot read '%1': %2").arg(path, f.errorString()));
  return QString::fromUtf8(f.readAll());
}

// One line of comma-separated values; a field in double quotes may hold commas and doubled quotes.
QStringList splitCsvLine(const QString& line, bool* ok) {
  QStringList out;
  QString cur;
  bool quoted = false, wasQuoted = false;
  *ok = true;
  for (int i = 0; i < line.size(); ++i) {
    QChar c = line[i];
    if (quoted) {
      if (c == '"') {
        if (i + 1 < line.size() && line[i + 1] == '"') {
          cur += '"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        cur += c;
      }
    } else if (c == '"' && cur.isEmpty() && !wasQuoted) {
      quoted = wasQuoted = true;
    } else if (c == ',') {
      out << cur;
      cur.clear();
      wasQuoted = false;
    } else {
      cur += c;
    }
  }
  if (quoted) *ok = false;
  out << cur;
  return out;
}

// The columns of PRAGMA table_info that the load reads: each column's name and declared type.
enum : int { kInfoName = 1, kInfoType = 2 };

// Loads a CSV file into a table: '#' lines are comments, the first other line names the columns,
// an empty field is Null, and a field of a number column must read as a number.
void loadCsv(db::Database& db, const QString& table, const QString& path) {
  QStringList lines = readText(path).split('\n');
  QStringList header;
  QList<bool> numeric;
  QString insert;
  for (int i = 0; i < lines.size(); ++i) {
    QString line = lines[i];
    if (line.endsWith('\r')) line.chop(1);
    if (line.trimmed().isEmpty() || line.startsWith('#')) continue;
    auto where = [&](const QString& what) {
      return SetupError(QStringLiteral("%1, line %2: %3").arg(path).arg(i + 1).arg(what));
    };
    bool ok = false;
    QStringList fields = splitCsvLine(line, &ok);
    if (!ok) throw where(QStringLiteral("unterminated quoted field"));
    if (header.isEmpty()) {
      auto info = db.query(QStringLiteral("PRAGMA table_info(%1)").arg(db::quoteName(table)));
      QStringList markers;
      for (const QString& f : fields) {
        QString name = f.trimmed();
        info->findFirst([&](const db::Recordset& r) {
          return r.value(kInfoName).toString().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (info->noMatch()) throw where(QStringLiteral("[%1] has no column '%2'").arg(table, name));
        QString type = info->value(kInfoType).toString().toUpper();
        numeric << (type.contains("INT") || type.contains("REAL"));
        header << db::quoteName(name);
        markers << "?";
      }
      insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(db::quoteName(table), header.join(", "), markers.join(", "));
      continue;
    }
    if (fields.size() != header.size())
      throw where(QStringLiteral("%1 fields where %2 were expected").arg(fields.size()).arg(header.size()));
    db::Params params;
    for (int c = 0; c < fields.size(); ++c) {
      QString f = fields[c];
      if (f.trimmed().isEmpty()) {
        params.push_back(Value::null());
      } else if (numeric[c]) {
        bool isNumber = false;
        double d = f.trimmed().toDouble(&isNumber);
        if (!isNumber) throw where(QStringLiteral("'%1' is not a number (column %2)").arg(f, header[c]));
        params.push_back(Value(d));
      } else {
        params.push_back(Value(f));
      }
    }
    try {
      db.execute(insert, params);
    } catch (const db::DbError& e) {
      throw where(e.message());
    }
  }
}

// Builds a database file under a scratch name and renames it into place once complete, so a
// failed setup leaves no half-made file behind. The scratch file needs no journal and no flush per
// statement (it is thrown away on any failure); it is flushed to disk once, before the rename.
template <typename Fill>
void buildFile(const QString& target, Fill fill) {
  if (QFileInfo::exists(target)) return;
  const QString scratch = target + ".part";
  QFile::remove(scratch);
  try {
    auto db = db::Database::open(scratch, true);
    db->executeScript("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;");
    db::Transaction tx(*db);
    fill(*db);
    tx.commit();
  } catch (const db::DbError& e) {
    QFile::remove(scratch);
    throw SetupError(QStringLiteral("Cannot make '%1': %2").arg(target, e.message()));
  } catch (...) {
    QFile::remove(scratch);
    throw;
  }
  QFile written(scratch);
  if (!written.open(QIODevice::ReadWrite) || ::fsync(written.handle()) != 0) {
    QFile::remove(scratch);
    throw SetupError(QStringLiteral("Cannot write '%1'").arg(target));
  }
  written.close();
  if (!QFile::rename(scratch, target)) {
    QFile::remove(scratch);
    throw SetupError(QStringLiteral("Cannot make '%1'").arg(target));
  }
}

}  // namespace

void CreateDataFolder(const QString& folder, const QString& dataDir) {
  QDir data(dataDir);
  if (!data.exists()) throw SetupError(QStringLiteral("The data source folder '%1' does not exist.").arg(dataDir));
  const QString dir = QDir(folder).absolutePath();
  if (!QDir().mkpath(dir)) throw SetupError(QStringLiteral("Cannot make the data folder '%1'.").arg(dir));

  const QString lensTables = readText(data.filePath("lens_tables.sql"));
  const QString glassTables = readText(data.filePath("glass_catalog.sql"));
  const QString programTables = readText(data.filePath("program_db.sql"));
  const QString dataFile = dir + "/" + kDataFileName;

  buildFile(dataFile, [&](db::Database& db) {
    db.executeScript(lensTables);
    db.executeScript(glassTables);
    loadCsv(db, "Glass Catalog", data.filePath("glass_catalog.csv"));
    loadCsv(db, "Rx", data.filePath("library/rx.csv"));
    loadCsv(db, "Rx Detail", data.filePath("library/rx_detail.csv"));
  });
  buildFile(dir + "/" + kStructureFileName, [&](db::Database& db) { db.executeScript(lensTables); });
  buildFile(dir + "/" + kProgramDbName, [&](db::Database& db) {
    db.executeScript(programTables);
    // Relative to the data folder: a copy of the folder links its own data file.
    db.execute("UPDATE [Program Defaults] SET LinkFilePath = ?", {kDataFileName});
  });

  const QString images = dir + "/" + kImagesFolderName;
  if (!QDir().mkpath(images)) throw SetupError(QStringLiteral("Cannot make the folder '%1'.").arg(images));
  QDir sampleMaps(data.filePath(kImagesFolderName));
  if (sampleMaps.exists()) {
    for (const QFileInfo& f : sampleMaps.entryInfoList(QDir::Files)) {
      const QString target = images + "/" + f.fileName();
      if (!QFileInfo::exists(target) && !QFile::copy(f.filePath(), target))
        throw SetupError(QStringLiteral("Cannot copy '%1' to '%2'.").arg(f.filePath(), target));
    }
  }
}

}  // namespace vm::app
