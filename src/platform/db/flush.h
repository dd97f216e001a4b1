#pragma once
// The program's own flushes to the disk, of files SQLite does not write for it (a compacted copy
// before it takes the original's place, a folder whose entries a rename changed). They go
// through here so that db::SyncCounter counts them with SQLite's own.
#include <QString>

namespace vm::db {

// fsync of the file, or of the folder (its entries), at path: 0, or the errno of the failure.
int FlushFile(const QString& path);
int FlushFolder(const QString& path);

}  // namespace vm::db
