#include "app/data_folder_lock.h"

#include <QLockFile>

namespace vm::app {

QString DataFolderInUseMessage(const QString& dataPath) {
  return QStringLiteral("Velmora is already running with the data folder '%1'.").arg(dataPath);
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
  if (lock->error() != QLockFile::LockFailedError) return true;
  if (s.dialogs) s.dialogs->msgBox(DataFolderInUseMessage(s.app.DataPath), vbOKOnly | vbExclamation);
  return false;
}

}  // namespace vm::app
