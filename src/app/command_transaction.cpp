#include "app/command_transaction.h"

#include "app/program_db.h"

namespace vm::app {

CommandTransaction::CommandTransaction(AppState& state) : state_(state) {
  ReopenReplacedDataFile(state);
  db::Database* db = state.app.ProgramDb.get();
  if (!db) return;
  // Only the outermost transaction ends with the file free: an inner one's messages wait for it.
  if (!db->inTransaction()) told_.emplace(state);
  SkipFailedStep(state.skippedSteps, [&] { tx_.emplace(*db); });
}

void CommandTransaction::commit() {
  if (tx_) SkipFailedStep(state_.skippedSteps, [&] { tx_->commit(); });
  tx_.reset();
  ended();
}

void CommandTransaction::commitOrThrow() {
  if (tx_) {
    try {
      tx_->commit();
    } catch (...) {
      tx_.reset();
      ended();
      throw;
    }
  }
  tx_.reset();
  ended();
}

void CommandTransaction::rollback() {
  // The transaction's own rollback, which records nothing over the error that called for it.
  tx_.reset();
  ended();
}

CommandTransaction::~CommandTransaction() { commit(); }

void CommandTransaction::ended() {
  if (told_) told_->release();
}

}  // namespace vm::app
