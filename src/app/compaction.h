#pragma once
// The database-maintenance request carried out at start-up: when "compact.tmp" lies in the
// temporary folder, the program database and the linked lens & glass data file are compacted.
#include <QString>
#include <functional>
#include "app/app_state_fwd.h"

namespace vm::app {

// Points between the steps of a compaction at which a test can stop it as a crash would
// (by throwing something that is not an error of the database or of the file system).
enum class CompactStep { ProgramCopied, ProgramReplaced, DataCopied, DataReplaced };

struct CompactionHooks {
  std::function<void(CompactStep)> atStep;
};

// Carries out a pending compaction request (the start-up window's load, once the data folder is
// locked and the decimal separator checked). Closes and releases ProgramDb first when a request
// is there; the caller opens it again. tempDir ends with its separator, as GetTempDir gives it.
// Every message goes through s.dialogs.
// The request's file is compacted whichever file is linked now, when it is a Velmora lens &
// glass data file with no other name (a hard link would keep the old file); it is replaced only
// while its use can be taken exclusively (FileUseLock: no other program has it open) and no other
// connection holds it. When a file is open elsewhere
// the request is kept for the next start (CompactionBusyMessage); a file that cannot be
// compacted for another reason is named with the reason (CompactionFailedMessage) and the
// request goes.
// First, request or not, the scratch file "temp.tvl" that an interrupted compaction left in the
// data folder is removed with kLeftoverRemoved; when it cannot be removed the user is told why
// and a pending request is dropped.
void CompactOnRequest(AppState& s, const QString& tempDir, const CompactionHooks& hooks = {});

// What the user reads after the scratch file of an interrupted compaction was removed.
extern const QString kLeftoverRemoved;

// What the user reads when the request names no file: nothing was compacted.
extern const QString kCompactionNotDone;
// What the user reads when the request names a file that does not exist, after the program
// database was compacted: that file was not.
QString CompactionMissingFileMessage(const QString& file);

// What the user reads when a file is open in another program ("application" or "linked").
QString CompactionBusyMessage(const QString& which, const QString& file);
// What the user reads when a file cannot be compacted; reason ends a sentence.
QString CompactionFailedMessage(const QString& file, const QString& reason);

// Whether another connection holds the database file (we cannot take its write lock at once).
// Any other error of the engine (a damaged file, one that cannot be opened) is thrown.
bool DatabaseInUse(const QString& path);

// Compacts source into target (which must not exist yet) and makes the copy durable, without
// touching source. Throws db::DbError, or RuntimeError 75 for the file system.
void CompactInto(const QString& source, const QString& target);

// Puts target in the place of file in one atomic step, so that at every moment one complete
// file, old or new, has the name, and flushes the folder. Throws RuntimeError 75; a target that
// cannot be renamed (another file system) is removed first.
void ReplaceAtomically(const QString& target, const QString& file);

}  // namespace vm::app
