#pragma once
// The table source over a Jet (Access) file. libmdb can crash, loop or run out of memory on a
// damaged file, so every read runs in a child process of its own (RunInChild) under a time
// limit; the parent checks the header first and then the child's reply item by item.
#include <memory>

#include "platform/db/jet_reply.h"
#include "platform/db/table_source.h"

namespace vm::db {

// size is the file's size in bytes. Throws DbError (kErrCorrupt) for a header or catalogue
// that cannot be read.
std::unique_ptr<TableSource> OpenJetTableSource(const QString& path, qint64 size, const SourceLimits& limits);

// The page size a Jet header announces (byte 20: 0 for Jet 3 with 2 KB pages, 1 to 6 for
// Jet 4 and the ACE versions with 4 KB pages), or 0 for a version byte libmdb does not know.
int JetPageSize(const QByteArray& header);
inline constexpr int kJetHeaderBytes = 21;

}  // namespace vm::db
