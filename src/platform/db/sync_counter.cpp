/*
 * Implements SyncCounter through one heap-allocated Shim. The constructor builds a sqlite3_vfs
 * whose xOpen wraps each file in a ShimFile placed in front of the real file system's own file,
 * and registers it as the default. Every I/O call passes through the wrappers to the real file.
 * Writes, truncations, syncs and syncing deletions first count a file call that may kill the
 * process, and may then be failed as the switches say. Sync counts live in a map under the shim's
 * mutex, the fault switches other than the read-only suffix are atomics read on each call, and the
 * free Note functions add the program's own flushes to the same counts and events.
 */
#include "platform/db/sync_counter.h"

#include <sqlite3.h>

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>

namespace vm::db {

namespace {

// The one registered shim (SQLite knows file systems by name, so one at a time).
struct Shim {
  // vfs is the table registered with SQLite; real is the default it replaced, to which every call
  // is forwarded.
  sqlite3_vfs vfs{};
  sqlite3_vfs* real = nullptr;
  std::mutex lock;
  // Keyed by the decoded path; syncs of nameless temporary files all go under "(temporary)".
  std::map<QString, int> syncs;
  // File calls since killAtFileCall or the last fileCalls; a killAt of 0 or less never kills.
  std::atomic<int> calls{0};
  std::atomic<int> killAt{0};
  std::atomic<bool> full{false};
  std::atomic<bool> syncsFail{false};
  std::atomic<int> writeErrno{0};
  QString readOnlySuffix;  // guarded by lock
  std::function<void(SyncCounter::Event, const QString&)> observer;
};
// Null while no SyncCounter lives; the Note functions, OwnWriteError and Tell check it, the shim's
// callbacks do not.
Shim* gShim = nullptr;

void Tell(SyncCounter::Event e, const QString& path) {
  if (gShim && gShim->observer) gShim->observer(e, path);
}

// One more write, truncation, sync or deletion: the one the process is to die before?
void FileCall() {
  // Pre-increment, so with killAtFileCall(3) the first two calls pass and the third sees n == 3
  // and raises before doing anything.
  const int n = ++gShim->calls;
  if (gShim->killAt > 0 && n >= gShim->killAt) std::raise(SIGKILL);
}

void Count(const char* path) {
  std::lock_guard<std::mutex> hold(gShim->lock);
  ++gShim->syncs[path ? QFile::decodeName(path) : QStringLiteral("(temporary)")];
}

// A file of the shim: its name, then the real file system's file right behind it.
struct ShimFile {
  // base must stay the first member: the sqlite3_file pointer SQLite passes in is the ShimFile
  // itself, which is what Of relies on.
  sqlite3_file base;
  const char* path;
  // A journal opened to be made: the unix file system flushes its folder at its first sync.
  bool folderAtFirstSync;
  // The real file system's file lives right after the ShimFile in the same block, which is why
  // szOsFile adds the two sizes.
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

ShimFile* Of(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f); }
sqlite3_file* Real(sqlite3_file* f) { return Of(f)->real(); }

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 at) { return Real(f)->pMethods->xRead(Real(f), p, n, at); }
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
  // Counted before any injected fault, so a failed write is still a file call and can be the kill
  // point.
  FileCall();
  // Disk full is checked before failWrites, so it wins when both are set; the real file is never
  // touched.
  if (gShim->full) return SQLITE_FULL;
  if (const int err = gShim->writeErrno) {
    // errno set as a failed unix write leaves it; GetLastError reports the same value.
    errno = err;
    return SQLITE_IOERR_WRITE;
  }
  return Real(f)->pMethods->xWrite(Real(f), p, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  FileCall();
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
  FileCall();
  // Counted before the fault check and the real sync, so a sync that fails still counts.
  Count(Of(f)->path);
  if (gShim->syncsFail) return SQLITE_IOERR_FSYNC;
  const int rc = Real(f)->pMethods->xSync(Real(f), flags);
  // Events only for a successful sync of a named file.
  if (rc == SQLITE_OK && Of(f)->path) {
    const QString path = QFile::decodeName(Of(f)->path);
    Tell(SyncCounter::Event::FileFlushed, path);
    if (Of(f)->folderAtFirstSync) Tell(SyncCounter::Event::FolderFlushed, QFileInfo(path).absolutePath());
  }
  // Cleared after any sync that reached the real file system, so only the first such sync reports
  // the folder; a sync failed by failSyncs returns above and leaves it set.
  Of(f)->folderAtFirstSync = false;
  return rc;
}
// Pure forwarding: sizes, locks, shared memory and memory mapping are neither counted nor failed.
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return Real(f)->pMethods->xFetch(Real(f), at, n, out); }
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), at, p); }

// Version 3 of the method table, in the field order of sqlite3_io_methods, so the WAL
// shared-memory and fetch entries are forwarded too.
const sqlite3_io_methods kMethods = {3,        Close,         Read,       Write,     Truncate,
                                     Sync,     FileSize,      Lock,       Unlock,    CheckReservedLock,
                                     FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock,
                                     ShmBarrier, ShmUnmap,    Fetch,      Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  ShimFile* file = Of(f);
  // No methods until the real open has filled its own, so a failed open leaves nothing for SQLite
  // to call.
  file->base.pMethods = nullptr;
  file->path = name;  // SQLite keeps the name alive while the file is open
  const int type = flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL | SQLITE_OPEN_WAL);
  // Only a named journal, super-journal or WAL opened with CREATE.
  file->folderAtFirstSync = name && (flags & SQLITE_OPEN_CREATE) && type != 0;
  struct stat before {};
  // Checked before the open to learn whether the open created the file; a nameless temporary file
  // counts as existing, so it gets no Created event.
  const bool existed = !name || ::stat(name, &before) == 0;
  // Only a main database opened read-write is redirected, and CREATE is dropped with READWRITE.
  // The suffix match is case-sensitive.
  if (name && (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READWRITE)) {
    std::lock_guard<std::mutex> hold(gShim->lock);
    const QString& suffix = gShim->readOnlySuffix;
    if (!suffix.isEmpty() && QFile::decodeName(name).endsWith(suffix))
      flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  }
  // Opened into the space behind the ShimFile, with the flags as possibly rewritten above.
  const int rc = gShim->real->xOpen(gShim->real, name, file->real(), flags, outFlags);
  // A file whose real open failed has no methods: SQLite then calls no xClose on it.
  if (file->real()->pMethods) file->base.pMethods = &kMethods;
  if (rc == SQLITE_OK && !existed) Tell(SyncCounter::Event::Created, QFile::decodeName(name));
  return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncFolder) {
  FileCall();
  // Only a deletion that syncs its folder counts as a sync, under the deleted file's name.
  if (syncFolder) Count(name);
  const int rc = gShim->real->xDelete(gShim->real, name, syncFolder);
  if (rc == SQLITE_OK && syncFolder) Tell(SyncCounter::Event::FolderFlushed, QFileInfo(QFile::decodeName(name)).absolutePath());
  return rc;
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return gShim->real->xAccess(gShim->real, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return gShim->real->xFullPathname(gShim->real, name, n, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return gShim->real->xDlOpen(gShim->real, name); }
void DlError(sqlite3_vfs*, int n, char* out) { gShim->real->xDlError(gShim->real, n, out); }
void (*DlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return gShim->real->xDlSym(gShim->real, h, sym); }
void DlClose(sqlite3_vfs*, void* h) { gShim->real->xDlClose(gShim->real, h); }
int Randomness(sqlite3_vfs*, int n, char* out) { return gShim->real->xRandomness(gShim->real, n, out); }
int Sleep(sqlite3_vfs*, int us) { return gShim->real->xSleep(gShim->real, us); }
int CurrentTime(sqlite3_vfs*, double* out) { return gShim->real->xCurrentTime(gShim->real, out); }
int GetLastError(sqlite3_vfs*, int n, char* out) {
  // While failWrites is set, every query for the last error reports err, not the real one.
  if (const int err = gShim->writeErrno) return err;
  return gShim->real->xGetLastError(gShim->real, n, out);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return gShim->real->xCurrentTimeInt64(gShim->real, out); }

}  // namespace

SyncCounter::SyncCounter() {
  // Initialised first so that sqlite3_vfs_find can return the default file system.
  sqlite3_initialize();
  gShim = new Shim;
  gShim->real = sqlite3_vfs_find(nullptr);
  sqlite3_vfs& v = gShim->vfs;
  // Version 2: the table fills xCurrentTimeInt64 but none of the system-call hooks of version 3.
  v.iVersion = 2;
  v.szOsFile = static_cast<int>(sizeof(ShimFile)) + gShim->real->szOsFile;
  v.mxPathname = gShim->real->mxPathname;
  v.zName = "velmora-sync-counter";
  v.xOpen = Open;
  v.xDelete = Delete;
  v.xAccess = Access;
  v.xFullPathname = FullPathname;
  v.xDlOpen = DlOpen;
  v.xDlError = DlError;
  v.xDlSym = DlSym;
  v.xDlClose = DlClose;
  v.xRandomness = Randomness;
  v.xSleep = Sleep;
  v.xCurrentTime = CurrentTime;
  v.xGetLastError = GetLastError;
  v.xCurrentTimeInt64 = CurrentTimeInt64;
  sqlite3_vfs_register(&v, 1);
}

SyncCounter::~SyncCounter() {
  // Restores the replaced file system as default before the Shim it points into is freed.
  sqlite3_vfs_unregister(&gShim->vfs);
  sqlite3_vfs_register(gShim->real, 1);
  delete gShim;
  gShim = nullptr;
}

int SyncCounter::total() const {
  std::lock_guard<std::mutex> hold(gShim->lock);
  int n = 0;
  for (const auto& [file, count] : gShim->syncs) n += count;
  return n;
}

// Case-insensitive, so of(".LGF") counts "a.lgf".
int SyncCounter::of(const QString& suffix) const {
  std::lock_guard<std::mutex> hold(gShim->lock);
  int n = 0;
  for (const auto& [file, count] : gShim->syncs)
    if (file.endsWith(suffix, Qt::CaseInsensitive)) n += count;
  return n;
}

const std::map<QString, int>& SyncCounter::byFile() const { return gShim->syncs; }

// exchange(0) reads and restarts the count in one step, so each call returns the calls since the
// previous one.
int SyncCounter::fileCalls() const { return gShim->calls.exchange(0); }

void SyncCounter::killAtFileCall(int n) {
  // Restarted first, so n counts from this call on.
  gShim->calls = 0;
  gShim->killAt = n;
}

void SyncCounter::diskFull(bool on) { gShim->full = on; }

void SyncCounter::failSyncs(bool on) { gShim->syncsFail = on; }

void SyncCounter::failWrites(int err) { gShim->writeErrno = err; }

void SyncCounter::observe(std::function<void(Event, const QString&)> observer) {
  gShim->observer = std::move(observer);
}

void SyncCounter::readOnly(const QString& suffix) {
  std::lock_guard<std::mutex> hold(gShim->lock);
  gShim->readOnlySuffix = suffix;
}

// Counted under path as given; nothing is kept while no counter lives.
void NoteOwnFlush(const QString& path) {
  if (!gShim) return;
  std::lock_guard<std::mutex> hold(gShim->lock);
  ++gShim->syncs[path];
}

void NoteOwnFlushed(const QString& path, bool folder) {
  Tell(folder ? SyncCounter::Event::FolderFlushed : SyncCounter::Event::FileFlushed, path);
}

void NoteOwnCreated(const QString& path) { Tell(SyncCounter::Event::Created, path); }

// Only diskFull reaches the program's own writes; failWrites does not.
int OwnWriteError() { return gShim && gShim->full ? ENOSPC : 0; }

// Only the counts are cleared; the switches, the kill point and the observer stay.
void SyncCounter::reset() {
  std::lock_guard<std::mutex> hold(gShim->lock);
  gShim->syncs.clear();
}

}  // namespace vm::db
