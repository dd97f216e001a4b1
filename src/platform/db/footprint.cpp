/*
 * Records what a statement touches while SQLite compiles it. A FootprintCollector points a
 * thread-local target at a Footprint for its lifetime. The authorizer adds the schemas, tables and
 * columns SQLite reports to it, and admits every action.
 */
#include "platform/db/footprint.h"

#include <sqlite3.h>

namespace vm::db {

namespace {

// The footprint being collected by the statement that compiles on this thread (a connection
// is used by one thread).
thread_local Footprint* tCollecting = nullptr;

QString Text(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

int Authorize(void*, int action, const char* a, const char* b, const char* schema, const char*) {
  Footprint* f = tCollecting;
  // With no collector alive, nothing is recorded and the statement still compiles.
  if (!f) return SQLITE_OK;
  const QString db = Text(schema).toLower();
  switch (action) {
    case SQLITE_READ:
      f->readColumns.insert(Footprint::columnKey(db, Text(a), Text(b)));
      break;
    case SQLITE_UPDATE:
      f->updatedColumns.insert(Footprint::columnKey(db, Text(a), Text(b)));
      f->writtenSchemas.insert(db);
      break;
    case SQLITE_INSERT:
    case SQLITE_DELETE:
      f->rowTables.insert(Footprint::tableKey(db, Text(a)));
      f->writtenSchemas.insert(db);
      break;
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_VIEW:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_VIEW:
    case SQLITE_ALTER_TABLE:
      // A schema change marks its schema as written only when SQLite names one; with no schema
      // name it is left out.
      if (!db.isEmpty()) f->writtenSchemas.insert(db);
      break;
    default:
      break;
  }
  return SQLITE_OK;
}

}  // namespace

void InstallFootprintAuthorizer(sqlite3* db) { sqlite3_set_authorizer(db, Authorize, nullptr); }

// The previous target is kept, so that nested collectors restore it in reverse order as they end.
FootprintCollector::FootprintCollector(Footprint* out) : previous_(tCollecting) { tCollecting = out; }
FootprintCollector::~FootprintCollector() { tCollecting = previous_; }

}  // namespace vm::db
