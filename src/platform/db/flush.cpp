/*
 * Flushes a file, or a folder's entries, to disk with fsync and returns 0 or the failing errno.
 * The sync counter hears of each flush before it starts and again only once it has succeeded.
 */
#include "platform/db/flush.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "platform/db/sync_counter.h"

namespace vm::db {

namespace {

int Flush(const QString& path, int flags) {
  NoteOwnFlush(path);
  const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
  if (fd < 0) return errno;
  const int rc = ::fsync(fd);
  // errno is kept before close, which may overwrite it.
  const int err = errno;
  ::close(fd);
  if (rc != 0) return err;
  NoteOwnFlushed(path, (flags & O_DIRECTORY) != 0);
  return 0;
}

}  // namespace

int FlushFile(const QString& path) { return Flush(path, O_RDONLY); }
int FlushFolder(const QString& path) { return Flush(path, O_RDONLY | O_DIRECTORY); }

}  // namespace vm::db
