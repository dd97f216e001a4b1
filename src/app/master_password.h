#pragma once
// The master password: an installation setting that unlocks the author name of the defaults
// dialog besides the stored password. It lives in its own file of the data folder, readable and
// writable by the user only (mode 0600), holding the hashed form of platform/password.h and
// never the password itself. Without the file only the stored password unlocks.
#include <QString>

namespace vm::app {

inline const QString kMasterPasswordFile = QStringLiteral("Velmora_master.pw");

// DataPath + "/Velmora_master.pw".
QString MasterPasswordPath(const QString& dataPath);

// The stored hash, or "" when there is no file, it cannot be read, or it holds anything but a
// well-formed hash (a plain text there is ignored: the master password is never kept in clear).
QString ReadMasterPasswordHash(const QString& dataPath);

// Hashes plain and stores it, replacing an earlier setting atomically; the file is created with
// mode 0600. An empty plain removes the setting. Returns false with a reason in error.
bool WriteMasterPassword(const QString& dataPath, const QString& plain, QString* error = nullptr);

}  // namespace vm::app
