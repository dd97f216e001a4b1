#pragma once
// One running program per data folder. The working copy of the current prescription lives in the
// program database of the data folder, so two programs on one folder would save each other's
// surfaces under their own prescription names. The first start takes the lock file in the folder
// (platform/folder_lock.h, a kernel lock that ends with the program); the file goes when the
// program ends, and one left by a program that died, whatever it holds, is taken over.
#include <QString>

#include "app/app_state.h"

namespace vm::app {

inline const QString kLockFileName = QStringLiteral("Velmora.lock");

QString DataFolderInUseMessage(const QString& dataPath);
// Why no file can be made or written in the folder, from the errno (no space left, read-only).
QString DataFolderCannotWriteMessage(const QString& dataPath, int error);

// Takes the lock of s.app.DataPath for the life of the program (s.app.dataFolderLock). When
// another running program holds it: shows DataFolderInUseMessage and returns false, leaving
// everything untouched. A folder where no lock file can be made or written (read-only, not the
// user's to write in, no space left) shows DataFolderCannotWriteMessage and returns false; a
// missing one is not refused here: the opening of its program database tells what is wrong.
bool LockDataFolder(AppState& s);

}  // namespace vm::app
