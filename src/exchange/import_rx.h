#pragma once
// Writing one imported prescription into the linked lens & glass data file: its [Rx] row added
// or, for a prescription of the same name, written over, and its surfaces in place of the
// stored ones, all in one transaction.
#include <QString>
#include <optional>

#include "exchange/lens_file_rows.h"
#include "platform/db/database.h"

namespace vm::exchange {

// The rowid of the stored [Rx] row named name, found as the data file compares names (without
// regard to letter case); nullopt when there is none. Throws db::DbError.
std::optional<int64_t> StoredRxRow(db::Database& db, const QString& name);

// Adds rx (replacing empty) or writes it over the stored row replacing: the [Rx] columns the
// mapping gives a value, the stored [Rx Detail] rows of the name deleted and rx's surfaces
// added. One transaction: on an error nothing of rx is written. Throws db::DbError.
void WriteImportedRx(db::Database& db, const ImportedRx& rx, std::optional<int64_t> replacing);

// Why a prescription of a file cannot be imported, or "" when it can: it has no name the data
// file can hold, no surface, or values the checks refuse (one line each).
QString ImportRefusal(const ImportedRx& rx, int sourceRow);

}  // namespace vm::exchange
