#pragma once
// A data folder made by an earlier version keeps its program database. What has changed in the
// schema since is brought up to date when the program opens the file, every row kept.
#include <QStringList>

#include "platform/db/database.h"

namespace vm::app {

// The number checks in their cheap form: "typeof(X) IN ('integer', 'real', 'null')" becomes
// "typeof(X) NOT IN ('text', 'blob')", which refuses the same values without the lookup table
// SQLite builds for a list of three at every row it checks. Each table of the program database
// that still has the old form is rebuilt under the new one with its rows, indexes and triggers,
// all in one transaction. Returns the tables rebuilt (none for a current file). Throws
// db::DbError; the file is then as it was, and the old checks go on working.
QStringList UpgradeProgramDb(db::Database& db);

// A table definition with its number checks in the cheap form (unchanged when it has none).
QString WithCheapNumberChecks(const QString& createTableSql);

}  // namespace vm::app
