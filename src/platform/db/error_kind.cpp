#include "platform/db/error_kind.h"

#include <sqlite3.h>

namespace vm::db {

ErrorKind KindOf(int code) {
  switch (code & 0xff) {  // the primary code of an extended one
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return ErrorKind::InUse;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return ErrorKind::Damaged;
    case SQLITE_READONLY: return ErrorKind::ReadOnly;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH: return ErrorKind::CannotOpen;
    case SQLITE_FULL: return ErrorKind::Full;
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_TOOBIG: return ErrorKind::ValueRefused;
    default: return ErrorKind::Other;
  }
}

}  // namespace vm::db
