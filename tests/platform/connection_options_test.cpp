// The options a connection is opened with are checked: each reads back as set, and one the
// library refuses is an error that names it instead of a connection without it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/db/connection_options.h"
#include "platform/db/database.h"

namespace vm::db {
namespace {

struct Connection {
  sqlite3* db = nullptr;
  Connection() { sqlite3_open(":memory:", &db); }
  ~Connection() { sqlite3_close(db); }
  int option(int op) const {
    int now = -1;
    sqlite3_db_config(db, op, -1, &now);
    return now;
  }
};

TEST(ConnectionOptions, EachOptionReadsBackAsSet) {
  const struct {
    int op;
    bool on;
    const char* name;
  } rows[] = {{SQLITE_DBCONFIG_DQS_DML, false, "DQS_DML"},
              {SQLITE_DBCONFIG_DQS_DDL, false, "DQS_DDL"},
              {SQLITE_DBCONFIG_TRUSTED_SCHEMA, false, "TRUSTED_SCHEMA"},
              {SQLITE_DBCONFIG_DEFENSIVE, true, "DEFENSIVE"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    Connection c;
    for (bool on : {!r.on, r.on}) {
      SetConnectionOption(c.db, r.op, on, r.name);
      EXPECT_EQ(c.option(r.op), on ? 1 : 0);
    }
  }
}

TEST(ConnectionOptions, AnOptionTheLibraryRefusesIsAnError) {
  Connection c;
  try {
    SetConnectionOption(c.db, 99999, true, "NO_SUCH_OPTION");
    ADD_FAILURE() << "no error";
  } catch (const DbError& e) {
    EXPECT_EQ(e.number(), SQLITE_ERROR);
    EXPECT_EQ(e.message(), "The database option NO_SUCH_OPTION could not be turned on: SQL logic error");
  }
}

}  // namespace
}  // namespace vm::db
