/*
 * Decides whether a chosen path names one of a list of files, comparing cleaned paths first and
 * file identity second. It also recognises Zemax files by their extension alone.
 */
#include "exchange/import_sources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace vm::exchange {

namespace {

QString Canonical(const QString& path) {
  const QFileInfo info(path);
  const QString canonical = info.canonicalFilePath();  // "" when the file does not exist
  // For a missing file this falls back to the cleaned absolute path, so two spellings of the same
  // path still compare equal.
  return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool SameFile(const QString& a, const QString& b) {
  if (Canonical(a).compare(Canonical(b), Qt::CaseInsensitive) == 0) return true;
  // Hard links have different paths but one file.
  std::error_code ec;
  // The error code form does not throw, so a missing file or a failed lookup gives false.
  const bool same = std::filesystem::equivalent(std::filesystem::path(QFile::encodeName(a).toStdString()),
                                                std::filesystem::path(QFile::encodeName(b).toStdString()), ec);
  return !ec && same;
}

}  // namespace

bool IsOneOfFiles(const QString& chosen, const QStringList& files) {
  for (const QString& f : files)
    if (!f.isEmpty() && SameFile(chosen, f)) return true;
  return false;
}

bool IsZemaxFile(const QString& path) {
  return QFileInfo(path).suffix().compare(QStringLiteral("zmx"), Qt::CaseInsensitive) == 0;
}

}  // namespace vm::exchange
