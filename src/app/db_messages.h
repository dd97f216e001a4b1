#pragma once
// Plain words for the database errors a user meets: a file in use by another program, a damaged
// file, a read-only file, a value a column refuses (db::PlainReason words them). Code that holds
// the error itself asks it: RuntimeError::plainReason.
#include <QString>

#include "platform/db/error_kind.h"
#include "platform/runtime_error.h"

namespace vm::app {

// The reason for an error of the database engine, as the end of a sentence ("the file is in use
// by another program"); the engine's message for errors without plain words of their own.
QString PlainDbReason(int code, const QString& engineMessage = {});
QString PlainDbReason(db::ErrorKind kind, const QString& engineMessage = {});

// What the user is told when a change of the working copy (an edit of its surfaces, a library
// prescription inserted) failed and was undone.
QString EditFailedMessage(const RuntimeError& error);

// The line a failure message goes on with where the user can do something about the cause: a
// line break and the cause (CauseSentence of the error's kind), when the file is in use by
// another program, damaged, read-only or cannot be opened, or the disk is full. Empty for every
// other error.
QString CauseLine(const RuntimeError& error);

// The error's own message followed by its cause line (CauseLine): for the messages that show
// what went wrong below their first line, whose text may be the database engine's own ("database
// is locked").
QString MessageAndCause(const RuntimeError& error);

}  // namespace vm::app
