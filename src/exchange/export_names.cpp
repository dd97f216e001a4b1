/*
 * Turns prescription names into export file names: characters a file name cannot hold become "^",
 * a path without one of the three extensions gets its filter's, and a path's extension picks what
 * it is written as.
 */
#include "exchange/export_names.h"


namespace vm::exchange {

namespace {

const QString kExtensions[] = {QStringLiteral(".txt"), QStringLiteral(".lxf"), QStringLiteral(".lgf")};

bool Unsafe(QChar c) {
  return c.unicode() < 0x20 || c.unicode() == 0x7f || QStringLiteral("\"<>/:\\?*|").contains(c);
}

}  // namespace

QString ProposedExportName(const QString& rxName) {
  QString name = rxName;
  for (QChar& c : name)
    if (Unsafe(c)) c = QLatin1Char('^');
  return name;
}

QString WithExportExtension(const QString& path, int filterIndex) {
  for (const QString& ext : kExtensions)
    if (path.endsWith(ext, Qt::CaseInsensitive)) return path;
  // An index outside 1 to 3, such as 0, falls back to 1, so ".txt" is added.
  const int index = filterIndex >= 1 && filterIndex <= 3 ? filterIndex : 1;
  return path + kExtensions[index - 1];
}

ExportTarget ExportTargetOf(const QString& path) {
  if (path.endsWith(kExtensions[1], Qt::CaseInsensitive)) return ExportTarget::ExportFile;
  if (path.endsWith(kExtensions[2], Qt::CaseInsensitive)) return ExportTarget::DataFile;
  // Any other ending, ".txt" included, is written as a text table.
  return ExportTarget::TextTable;
}

}  // namespace vm::exchange
