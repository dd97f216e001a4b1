#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

namespace vm {

namespace {

int LockNow(int fd) {
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  return rc == 0 ? 0 : errno;
}

// Whether name still names the file open at fd: the program that held the lock may have
// removed the file between our open and our lock, and a lock on a removed file holds nothing.
bool StillNamed(int fd, const QByteArray& name) {
  struct stat held {}, now {};
  return ::fstat(fd, &held) == 0 && ::stat(name.constData(), &now) == 0 && held.st_dev == now.st_dev &&
         held.st_ino == now.st_ino;
}

}  // namespace

FolderLock::Result FolderLock::tryTake(const QString& file) {
  release();
  error_ = 0;
  const QByteArray name = QFile::encodeName(file);
  for (;;) {
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
      error_ = errno;
      return Result::CannotWrite;
    }
    const int err = LockNow(fd);
    if (err != 0) {
      ::close(fd);
      if (err == EWOULDBLOCK) return Result::Held;
      error_ = err;
      return Result::CannotWrite;
    }
    if (!StillNamed(fd, name)) {
      ::close(fd);
      continue;
    }
    // The holder's number, written over what a program before left. A folder whose disk is full
    // fails here, before the program database has to take a change.
    const QByteArray pid = QByteArray::number(static_cast<qint64>(::getpid())) + '\n';
    errno = 0;
    if (::ftruncate(fd, 0) != 0 || ::write(fd, pid.constData(), pid.size()) != pid.size()) {
      error_ = errno != 0 ? errno : EIO;
      ::unlink(name.constData());
      ::close(fd);
      return Result::CannotWrite;
    }
    fd_ = fd;
    file_ = file;
    return Result::Taken;
  }
}

void FolderLock::release() {
  if (fd_ < 0) return;
  ::unlink(QFile::encodeName(file_).constData());
  ::close(fd_);
  fd_ = -1;
}

}  // namespace vm
