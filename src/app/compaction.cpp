#include "app/compaction.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/app_state.h"
#include "app/db_messages.h"
#include "app/program_db.h"
#include "platform/db/database.h"
#include "platform/db/flush.h"
#include "platform/db/replacing_file.h"
#include "platform/file_use_lock.h"

namespace vm::app {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A failure of the file system: run-time error 75, "Path/File access error".
RuntimeError FileError(const QString& what) { return RuntimeError(75, what); }

// The data file path of the request: its first line, without a line end.
bool readFirstLine(const QString& file, QString* line) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
    throw FileError(QStringLiteral("the request '%1' cannot be read").arg(file));
  QTextStream in(&f);
  if (in.atEnd()) return false;
  *line = in.readLine();
  return true;
}

void throwUnlessFlushed(const QString& path, int err) {
  if (err != 0)
    throw FileError(QStringLiteral("'%1' cannot be flushed to the disk (%2)")
                        .arg(path, QString::fromLocal8Bit(std::strerror(err))));
}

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

const QString kCompactionNotDone =
    QStringLiteral("One or both Velmora database files could not be compacted. Make sure that no other users have "
                   "the application") +
    kCrLf +
    QStringLiteral("or the lens and glass data (.lgf) file open. Then select 'vl Maintenance' from the application "
                   "file menu again.");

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
  } catch (const db::DbError& e) {
    // Only a lock of another connection is "in use"; a damaged or unreadable file is not, and
    // its error goes on to say so.
    if (db::KindOf(e.number()) == db::ErrorKind::InUse) return true;
    throw;
  }
}

void CompactInto(const QString& source, const QString& target) {
  // Never written over: a file there now is not this run's (CompactOnRequest clears what an
  // earlier compaction left before it starts).
  if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
    throw FileError(QStringLiteral("its copy '%1' already exists").arg(target));
  try {
    auto db = db::Database::open(source);
    db->vacuumInto(target);
  } catch (...) {
    QFile::remove(target);  // a partial copy would block every later compaction
    throw;
  }
  // VACUUM INTO syncs its output only as far as the connection's settings ask (older engines
  // not at all): make the copy durable before it can replace the original, or a power loss
  // could leave a renamed but incomplete file.
  throwUnlessFlushed(target, db::FlushFile(target));
}

void ReplaceAtomically(const QString& target, const QString& file) {
  // Not "delete the original, then rename the copy": a crash between the two would leave no
  // file under the name at all. rename() replaces the old file in one step.
  if (std::rename(QFile::encodeName(target).constData(), QFile::encodeName(file).constData()) != 0) {
    const int err = errno;
    // The finished copy goes with the failure: left there, the next start would take it for
    // the scratch file of a compaction that did not finish.
    QFile::remove(target);
    throw FileError(QStringLiteral("its copy '%1' cannot take its place (%2)")
                        .arg(target, QString::fromLocal8Bit(std::strerror(err))));
  }
  const QString folder = QFileInfo(file).absolutePath();
  throwUnlessFlushed(folder, db::FlushFolder(folder));
}

QString CompactionBusyMessage(const QString& which, const QString& file) {
  return QStringLiteral("The %1 database could not be compacted at this time: '%2' is open in another program.")
             .arg(which, file) +
         kCrLf + QStringLiteral("The request is kept: the compaction is tried again at the next start.");
}

QString CompactionMissingFileMessage(const QString& file) {
  return QStringLiteral("The lens and glass data file '%1' named by the compaction request does not exist: "
                        "it was not compacted.")
      .arg(file);
}

QString CompactionFailedMessage(const QString& file, const QString& reason) {
  return QStringLiteral("The database file '%1' could not be compacted: %2.").arg(file, reason);
}

namespace {

void AtStep(const CompactionHooks& hooks, CompactStep st) {
  if (hooks.atStep) hooks.atStep(st);
}

// The data file a request names, checked before anything is replaced: it must be a Velmora lens &
// glass data file, an ordinary file named without a symbolic link. Throws FileError for one that
// cannot be compacted; false (the user told) while another program holds it.
bool DataFileMayBeCompacted(Dialogs& dialogs, const QString& dataFile, const QFileInfo& dataInfo) {
  if (dataInfo.isSymLink()) throw FileError(QStringLiteral("it is a symbolic link"));
  if (!dataInfo.isFile()) throw FileError(QStringLiteral("it is not a file"));
  // The copy takes one name's place: every other name (hard link) would keep the old file,
  // and programs linking the file by those names would go on with a file of their own.
  struct stat st {};
  if (::stat(QFile::encodeName(dataFile).constData(), &st) == 0 && st.st_nlink > 1)
    throw FileError(QStringLiteral("it has %1 names (hard links), and its compacted copy could take the "
                                   "place of one of them only")
                        .arg(st.st_nlink));
  const QString problem = DataFileProblem(dataFile);
  if (problem == PlainDbReason(db::ErrorKind::InUse)) {
    dialogs.msgBox(CompactionBusyMessage(QStringLiteral("linked"), dataFile));
    return false;
  }
  if (!problem.isEmpty()) throw FileError(problem);
  return true;
}

// The program database compacted and put in its own place; false (the user told) while another
// program holds it.
bool CompactProgramDb(AppState& s, Dialogs& dialogs, const QString& target, const CompactionHooks& hooks) {
  dialogs.msgBox(QStringLiteral("Application database compacting will proceed. . ."));
  if (DatabaseInUse(s.app.DbFile)) {
    dialogs.msgBox(CompactionBusyMessage(QStringLiteral("application"), s.app.DbFile));
    return false;
  }
  // VACUUM INTO has written and synced the whole copy when CompactInto returns.
  CompactInto(s.app.DbFile, target);
  AtStep(hooks, CompactStep::ProgramCopied);
  ReplaceAtomically(target, s.app.DbFile);
  AtStep(hooks, CompactStep::ProgramReplaced);
  dialogs.msgBox(QStringLiteral(
      "Compaction Complete! Compacting of the linked database file will now proceed. . ."));
  return true;
}

// The data file compacted and put in its own place; false (the user told) while another program
// holds it.
bool CompactDataFile(Dialogs& dialogs, const QString& dataFile, const QString& target, const CompactionHooks& hooks) {
  // Every program that has the file open holds its use (db::Database::attach): the file is
  // replaced only while no other program could be left with the old one.
  FileUseLock use;
  switch (use.tryTake(dataFile, FileUseLock::Mode::Exclusive)) {
    case FileUseLock::Result::Taken: break;
    case FileUseLock::Result::InUse:
      dialogs.msgBox(CompactionBusyMessage(QStringLiteral("linked"), dataFile));
      return false;
    case FileUseLock::Result::NoLockFile: throw FileError(use.failure());
  }
  // A program that takes no such lock (the sqlite3 shell) may still hold the file.
  if (DatabaseInUse(dataFile)) {
    dialogs.msgBox(CompactionBusyMessage(QStringLiteral("linked"), dataFile));
    return false;
  }
  CompactInto(dataFile, target);
  AtStep(hooks, CompactStep::DataCopied);
  ReplaceAtomically(target, dataFile);
  AtStep(hooks, CompactStep::DataReplaced);
  dialogs.msgBox(QStringLiteral("Compaction Complete!"));
  return true;
}

}  // namespace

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

  QString current = request;  // the file being compacted, which a failure names
  try {
    s.app.ProgramDb.reset();

    QString dataFile;
    if (!readFirstLine(request, &dataFile) || dataFile.isEmpty()) {
      QFile::remove(request);
      dialogs.msgBox(kCompactionNotDone);
      return;
    }
    dataFile = ResolveLinkPath(s.app.DataPath, dataFile);
    // The request compacts the file it names, linked now or not (File > Link may have chosen
    // another since): the user's own program wrote it into the user's own temporary folder.
    const QFileInfo dataInfo(dataFile);
    const bool dataThere = dataInfo.exists() || dataInfo.isSymLink();
    current = dataFile;
    // A stale request (the file was moved or deleted since) still compacts the program
    // database; the missing file is named after it.
    if (dataThere && !DataFileMayBeCompacted(dialogs, dataFile, dataInfo)) return;

    current = s.app.DbFile;
    if (!CompactProgramDb(s, dialogs, target, hooks)) return;
    if (!dataThere) {
      QFile::remove(request);
      dialogs.msgBox(CompactionMissingFileMessage(dataFile));
      return;
    }
    current = dataFile;
    if (!CompactDataFile(dialogs, dataFile, target, hooks)) return;
    // Its removal is flushed too: a request back after a power loss would compact again and say
    // so once more.
    db::RemoveFileDurably(request);
  } catch (const RuntimeError& e) {
    // A file that cannot be compacted (damaged, not a data file, a folder that cannot be
    // written): the request goes, since the next start would fail alike, and the user is told
    // which file and why.
    if (QFileInfo::exists(request)) QFile::remove(request);
    dialogs.msgBox(CompactionFailedMessage(current, e.plainReason()));
  }
}

}  // namespace vm::app
