#pragma once
// What an error code of the database engine means for the user of a file: the program words
// its messages from this instead of the engine's texts ("database is locked", "CHECK constraint
// failed: ..." say little to a user of the program).
#include <QString>

namespace vm::db {

enum class ErrorKind {
  InUse,        // another program holds the file
  Damaged,      // not a database, or a damaged one
  ReadOnly,     // the file or its folder cannot be written
  CannotOpen,   // missing, no permission, not a file
  Full,         // the disk is full
  ValueRefused, // a value a column or key refuses
  Other,
};

ErrorKind KindOf(int code);

// The reason for an error of the database engine, as the end of a sentence ("the file is in use
// by another program"); the engine's message for errors without plain words of their own.
QString PlainReason(ErrorKind kind, const QString& engineMessage = {});
inline QString PlainReason(int code, const QString& engineMessage = {}) {
  return PlainReason(KindOf(code), engineMessage);
}

}  // namespace vm::db
