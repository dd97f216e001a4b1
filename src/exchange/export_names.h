#pragma once
// The file names of File > Export: the name proposed for the current prescription, the extension
// a name gets from the chosen filter, and what a chosen name is.
#include <QString>

namespace vm::exchange {

// The save dialog's filters, in this order (FilterIndex 1, 2, 3).
inline const QString kExportFilter = QStringLiteral(
    "Velmora Rx Text Files (*.txt)|*.txt|Velmora Lens Export Files (*.lxf)|*.lxf|"
    "Velmora Lens & Glass Data Files (*.lgf)|*.lgf");
inline constexpr int kDataFileFilter = 3;

enum class ExportTarget { TextTable, ExportFile, DataFile };

// The file name proposed for a prescription: its name with every character a file name cannot
// hold (" < > / : \ ? * | and control characters) replaced by "^".
QString ProposedExportName(const QString& rxName);

// The name as it is when it ends in .txt, .lxf or .lgf (letter case ignored); otherwise with the
// extension of the chosen filter (1 text, 2 lens export file, 3 lens & glass data file) added.
QString WithExportExtension(const QString& path, int filterIndex);

// What a name ending in one of the three extensions (letter case ignored) is written as.
ExportTarget ExportTargetOf(const QString& path);

}  // namespace vm::exchange
