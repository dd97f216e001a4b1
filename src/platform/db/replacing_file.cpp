#include "platform/db/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/db/flush.h"
#include "platform/db/sync_counter.h"
#include "platform/runtime_error.h"

namespace vm::db {

QString FileWriteCause(int err) {
  if (err == ENOSPC || err == EDQUOT) return QStringLiteral("No space is left on the disk.");
  return QString::fromLocal8Bit(std::strerror(err)) + QLatin1Char('.');
}

ReplacingFile::ReplacingFile(QString path) : path_(std::move(path)) {}

ReplacingFile::~ReplacingFile() {
  if (!done_) cancel();
}

bool ReplacingFile::fail(int err) {
  error_ = err;
  return false;
}

bool ReplacingFile::open() {
  // Beside the file, so that the rename stays within one file system and replaces it in one step.
  QByteArray name = QFile::encodeName(path_) + ".XXXXXX";
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) return fail(errno);
  scratch_ = QFile::decodeName(name);
  NoteOwnCreated(scratch_);
  // mkostemp makes it readable by its owner alone: it takes the mode of the file it replaces, or
  // that of a file made anew.
  struct stat old {};
  if (::stat(QFile::encodeName(path_).constData(), &old) == 0) {
    ::fchmod(fd_, old.st_mode & 07777);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0666 & ~mask);
  }
  return true;
}

bool ReplacingFile::write(QByteArrayView data) {
  if (fd_ < 0) return fail(EBADF);
  if (const int err = OwnWriteError()) return fail(err);
  const char* p = data.data();
  qsizetype left = data.size();
  while (left > 0) {
    const ssize_t n = ::write(fd_, p, static_cast<size_t>(left));
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    p += n;
    left -= n;
  }
  return true;
}

bool ReplacingFile::commit() {
  if (fd_ < 0) return fail(EBADF);
  // A file system that writes late (NFS) reports a failed write at the close.
  const int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0) return fail(errno);
  // The content first: renamed before it is durable, a power loss could leave the name on an
  // empty or partial file.
  if (const int err = FlushFile(scratch_)) return fail(err);
  if (std::rename(QFile::encodeName(scratch_).constData(), QFile::encodeName(path_).constData()) != 0)
    return fail(errno);
  done_ = true;
  // The rename itself: until the folder is flushed, a power loss could bring the old file back.
  if (const int err = FlushFolder(QFileInfo(path_).absolutePath())) return fail(err);
  return true;
}

void ReplacingFile::cancel() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!scratch_.isEmpty()) ::unlink(QFile::encodeName(scratch_).constData());
  done_ = true;
}

QString ReplacingFile::cause() const { return FileWriteCause(error_); }

void WriteFileReplacing(const QString& path, QByteArrayView content) {
  ReplacingFile file(path);
  if (!file.open() || !file.write(content) || !file.commit())
    throw RuntimeError(75, QStringLiteral("'%1' cannot be written: %2").arg(path, file.cause()));
}

int RemoveFileDurably(const QString& path) {
  if (::unlink(QFile::encodeName(path).constData()) != 0) return errno;
  return FlushFolder(QFileInfo(path).absolutePath());
}

}  // namespace vm::db
