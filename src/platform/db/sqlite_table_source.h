#pragma once
// The table source over a SQLite file, opened read-only.
#include <memory>

#include "platform/db/table_source.h"

namespace vm::db {

// Throws DbError: kErrCorrupt when the file's schema cannot be read.
std::unique_ptr<TableSource> OpenSqliteTableSource(const QString& path);

}  // namespace vm::db
