/*
 * Classifies object files by extension and derives map-file names from them. Every decision goes
 * through hasSuffix, which compares only the suffix QFileInfo reports, ignoring case. MapFileOf
 * first classifies a path with ObjectFileKindOf, then renames it with MapPathForPicture when it is
 * not a map.
 */
#include "imaging/map_paths.h"

#include <QFileInfo>

namespace vm::imaging {

namespace {

const QString kMapSuffix = QStringLiteral("dat");
const QString kPictureSuffix = QStringLiteral("pcx");

bool hasSuffix(const QString& path, const QString& suffix) {
  // QFileInfo::suffix is the text after the last dot of the file name alone, so "a.tar.PCX" gives
  // "PCX", and a dot in a folder name never counts.
  return QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) == 0;
}

}  // namespace

ObjectFileKind ObjectFileKindOf(const QString& path) {
  if (hasSuffix(path, kMapSuffix)) return ObjectFileKind::Map;
  if (hasSuffix(path, kPictureSuffix)) return ObjectFileKind::Picture;
  return ObjectFileKind::Other;
}

QString MapPathForPicture(const QString& picturePath) {
  if (!hasSuffix(picturePath, kPictureSuffix)) return picturePath + "." + kMapSuffix;
  // The matched suffix is as long as kPictureSuffix, so cutting that many characters keeps the
  // dot: "IMAGE.PCX" becomes "IMAGE." and then "IMAGE.dat".
  return picturePath.left(picturePath.size() - kPictureSuffix.size()) + kMapSuffix;
}

QString MapFileOf(const QString& objectFile) {
  return ObjectFileKindOf(objectFile) == ObjectFileKind::Map ? objectFile : MapPathForPicture(objectFile);
}

QString WithMapExtension(const QString& path) {
  return hasSuffix(path, kMapSuffix) ? path : path + "." + kMapSuffix;
}

}  // namespace vm::imaging
