#pragma once
// What an error code of the database engine means for the user of a file (platform/error_kind.h):
// a db::DbError takes its kind from its code.
#include <QString>

#include "platform/error_kind.h"

namespace vm::db {

using vm::ErrorKind;
using vm::PlainReason;

ErrorKind KindOf(int code);
// The same for an error the engine raised over a failure of the file system: an I/O error whose
// errno (sqlite3_system_errno) says why is of that errno's kind (a write the system does not
// allow: read-only; no space: full); the code's kind otherwise.
ErrorKind KindOf(int code, int systemErrno);

inline QString PlainReason(int code, const QString& engineMessage = {}) {
  return PlainReason(KindOf(code), engineMessage);
}

}  // namespace vm::db
