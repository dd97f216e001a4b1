#pragma once
// What a failure means for the user of a file, whatever raised it (the database engine, the file
// system): the program words its messages from this instead of the raiser's texts ("database is
// locked", "No space left on device" say little to a user of the program). Every RuntimeError
// carries one, given where it is raised.
#include <QString>

namespace vm {

enum class ErrorKind {
  InUse,        // another program holds the file
  Damaged,      // not a database, or a damaged one
  ReadOnly,     // the file or its folder cannot be written
  CannotOpen,   // missing, no permission, not a file
  Full,         // the disk is full
  DiskFault,    // the disk failed to read or write the file
  ValueRefused, // a value a column or key refuses
  Other,
};

// The reason, as the end of a sentence ("the file is in use by another program"); the message
// itself for a kind without plain words of its own.
QString PlainReason(ErrorKind kind, const QString& message = {});

// The cause as a sentence of its own ("No space is left on the disk."), for a kind the user can
// do something about (the file in use, damaged, read-only, not to be opened, the disk full or
// failing); empty for every other kind.
QString CauseSentence(ErrorKind kind);

// The kind of a failure of the file system, from its errno: a full disk, a file or folder that
// cannot be written, one another program holds, a disk that failed the read or write.
ErrorKind KindOfErrno(int err);

}  // namespace vm
