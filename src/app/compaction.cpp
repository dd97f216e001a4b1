#include "app/compaction.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

#include "app/app_state.h"
#include "app/program_db.h"
#include "platform/db/database.h"

namespace vm::app {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A failure of the file system: run-time error 75, "Path/File access error".
RuntimeError FileError(const QString& what) { return RuntimeError(75, what); }

// The data file path of the request: its first line, without a line end.
bool readFirstLine(const QString& file, QString* line) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) throw FileError(QStringLiteral("cannot read the request"));
  QTextStream in(&f);
  if (in.atEnd()) return false;
  *line = in.readLine();
  return true;
}

void syncPath(const QString& path, int flags) {
  int fd = ::open(QFile::encodeName(path).constData(), flags);
  if (fd < 0) throw FileError(QStringLiteral("cannot open ") + path);
  int rc = ::fsync(fd);
  ::close(fd);
  if (rc != 0) throw FileError(QStringLiteral("cannot sync ") + path);
}

bool samePath(const QString& a, const QString& b) {
  if (a.isEmpty() || b.isEmpty()) return false;
  QFileInfo fa(a), fb(b);
  if (QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath())) return true;
  return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}

// A refused request. Its text is not shown: the user reads the one compaction message.
RuntimeError CompactionFailed(const char* why) { return RuntimeError(0, QString::fromLatin1(why)); }

// The scratch copy of an earlier compaction that did not finish (the program ended between the
// copy and its rename, or during the copy), with the journal SQLite keeps beside it while it
// writes. The copies only ever replace a database by rename, so the databases are whole and the
// scratch files can go. False when one is still there afterwards; the user is told either way.
bool ClearLeftover(Dialogs& dialogs, const QString& target) {
  QStringList found;
  for (const QString& file : {target, target + QStringLiteral("-journal")}) {
    const QFileInfo info(file);
    if (info.exists() || info.isSymLink()) found << file;
  }
  if (found.isEmpty()) return true;
  QString failure;
  for (const QString& file : found) {
    if (QFileInfo(file).isDir()) failure = QStringLiteral("'%1' is a folder").arg(file);
    else if (!QFile::remove(file) && failure.isEmpty()) failure = QStringLiteral("'%1' cannot be deleted").arg(file);
  }
  if (failure.isEmpty()) {
    dialogs.msgBox(kLeftoverRemoved);
    return true;
  }
  dialogs.msgBox(QStringLiteral("A compaction that did not finish left its scratch file behind, and ") + failure +
                 QStringLiteral(".") + kCrLf +
                 QStringLiteral("Remove it, then select 'vl Maintenance' from the application file menu again."));
  return false;
}

}  // namespace

const QString kLeftoverRemoved =
    QStringLiteral("The data folder held the scratch file 'temp.tvl' of a compaction, which is left only when a "
                   "compaction does not finish; it has been removed.") +
    kCrLf + QStringLiteral("The database files are whole: a compaction replaces them only with a finished copy.");

bool DatabaseInUse(const QString& path) {
  try {
    auto db = db::Database::open(path);
    db->setBusyTimeout(0);
    db->execute(QStringLiteral("BEGIN EXCLUSIVE"));
    db->execute(QStringLiteral("ROLLBACK"));
    return false;
  } catch (const db::DbError&) {
    return true;
  }
}

void CompactInto(const QString& source, const QString& target) {
  // Never written over: a file there now is not this run's (CompactOnRequest clears what an
  // earlier compaction left before it starts).
  if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
    throw FileError(QStringLiteral("the compaction target already exists"));
  try {
    auto db = db::Database::open(source);
    db->vacuumInto(target);
  } catch (...) {
    QFile::remove(target);  // a partial copy would block every later compaction
    throw;
  }
  // VACUUM INTO does not sync its output: make the copy durable before it can replace the
  // original, or a power loss could leave a renamed but incomplete file.
  syncPath(target, O_RDONLY);
}

void ReplaceAtomically(const QString& target, const QString& file) {
  // Not "delete the original, then rename the copy": a crash between the two would leave no
  // file under the name at all. rename() replaces the old file in one step.
  if (std::rename(QFile::encodeName(target).constData(), QFile::encodeName(file).constData()) != 0)
    throw FileError(QStringLiteral("cannot rename ") + target);
  syncPath(QFileInfo(file).absolutePath(), O_RDONLY | O_DIRECTORY);
}

void CompactOnRequest(AppState& s, const QString& tempDir, const CompactionHooks& hooks) {
  Dialogs& dialogs = *s.dialogs;
  const QString request = tempDir + QStringLiteral("compact.tmp");
  QFileInfo requestInfo(request);
  const QString target = s.app.DataPath + QStringLiteral("/temp.tvl");
  if (!ClearLeftover(dialogs, target)) {
    // The compaction could not run: the request goes, as after any failure, and the message
    // above is the one that tells why.
    if (requestInfo.isFile()) QFile::remove(request);
    return;
  }
  if (!requestInfo.exists() || !requestInfo.isFile()) return;

  auto step = [&](CompactStep st) {
    if (hooks.atStep) hooks.atStep(st);
  };
  const QString defaultData = s.app.DataPath + QStringLiteral("/Velmora_data.lgf");
  try {
    // The request names a file to delete and replace: act only on the data file the program
    // itself links (or its default file), never on another path or through a symbolic link.
    QString linked;
    if (s.app.ProgramDb) {
      Value v = s.app.ProgramDb->scalar(QStringLiteral("SELECT [LinkFilePath] FROM [Program Defaults]"));
      linked = ResolveLinkPath(s.app.DataPath, v.toString());
    }
    s.app.ProgramDb.reset();

    QString dataFile;
    if (!readFirstLine(request, &dataFile) || dataFile.isEmpty())
      throw CompactionFailed("the request names no file");
    QFileInfo dataInfo(dataFile);
    if (dataInfo.isSymLink()) throw CompactionFailed("the request names a symbolic link");
    if (dataInfo.exists() && (!dataInfo.isFile() || !(samePath(dataFile, linked) || samePath(dataFile, defaultData))))
      throw CompactionFailed("the request names a file that is not the linked data file");

    dialogs.msgBox(QStringLiteral("Application database compacting will proceed. . ."));
    if (DatabaseInUse(s.app.DbFile)) throw CompactionFailed("the program database is in use");
    // VACUUM INTO has written and synced the whole copy when CompactInto returns.
    CompactInto(s.app.DbFile, target);
    step(CompactStep::ProgramCopied);
    ReplaceAtomically(target, s.app.DbFile);
    step(CompactStep::ProgramReplaced);
    dialogs.msgBox(QStringLiteral(
        "Compaction Complete! Compacting of the linked database file will now proceed. . ."));
    QFile::remove(request);

    if (dataInfo.exists() && dataInfo.isFile()) {
      if (DatabaseInUse(dataFile)) {
        dialogs.msgBox(QStringLiteral("The linked database could not be compacted at this time."));
        return;
      }
      CompactInto(dataFile, target);
      step(CompactStep::DataCopied);
      ReplaceAtomically(target, dataFile);
      step(CompactStep::DataReplaced);
      dialogs.msgBox(QStringLiteral("Compaction Complete!"));
    }
  } catch (const RuntimeError&) {
    // db::DbError, file-system failures and refused requests alike: drop the request so the
    // next start does not try again, and tell the user.
    if (QFileInfo::exists(request)) QFile::remove(request);
    dialogs.msgBox(QStringLiteral("One or both Velmora database files could not be compacted. Make sure "
                                  "that no other users have the application") +
                   kCrLf +
                   QStringLiteral("or the lens and glass data (.lgf) file open. Then select 'vl Maintenance' "
                                  "from the application file menu again."));
  }
}

}  // namespace vm::app
