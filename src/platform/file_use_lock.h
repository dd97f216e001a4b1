#pragma once
// Who uses a database file that several data folders may link by its path. Every program that
// has the file open holds a shared advisory lock (flock) on the lock file beside it, the file's
// path followed by "-lock"; a compaction, which puts a new file in the old one's place, takes it
// exclusively and so runs only while no other program has the file open. The lock file is a
// separate file, never the database itself: SQLite's own locks on the database (fcntl) would be
// dropped by the close of any other descriptor of the file in the same process.
#include <QString>

namespace vm {

class FileUseLock {
 public:
  enum class Mode { Shared, Exclusive };
  enum class Result {
    Taken,
    InUse,       // another program holds it in the other mode (or exclusively)
    NoLockFile,  // the lock file can neither be made nor opened (failure() says why)
  };

  FileUseLock() = default;
  ~FileUseLock() { release(); }
  FileUseLock(FileUseLock&& other) noexcept;
  FileUseLock& operator=(FileUseLock&& other) noexcept;
  FileUseLock(const FileUseLock&) = delete;
  FileUseLock& operator=(const FileUseLock&) = delete;

  // The lock file of a database file: beside the file its path resolves to (symbolic links,
  // relative paths and "..", followed), so that programs naming one file by different paths
  // take the same lock.
  static QString lockFileOf(const QString& file);

  // Takes the lock of file in mode, without waiting. An earlier lock of this object goes first.
  Result tryTake(const QString& file, Mode mode);
  // Why the lock file could not be used, as the end of a sentence (after NoLockFile).
  const QString& failure() const { return failure_; }
  bool held() const { return fd_ >= 0; }
  void release();

 private:
  int fd_ = -1;
  QString failure_;
};

}  // namespace vm
