#pragma once
// One command's changes to the database files in one transaction: every transaction the
// command's steps open inside it becomes a savepoint of this one (db::Database::begin), and the
// writes the connection holds back (the trace's ray columns, the drawing's write-back) go in
// with it, so the command commits once for each file it changes. A step that fails undoes its
// own part only, as before; what the steps did is committed when the command ends, also when
// it ends early by an error (it was committed step by step before).
//
// No box waits for the user inside the transaction: while it is open, the messages the command
// tells (OK boxes) are held and shown once it has been committed or rolled back (HeldMessages),
// so that the lens file is never kept locked for other programs while a box is up. A command
// asks its questions before its transaction begins, or ends one transaction before the question
// and begins another after it. A command run inside another one's transaction (Save from
// Flip Rx) holds nothing of its own: the outermost transaction shows what was told at its end.
#include <optional>

#include "app/app_state.h"
#include "app/held_messages.h"
#include "platform/db/database.h"

namespace vm::app {

class CommandTransaction {
 public:
  // A linked data file replaced under the program is opened again first, so that the command
  // writes into the file now at its path (ReopenReplacedDataFile). A transaction that cannot
  // begin is recorded as a skipped step; the command's steps then run on their own.
  explicit CommandTransaction(AppState& state);
  // Commits now (a failure is recorded as a skipped step); the destructor then does nothing.
  void commit();
  // Commits now and throws what the database reported (the command's changes are then undone),
  // for a command that tells the user its changes are stored: it may say so only once they are.
  void commitOrThrow();
  // Undoes the command's changes now, for a command whose changes stand only together.
  void rollback();
  // commit() records a failure of the database as a skipped step; anything else is a fault of
  // the program and ends it, as any exception leaving a destructor does.
  ~CommandTransaction();
  CommandTransaction(const CommandTransaction&) = delete;
  CommandTransaction& operator=(const CommandTransaction&) = delete;

 private:
  // The transaction is over: what was told meanwhile is shown.
  void ended();
  AppState& state_;
  std::optional<HeldMessages> told_;
  std::optional<db::Transaction> tx_;
};

}  // namespace vm::app
