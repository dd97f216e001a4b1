#include "platform/file_use_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <utility>

namespace vm {

FileUseLock::FileUseLock(FileUseLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), failure_(std::move(other.failure_)) {}

FileUseLock& FileUseLock::operator=(FileUseLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = std::exchange(other.fd_, -1);
    failure_ = std::move(other.failure_);
  }
  return *this;
}

QString FileUseLock::lockFileOf(const QString& file) {
  const QFileInfo info(file);
  QString resolved = info.canonicalFilePath();
  if (resolved.isEmpty()) resolved = QDir::cleanPath(info.absoluteFilePath());
  return resolved + QStringLiteral("-lock");
}

FileUseLock::Result FileUseLock::tryTake(const QString& file, Mode mode) {
  release();
  failure_.clear();
  const QString lockFile = lockFileOf(file);
  const QByteArray name = QFile::encodeName(lockFile);
  // Readable and writable by all who may share the database; a lock file made by another user
  // that this one may only read still takes a lock (flock needs no write access).
  int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    const int err = errno;
    failure_ = QStringLiteral("its lock file '%1' cannot be made (%2)")
                   .arg(lockFile, QString::fromLocal8Bit(std::strerror(err)));
    return Result::NoLockFile;
  }
  const int how = (mode == Mode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
  int rc;
  do {
    rc = ::flock(fd, how);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return Result::InUse;
    failure_ = QStringLiteral("its lock file '%1' cannot be locked (%2)")
                   .arg(lockFile, QString::fromLocal8Bit(std::strerror(err)));
    return Result::NoLockFile;
  }
  fd_ = fd;
  return Result::Taken;
}

void FileUseLock::release() {
  if (fd_ < 0) return;
  // The close drops the lock; the lock file stays, since removing it could let two programs
  // lock two different files of one name.
  ::close(fd_);
  fd_ = -1;
}

}  // namespace vm
