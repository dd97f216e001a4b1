#pragma once
// Counts the flushes SQLite asks of the file system: a shim file system (VFS) made the default
// while a SyncCounter lives, passing every call on to the one it replaced and counting each
// xSync of a file (a database, a journal, a super-journal) and each deletion that syncs its
// folder, and the program's own flushes (db::FlushFile, db::FlushFolder). Connections opened while it is registered are counted; the tests and benchmarks use
// it to show which commands make a file durable and how often, and the kill tests to end the
// process at a chosen file operation.
#include <QString>
#include <functional>
#include <map>

namespace vm::db {

class SyncCounter {
 public:
  SyncCounter();   // registers the shim as the default file system
  ~SyncCounter();  // the previous default again; connections opened meanwhile must be closed
  SyncCounter(const SyncCounter&) = delete;
  SyncCounter& operator=(const SyncCounter&) = delete;

  // Syncs since the start or the last reset: all of them, and those of the files whose name
  // ends with suffix ("Velmora.tvl-journal", ".lgf"); a folder synced at a deletion counts
  // under the deleted file's name.
  int total() const;
  int of(const QString& suffix) const;
  // Every file synced, with its count.
  const std::map<QString, int>& byFile() const;
  void reset();

  // For the kill tests: the writes, truncations, syncs and deletions of files since the last
  // call; with a positive n the process is killed (SIGKILL, as a crash or kill -9 ends it) just
  // before the n-th of them from now, that call not made.
  int fileCalls() const;
  void killAtFileCall(int n);

  // A full disk: while on, every write SQLite makes fails as one on a disk with no space left
  // (SQLITE_FULL, what the engine makes of ENOSPC), and so does every write of the program's own
  // files (db::ReplacingFile: ENOSPC).
  void diskFull(bool on);
  // A disk that fails its flushes: while on, every sync fails (SQLITE_IOERR_FSYNC), so the
  // statements of a transaction succeed and its commit fails.
  void failSyncs(bool on);
  // A disk or a system that refuses writes: while err is not 0, every write SQLite makes fails
  // as the unix file system reports one that failed with errno err (SQLITE_IOERR_WRITE, the
  // errno told by the file system's last error): EIO for a failing disk, EPERM for a file made
  // immutable. 0: writes work.
  void failWrites(int err);
  // A file made read-only (chmod a-w) for a user who is not its owner's superuser: while set,
  // every database file opened whose name ends with suffix is opened as SQLite opens one it may
  // not write, read-only, and every write to it fails (SQLITE_READONLY). Empty: none.
  void readOnly(const QString& suffix);

  // What a power loss would keep depends on what was made durable: told after each successful
  // flush of a file (its content) or of a folder (its entries), SQLite's and the program's own,
  // and after each file made (a new file has no durable content yet). SQLite's first sync of a
  // journal it made also flushes its folder (the unix file system does), told as such. Null:
  // nobody listens.
  enum class Event { Created, FileFlushed, FolderFlushed };
  void observe(std::function<void(Event, const QString& path)> observer);
};

// A flush the program makes itself (platform/db/flush.h), counted under path (a folder under its
// own path) while a SyncCounter lives.
void NoteOwnFlush(const QString& path);
// The same flush made: a file's content, or a folder's entries, are durable now.
void NoteOwnFlushed(const QString& path, bool folder);
// A file the program made itself (a scratch file beside the one it replaces).
void NoteOwnCreated(const QString& path);
// The error the program's own writes fail with while a SyncCounter fails writes (ENOSPC), else 0.
int OwnWriteError();

}  // namespace vm::db
