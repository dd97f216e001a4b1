/*
 * Sets one on/off connection option, checking that SQLite accepts it and reports it as set.
 */
#include "platform/db/connection_options.h"

#include <sqlite3.h>

#include "platform/db/database.h"

namespace vm::db {

void SetConnectionOption(sqlite3* db, int op, bool on, const char* name) {
  // Stays -1 unless SQLite reports the option's state, so an unreported state also fails the
  // check.
  int now = -1;
  const int rc = sqlite3_db_config(db, op, on ? 1 : 0, &now);
  if (rc != SQLITE_OK || now != (on ? 1 : 0))
    throw DbError(rc != SQLITE_OK ? rc : SQLITE_ERROR,
                  QStringLiteral("The database option %1 could not be turned %2: %3")
                      .arg(QLatin1String(name), on ? QStringLiteral("on") : QStringLiteral("off"),
                           rc != SQLITE_OK ? QString::fromUtf8(sqlite3_errstr(rc)) : QStringLiteral("it stayed as it was")));
}

}  // namespace vm::db
