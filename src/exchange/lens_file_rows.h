#pragma once
// What File > Import copies from a lens database file, as rows ready to be written: each
// prescription's [Rx] row mapped by column position onto the 21 columns of the linked file's
// [Rx] (RxRecord order), and its [Rx Detail] rows onto columns 0 to 12 of [Rx Detail]. The
// three file kinds share the [Rx Detail] order; the older prescription databases (.mdb) have
// an [Rx] of 18 columns in an order of their own.
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "exchange/import_checks.h"
#include "platform/db/table_source.h"
#include "platform/value.h"

namespace vm::exchange {

enum class LensFileKind {
  DataFile,       // lens & glass data file (.lgf)
  ExportFile,     // lens export file (.lxf)
  OlderDatabase,  // older prescription database (.mdb): the older [Rx] order
  Other,          // any other name: read as a data file
};

// The kind a chosen file's extension names, without regard to letter case. Only the extension
// counts: a folder called "x.mdb" does not make the files in it older databases.
LensFileKind LensFileKindOf(const QString& path);

struct ImportedRx {
  Value rxName;                                             // the source row's RxName, as read
  std::array<ColumnWrite, kRxRecordColumns> record;         // by destination position
  std::vector<std::array<ColumnWrite, kImportedSurfaceColumns>> surfaces;  // in source order
  QStringList refused;  // the report's lines for refused values (import_checks.h): not imported
};

// The destination [Rx] row for one source [Rx] row: the source position of every destination
// column, Author always written as Null, Link, Red nm and Blue nm not written from an older
// database. A source column that is missing, or whose value the destination column cannot
// hold (ConvertForColumn), is not written.
std::array<ColumnWrite, kRxRecordColumns> MapRxRow(const std::vector<Value>& source, LensFileKind kind);

// The destination [Rx Detail] row for one source row: positions 0 to 12 as they are, under the
// same rule for values the destination cannot hold.
std::array<ColumnWrite, kImportedSurfaceColumns> MapSurfaceRow(const std::vector<Value>& source);

// Every prescription of the file in the order of its [Rx] table, each with the [Rx Detail]
// rows whose RxName equals its own exactly (letter case counts), in table order, and the lines
// for the values the checks of import_checks.h refuse. Throws
// db::DbError: a table missing or unreadable, or prescriptions without any [Rx Detail] row.
std::vector<ImportedRx> ReadLensFile(const db::TableSource& source, LensFileKind kind);

}  // namespace vm::exchange
