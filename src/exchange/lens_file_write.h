#pragma once
// Writing rows into the [Rx] and [Rx Detail] of a lens database file, by column position: the
// formats define their columns by order, so the names are taken from the table itself.
#include <QString>
#include <QStringList>
#include <span>

#include "exchange/lens_file_rows.h"
#include "platform/db/database.h"

namespace vm::exchange {

// The first count column names of table in db, in table order. Throws db::DbError when the table
// is missing or has fewer columns.
QStringList LensTableColumns(db::Database& db, const QString& table, int count);

// One INSERT into table of the values that are set (nullopt: the column is not written), the
// value of position i going to columns[i]; values are bound. Throws db::DbError.
void InsertByPosition(db::Database& db, const QString& table, const QStringList& columns,
                      std::span<const ColumnWrite> values);

}  // namespace vm::exchange
