#pragma once
// A lock file that one program at a time holds: an exclusive advisory lock (flock) on it, which
// the kernel drops when the program ends, however it ends. What the file holds does not count
// (the number of the program that holds it, for a person who looks), so an empty or half-written
// file left by a power loss, or one a program that died left behind, is taken over.
#include <QString>

namespace vm {

class FolderLock {
 public:
  enum class Result {
    Taken,
    Held,         // another program holds it
    CannotWrite,  // the lock file cannot be made or written (error() is the errno)
  };

  FolderLock() = default;
  ~FolderLock() { release(); }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the lock of file, without waiting; makes the file when it is not there.
  Result tryTake(const QString& file);
  int error() const { return error_; }
  // Removes the lock file, then lets go: while it is held nobody else can have locked it.
  void release();

 private:
  int fd_ = -1;
  int error_ = 0;
  QString file_;
};

}  // namespace vm
