#pragma once
// What an error code of the database engine means for the user of a file: the program words
// its messages from this instead of the engine's texts.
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

}  // namespace vm::db
