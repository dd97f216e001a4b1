#pragma once
// Which files File > Import reads, and which it refuses: the program's own database files are
// never a source, however their path is spelt.
#include <QString>
#include <QStringList>

namespace vm::exchange {

// The open dialog's filter.
inline const QString kImportFilter = QStringLiteral(
    "Velmora Lens & Glass Data Files (*.lgf)|*.lgf|Velmora Lens Export Files (*.lxf)|*.lxf|Zemax Lens Files "
    "(*.zmx)|*.zmx|All Files (*.*)|*.*|");

// The scratch lens export file of the Zemax route, in the data folder.
inline const QString kScratchFileName = QStringLiteral("temp.lxf");

// True when chosen names one of the files: the same file (also through another spelling, a
// symbolic or a hard link) or, for a file that does not exist, the same cleaned absolute path
// without regard to letter case (the program's file names are compared so).
bool IsOneOfFiles(const QString& chosen, const QStringList& files);

// A Zemax lens file, by its extension in any letter case.
bool IsZemaxFile(const QString& path);

}  // namespace vm::exchange
