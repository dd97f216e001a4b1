#include "app/data_folder_lock.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "platform/folder_lock.h"

namespace vm::app {

QString DataFolderInUseMessage(const QString& dataPath) {
  return QStringLiteral("Velmora is already running with the data folder '%1': that program holds its lock file "
                        "'%2'.")
      .arg(dataPath, dataPath + QLatin1Char('/') + kLockFileName);
}

QString DataFolderCannotWriteMessage(const QString& dataPath, int error) {
  QString why;
  if (error == ENOSPC || error == EDQUOT)
    why = QStringLiteral("no space is left on its disk");
  else if (error == EROFS || error == EACCES || error == EPERM)
    why = QStringLiteral("the folder is read-only, or you may not write in it");
  else
    why = QString::fromLocal8Bit(std::strerror(error));
  return QStringLiteral("Velmora cannot write in its data folder '%1': %2.").arg(dataPath, why) +
         QStringLiteral("\r\n\r\nThis application will terminate. . .");
}

bool LockDataFolder(AppState& s) {
  auto lock = std::make_unique<FolderLock>();
  switch (lock->tryTake(s.app.DataPath + QLatin1Char('/') + kLockFileName)) {
    case FolderLock::Result::Taken:
      // Owned by the binding until EndProgram resets it.
      s.app.dataFolderLock = std::move(lock);
      return true;
    case FolderLock::Result::Held:
      if (s.dialogs) s.dialogs->msgBox(DataFolderInUseMessage(s.app.DataPath), vbOKOnly | vbExclamation);
      return false;
    case FolderLock::Result::CannotWrite: break;
  }
  // A folder that is there but takes no new file cannot hold the program database's journal
  // either: every change would fail. A missing folder is left to the opening of the program
  // database, which names the missing file.
  if (!QFileInfo(s.app.DataPath).isDir()) return true;
  if (s.dialogs)
    s.dialogs->msgBox(DataFolderCannotWriteMessage(s.app.DataPath, lock->error()), vbOKOnly | vbExclamation);
  return false;
}

}  // namespace vm::app
