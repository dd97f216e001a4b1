#include "app/data_folder_lock.h"

#include <QFileInfo>
#include <QLockFile>

namespace vm::app {

QString DataFolderInUseMessage(const QString& dataPath) {
  return QStringLiteral("Velmora is already running with the data folder '%1'.").arg(dataPath);
}

QString DataFolderReadOnlyMessage(const QString& dataPath) {
  return QStringLiteral("Velmora cannot write in its data folder '%1': the folder is read-only, or you may not "
                        "write in it.")
             .arg(dataPath) +
         QStringLiteral("\r\n\r\nThis application will terminate. . .");
}

bool LockDataFolder(AppState& s) {
  auto lock = std::make_shared<QLockFile>(s.app.DataPath + QLatin1Char('/') + kLockFileName);
  // Never stale by age: a program may run for days. A lock whose program is gone is stale all
  // the same (QLockFile checks the process it names).
  lock->setStaleLockTime(0);
  if (lock->tryLock(0)) {
    s.app.dataFolderLock = std::move(lock);
    return true;
  }
  if (lock->error() != QLockFile::LockFailedError) {
    // A folder that is there but takes no new file cannot hold the program database's journal
    // either: every change would fail. A missing folder is left to the opening of the program
    // database, which names the missing file.
    if (!QFileInfo(s.app.DataPath).isDir()) return true;
    if (s.dialogs) s.dialogs->msgBox(DataFolderReadOnlyMessage(s.app.DataPath), vbOKOnly | vbExclamation);
    return false;
  }
  if (s.dialogs) s.dialogs->msgBox(DataFolderInUseMessage(s.app.DataPath), vbOKOnly | vbExclamation);
  return false;
}

}  // namespace vm::app
