#pragma once
// The on/off options of a connection (sqlite3_db_config), each checked: an option the library
// refuses, or one that does not read back as set, throws DbError naming it. A connection never
// runs on without a protection it was opened with (double quotes for names alone, a schema
// trusted with no functions, no writes to the schema).
struct sqlite3;

namespace vm::db {

// Sets option op (an SQLITE_DBCONFIG_ on/off option) of the connection to on; name is the
// option as the error names it.
void SetConnectionOption(sqlite3* db, int op, bool on, const char* name);

}  // namespace vm::db
