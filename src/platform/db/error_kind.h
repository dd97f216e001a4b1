#pragma once
// What an error code of the database engine means for the user of a file (platform/error_kind.h):
// a db::DbError takes its kind from its code.
#include <QString>

#include "platform/error_kind.h"

namespace vm::db {

using vm::ErrorKind;
using vm::PlainReason;

ErrorKind KindOf(int code);

inline QString PlainReason(int code, const QString& engineMessage = {}) {
  return PlainReason(KindOf(code), engineMessage);
}

}  // namespace vm::db
