#pragma once
// File > Export into a lens database file: the current prescription's stored [Rx] row and the
// working copy's surfaces, as they stand, copied by column position into a lens export file
// (.lxf) or a lens & glass data file (.lgf) of the program's own format.
#include <QString>
#include <array>
#include <vector>

#include "app/app_state_fwd.h"
#include "exchange/lens_file_rows.h"

namespace vm::exchange {

struct ExportedRx {
  std::array<ColumnWrite, kRxRecordColumns> record;                        // RxRecord order
  std::vector<std::array<ColumnWrite, kImportedSurfaceColumns>> surfaces;  // RxName to YDist
};

// What File > Export writes for rxName: its [Rx] row as stored in the linked file (all 21
// columns, Author and ReadOnly included) and every row of the working copy, saved or not, named
// by the header's RxName. Throws RuntimeError when the linked file has no such row, or the
// working copy is empty or holds another prescription.
ExportedRx CurrentRxForExport(AppState& s, const QString& rxName);

enum class LensExportResult { Exported, NameExists };

// Adds rx to the lens file at path in one transaction: NameExists (nothing written) when its
// [Rx] already holds the name, letter case ignored. Throws RuntimeError when the file is not a
// lens file of this program (a Jet database, no database, no [Rx] or [Rx Detail] with their
// columns, no "RxName" index) or a row cannot be stored; nothing is written then.
LensExportResult WriteRxToLensFile(const QString& path, const ExportedRx& rx);

// A new lens export file at path, made from the template file and holding rx: built beside its
// name (db::ReplacingFile) and put there only once it is whole and flushed, so a failure leaves
// no file and a power loss no partial one. Throws RuntimeError as WriteRxToLensFile does, or 75
// naming the cause when the file cannot be made.
LensExportResult ExportToNewLensFile(const QString& path, const QString& templateFile, const ExportedRx& rx);

}  // namespace vm::exchange
