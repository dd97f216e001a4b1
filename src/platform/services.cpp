/*
 * Finds per-user places on a POSIX system: a private temporary folder, the home folder, and
 * whether a path names a visible regular file.
 */
#include "platform/services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace vm {

namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// The folder exists (or was just made), is a real directory owned by this user and open to
// nobody else.
bool ownPrivateFolder(const QString& path) {
  // A missing folder is made with owner-only permissions; an existing one is checked instead, and
  // a symlink, a non-directory or a folder owned by another user is refused.
  if (!QFileInfo(path).exists() && !QDir().mkdir(path, kOwnerOnly)) return false;
  const QFileInfo fi(path);
  if (fi.isSymLink() || !fi.isDir() || fi.ownerId() != ::getuid()) return false;
  // Any permission bit other than the owner's or the current user's resets the folder to
  // owner-only, and the result is then that reset's success.
  if ((fi.permissions() & ~(kOwnerOnly | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser)) != 0)
    return QFile::setPermissions(path, kOwnerOnly);
  return true;
}

}  // namespace

QString GetTempDir() {
  const QString own = QDir::tempPath() + "/velmora-" + QString::number(::getuid());
  if (ownPrivateFolder(own)) return own + "/";
  const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
  QDir().mkpath(cache);
  const QString fallback = cache + "/velmora-tmp";
  ownPrivateFolder(fallback);
  return fallback + "/";
}

QString HomeFolder() {
  const QString home = qEnvironmentVariable("HOME");
  if (!home.isEmpty()) return home;
  // getpwuid_r with a buffer of the size the system suggests.
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it has no suggestion; 16384 bytes are used then.
  std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 16384));
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
    return {};
  return QFile::decodeName(found->pw_dir);
}

bool FileExists(const QString& path) {
  if (path.isEmpty() || path.contains(QChar(0))) return false;
  const QFileInfo fi(path);
  // Directories and names that start with a dot count as absent.
  return fi.isFile() && !fi.fileName().startsWith('.');
}

}  // namespace vm
