/*
 * Maps the engine's result codes, extended or primary, onto the program's error kinds. The
 * two-argument form lets the errno behind an I/O error decide the kind when it names a read-only
 * or full disk.
 */
#include "platform/db/error_kind.h"

#include <sqlite3.h>

namespace vm::db {

ErrorKind KindOf(int code) {
  // An extended code keeps its primary code in its low byte, so masking with 0xff sorts every
  // extended code with its primary one.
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
    case SQLITE_IOERR: return ErrorKind::DiskFault;
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_TOOBIG: return ErrorKind::ValueRefused;
    default: return ErrorKind::Other;
  }
}

ErrorKind KindOf(int code, int systemErrno) {
  if ((code & 0xff) == SQLITE_IOERR) {
    const ErrorKind byErrno = KindOfErrno(systemErrno);
    // Any other errno kind leaves the I/O error to its code's kind, DiskFault.
    if (byErrno == ErrorKind::ReadOnly || byErrno == ErrorKind::Full) return byErrno;
  }
  return KindOf(code);
}

}  // namespace vm::db
