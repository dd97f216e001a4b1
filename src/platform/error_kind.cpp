/*
 * Turns a failure's ErrorKind into wording for the user, either as the end of a sentence or as a
 * sentence of its own, and sorts a file system errno into an ErrorKind. The two wording functions
 * share their texts but differ for the kinds without plain words.
 */
#include "platform/error_kind.h"

#include <cerrno>

namespace vm {

// Only Other falls through to the caller's message, so Other with "database is locked" gives that
// text back unchanged.
QString PlainReason(ErrorKind kind, const QString& message) {
  switch (kind) {
    case ErrorKind::InUse: return QStringLiteral("the file is in use by another program");
    case ErrorKind::Damaged: return QStringLiteral("the file is damaged or is not a Velmora database");
    case ErrorKind::ReadOnly: return QStringLiteral("the file is read-only");
    case ErrorKind::CannotOpen: return QStringLiteral("the file cannot be opened");
    case ErrorKind::Full: return QStringLiteral("the disk is full");
    case ErrorKind::DiskFault: return QStringLiteral("the disk could not read or write the file");
    case ErrorKind::ValueRefused: return QStringLiteral("the value does not suit this field");
    case ErrorKind::Other: break;
  }
  return message;
}

// ValueRefused and Other share the empty result, so an empty string marks a kind with no cause
// sentence of its own.
QString CauseSentence(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::InUse: return QStringLiteral("The file is in use by another program.");
    case ErrorKind::Damaged: return QStringLiteral("The file is damaged or is not a Velmora database.");
    case ErrorKind::ReadOnly: return QStringLiteral("The file is read-only: nothing could be written to it.");
    case ErrorKind::CannotOpen: return QStringLiteral("The file cannot be opened.");
    case ErrorKind::Full: return QStringLiteral("No space is left on the disk.");
    case ErrorKind::DiskFault: return QStringLiteral("The disk could not read or write the file.");
    case ErrorKind::ValueRefused:
    case ErrorKind::Other: break;
  }
  return {};
}

// EACCES and EPERM count as ReadOnly, not CannotOpen; no errno here yields Damaged or
// ValueRefused, and any unlisted one gives Other.
ErrorKind KindOfErrno(int err) {
  switch (err) {
    case ENOSPC:
    case EDQUOT: return ErrorKind::Full;
    case EROFS:
    case EACCES:
    case EPERM: return ErrorKind::ReadOnly;
    case EBUSY:
    case ETXTBSY:
    case EAGAIN: return ErrorKind::InUse;
    case ENOENT:
    case ENOTDIR:
    case EISDIR: return ErrorKind::CannotOpen;
    case EIO: return ErrorKind::DiskFault;
    default: return ErrorKind::Other;
  }
}

}  // namespace vm
