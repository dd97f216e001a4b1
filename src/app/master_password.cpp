/*
 * Keeps the master password as a hash in one file of the data folder. ReadMasterPasswordHash takes
 * the file's first line and keeps it only when password::IsHashed accepts it. WriteMasterPassword
 * hashes the plain text, writes it to a .tmp file beside the target, syncs it and renames it over
 * the target; an empty text removes the file instead.
 */
#include "app/master_password.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "platform/password.h"
#include "platform/runtime_error.h"

namespace vm::app {

QString MasterPasswordPath(const QString& dataPath) { return dataPath + u'/' + kMasterPasswordFile; }

QString ReadMasterPasswordHash(const QString& dataPath) {
  QFile f(MasterPasswordPath(dataPath));
  if (!QFileInfo(f.fileName()).isFile() || !f.open(QIODevice::ReadOnly)) return {};
  const QString line = QString::fromLatin1(f.readLine(512)).trimmed();
  return password::IsHashed(line) ? line : QString();
}

bool WriteMasterPassword(const QString& dataPath, const QString& plain, QString* error) {
  const QString path = MasterPasswordPath(dataPath);
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  if (plain.isEmpty()) {
    if (QFile::exists(path) && !QFile::remove(path)) return fail("cannot remove " + path);
    return true;
  }
  QString hash;
  try {
    hash = password::Hash(plain);
  } catch (const RuntimeError& e) {
    return fail(e.message());
  }
  // Written beside the target with 0600 from the start (never briefly readable by others),
  // then renamed over it, so a crash leaves the old setting or the new one.
  const QByteArray tmp = QFile::encodeName(path + ".tmp");
  ::unlink(tmp.constData());
  // O_EXCL refuses a file that already exists, which is why a leftover .tmp is unlinked just
  // before; the 0600 mode takes effect because the file is always created here.
  const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
  const QByteArray data = hash.toLatin1() + '\n';
  bool ok = ::write(fd, data.constData(), size_t(data.size())) == data.size() && ::fsync(fd) == 0;
  // The descriptor is closed even when the write or fsync failed, and a failing close fails the
  // whole call.
  ok = (::close(fd) == 0) && ok;
  if (!ok || ::rename(tmp.constData(), QFile::encodeName(path).constData()) != 0) {
    const QString why = QString::fromLocal8Bit(std::strerror(errno));
    ::unlink(tmp.constData());
    return fail(why);
  }
  return true;
}

}  // namespace vm::app
