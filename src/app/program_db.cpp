#include "app/program_db.h"

#include <QDir>
#include <cmath>

#include "app/program_db_upgrade.h"
#include "app/table_columns.h"
#include "optics/working_copy_rows.h"
#include "platform/db/recordset.h"
#include "platform/services.h"

namespace vm::app {

namespace {

QString withoutTrailingSeparator(QString path) {
  path = QDir::cleanPath(path);
  while (path.size() > 1 && path.endsWith('/')) path.chop(1);
  return path;
}

const QString kGlassQuery = QStringLiteral("Glass Catalog Query");

// The query's SQL: every catalogue row and column, in the order of the medium names, writable
// through INSTEAD OF triggers that pass each change on to [Glass Catalog] (rows are found by
// Medium, which is unique).
QString glassQueryScript() {
  QStringList cols, newCols, sets;
  for (const QString& c : kGlassColumns) {
    QString q = db::quoteName(c);
    cols << q;
    newCols << "NEW." + q;
    sets << q + " = NEW." + q;
  }
  const QString view = db::quoteName(kGlassQuery);
  const QString table = db::quoteName("Glass Catalog");
  QString s;
  s += QStringLiteral("CREATE TEMP VIEW %1 AS SELECT %2 FROM %3.%4 ORDER BY Medium;\n")
           .arg(view, cols.join(", "), db::quoteName(kDataFileAlias), table);
  s += QStringLiteral("CREATE TEMP TRIGGER \"Glass Catalog Query Update\" INSTEAD OF UPDATE ON %1 "
                      "BEGIN UPDATE %2 SET %3 WHERE Medium = OLD.Medium; END;\n")
           .arg(view, table, sets.join(", "));
  s += QStringLiteral("CREATE TEMP TRIGGER \"Glass Catalog Query Insert\" INSTEAD OF INSERT ON %1 "
                      "BEGIN INSERT INTO %2 (%3) VALUES (%4); END;\n")
           .arg(view, table, cols.join(", "), newCols.join(", "));
  s += QStringLiteral("CREATE TEMP TRIGGER \"Glass Catalog Query Delete\" INSTEAD OF DELETE ON %1 "
                      "BEGIN DELETE FROM %2 WHERE Medium = OLD.Medium; END;\n")
           .arg(view, table);
  return s;
}

void dropGlassQuery(db::Database& db) {
  // Dropping the view drops its triggers with it.
  db.executeScript(QStringLiteral("DROP VIEW IF EXISTS temp.%1;").arg(db::quoteName(kGlassQuery)));
}

const QString kRenameTrigger = QStringLiteral("Rx Rename Detail");

// A prescription renamed in [Rx] takes its surface rows along, in the data file and in the working
// copy, in the same statement: the list lets the user type a new name, and a name that its rows
// no longer carry would leave the prescription without surfaces. The trigger lives in the
// connection, so it serves every data file linked, also one made elsewhere; the bodies name their
// tables unqualified, as a trigger must, and they resolve to the data file and the program database.
QString renameTriggerScript() {
  return QStringLiteral("CREATE TEMP TRIGGER %1 AFTER UPDATE OF RxName ON %2.%3 "
                        "WHEN NEW.RxName IS NOT OLD.RxName BEGIN "
                        "UPDATE %4 SET RxName = NEW.RxName WHERE RxName = OLD.RxName; "
                        "UPDATE %5 SET RxName = NEW.RxName WHERE RxName = OLD.RxName; END;\n")
      .arg(db::quoteName(kRenameTrigger), db::quoteName(kDataFileAlias), db::quoteName("Rx"),
           db::quoteName("Rx Detail"), db::quoteName(optics::kWorkingCopyTable));
}

void dropRenameTrigger(db::Database& db) {
  db.executeScript(QStringLiteral("DROP TRIGGER IF EXISTS temp.%1;").arg(db::quoteName(kRenameTrigger)));
}

}  // namespace

QString ResolveDataPath() {
  // A relative folder is taken from the working folder at start, once: every path the program
  // makes from it and records (the link to the data file) names the same files from then on.
  QString path = qEnvironmentVariable("VELMORA_DATA_PATH");
  if (!path.isEmpty()) return withoutTrailingSeparator(QDir(path).absolutePath());
  // The XDG rules: a relative XDG_DATA_HOME is invalid and ignored.
  QString base = qEnvironmentVariable("XDG_DATA_HOME");
  if (base.isEmpty() || QDir::isRelativePath(base)) {
    const QString home = HomeFolder();
    if (home.isEmpty()) return {};
    base = home + "/.local/share";
  }
  return withoutTrailingSeparator(base + "/Velmora");
}

void SetDataPaths(AppState& state) {
  state.app.DataPath = ResolveDataPath();
  state.app.DbFile = state.app.DataPath + "/" + kProgramDbName;
}

void OpenProgramDb(AppState& state, Upgrade upgrade) {
  state.app.ProgramDb.reset();
  auto db = db::Database::open(state.app.DbFile);
  // One program uses a data folder (app/data_folder_lock.h) and nothing else opens its program
  // database while it runs: held exclusively, the reads and commits of every trace spare the
  // file's locks and the journal's making and deleting.
  db->holdExclusively();
  // Damage inside a table's pages escapes the open's read of the schema and would surface later,
  // in the middle of the load, as a bare engine error that names no file: the pages are looked
  // at once here.
  if (db->scalar(QStringLiteral("PRAGMA main.quick_check(1)")).toString() != QLatin1String("ok"))
    throw db::DbError(db::kErrCorrupt, QStringLiteral("'%1' is not a Velmora database: database disk image is malformed")
                                           .arg(state.app.DbFile));
  state.app.ProgramDb = std::move(db);
  // A file of an earlier version that cannot be brought up to date still works as it is.
  if (upgrade == Upgrade::Yes) SkipFailedStep(state.skippedSteps, [&] { UpgradeProgramDb(*state.app.ProgramDb); });
}

void AttachDataFile(db::Database& db, const QString& path) {
  dropGlassQuery(db);
  dropRenameTrigger(db);
  if (db.isAttached(kDataFileAlias)) db.detach(kDataFileAlias);
  // ATTACH would make an empty database of a missing file; a missing link is an error instead.
  if (!FileExists(path))
    throw db::DbError(db::kErrCantOpen, QStringLiteral("Could not find file '%1'.").arg(path));
  db.attach(path, kDataFileAlias);
  try {
    for (const QString& t : {QStringLiteral("Rx"), QStringLiteral("Rx Detail"), QStringLiteral("Glass Catalog")})
      if (!db.hasTable(t, kDataFileAlias))
        throw db::DbError(db::kErrError, QStringLiteral("Could not find the table '%1' in '%2'.").arg(t, path));
    db.executeScript(glassQueryScript());
    db.executeScript(renameTriggerScript());
  } catch (const db::DbError& e) {
    // The file is let go again. When that fails as well, the message says so after the first
    // failure (the next attach detaches what was left).
    QString left;
    try {
      dropGlassQuery(db);
      dropRenameTrigger(db);
      db.detach(kDataFileAlias);
    } catch (const db::DbError& undo) {
      left = QStringLiteral(" (and it stays linked: %1)").arg(undo.message());
    }
    // A file that is no database shows up at the first read of its schema.
    if (e.number() == db::kErrNotADb)
      throw db::DbError(e.number(), QStringLiteral("'%1' is not a Velmora database: %2").arg(path, e.message()) + left);
    if (!left.isEmpty()) throw db::DbError(e.number(), e.message() + left);
    throw;
  }
}

db::Database& ProgramDb(AppState& state) {
  if (!state.app.ProgramDb) throw db::DbError(db::kErrMisuse, QStringLiteral("The program database is not open."));
  return *state.app.ProgramDb;
}

int RunSQL(AppState& state, const QString& sql, const db::Params& params) {
  return ProgramDb(state).execute(sql, params);
}

Value DLookup(AppState& state, const QString& field, const QString& table, const QString& criteria,
              const Value& defaultValue, const db::Params& params) {
  try {
    QString sql = QStringLiteral("SELECT * FROM %1").arg(db::quoteName(table));
    if (!criteria.isEmpty()) sql += " WHERE " + criteria;
    // The first row is all that is read.
    sql += " LIMIT 1";
    auto rs = ProgramDb(state).query(sql, params);
    if (criteria.isEmpty()) {
      rs->moveFirst();
      Value v = rs->value(field);  // an empty table: "No current record."
      return v.isNull() ? defaultValue : v;
    }
    if (rs->recordCount() == 0) return defaultValue;
    rs->moveFirst();
    return rs->value(field);
  } catch (const db::DbError& e) {
    if (state.dialogs)
      state.dialogs->msgBox(QStringLiteral("Error (%1): %2 in DLookup").arg(e.number()).arg(e.message()),
                            vbInformation);
    return Value();
  }
}

double NzNum(const Value& v) {
  if (v.isNull() || v.isEmpty()) return 0;
  if (v.isNumber()) return v.number();
  bool ok = false;
  double d = v.toDouble(&ok);
  // "INF" and "NaN" read as numbers to the C++ parser but are no numbers to the program.
  if (!ok || !std::isfinite(d)) return 0;
  return d;
}

QString LinkPathToStore(const QString& dataPath, const QString& file) {
  const QString folder = withoutTrailingSeparator(dataPath);
  const QString path = QDir::cleanPath(file);
  if (!QDir::isAbsolutePath(path)) return path;
  if (path.startsWith(folder + QLatin1Char('/'))) return path.mid(folder.size() + 1);
  return path;
}

QString ResolveLinkPath(const QString& dataPath, const QString& stored) {
  if (stored.isEmpty() || QDir::isAbsolutePath(stored)) return stored;
  return withoutTrailingSeparator(dataPath) + QLatin1Char('/') + stored;
}

bool SamePathNoCase(const QString& a, const QString& b) {
  return QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
}

}  // namespace vm::app
