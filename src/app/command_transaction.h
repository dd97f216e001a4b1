#pragma once
// One command's changes to the database files in one transaction: every transaction the
// command's steps open inside it becomes a savepoint of this one (db::Database::begin), and the
// writes the connection holds back (the trace's ray columns, the drawing's write-back) go in
// with it, so the command commits once for each file it changes. A step that fails undoes its
// own part only, as before; what the steps did is committed when the command ends, also when
// it ends early by an error (it was committed step by step before).
#include <optional>

#include "app/app_state.h"
#include "app/program_db.h"
#include "platform/db/database.h"

namespace vm::app {

class CommandTransaction {
 public:
  // A linked data file replaced under the program is opened again first, so that the command
  // writes into the file now at its path (ReopenReplacedDataFile).
  explicit CommandTransaction(AppState& state) : state_(state) {
    ReopenReplacedDataFile(state);
    if (state.app.ProgramDb) SkipFailedStep(state.skippedSteps, [&] { tx_.emplace(*state.app.ProgramDb); });
  }
  // Commits now (a failure is recorded as a skipped step); the destructor then does nothing.
  void commit() {
    if (tx_) SkipFailedStep(state_.skippedSteps, [&] { tx_->commit(); });
    tx_.reset();
  }
  // Commits now and throws what the database reported (the command's changes are then undone),
  // for a command that tells the user its changes are stored: it may say so only once they are.
  void commitOrThrow() {
    if (!tx_) return;
    try {
      tx_->commit();
    } catch (...) {
      tx_.reset();
      throw;
    }
    tx_.reset();
  }
  // commit() records a failure of the database as a skipped step; anything else is a fault of
  // the program and ends it, as any exception leaving a destructor does.
  ~CommandTransaction() { commit(); }
  CommandTransaction(const CommandTransaction&) = delete;
  CommandTransaction& operator=(const CommandTransaction&) = delete;

 private:
  AppState& state_;
  std::optional<db::Transaction> tx_;
};

}  // namespace vm::app
