/*
 * Builds the message layout shared by the map and picture readers, and reads a whole object file
 * under a size limit. ReadObjectFile reports success as nullopt with the content in bytes, and any
 * failure as a MapRead, so a caller tests the optional before touching bytes.
 */
#include "imaging/object_file.h"

#include <QFile>

namespace vm::imaging {

QString FileMessage(const QString& what, const QString& path, const QString& reason) {
  return what + QStringLiteral(" \r\n\r\n") + path + QStringLiteral("\r\n\r\n") + reason;
}

std::optional<MapRead> ReadObjectFile(const QString& path, qint64 maxBytes, const QString& what, const QString& asWhat,
                                      QByteArray& bytes) {
  QFile file(path);
  // The lambda captures file, so errorString is read when a failure occurs and describes the open
  // or read that failed.
  auto unreadable = [&] {
    return MapRead::failed(MapFailure::Unreadable,
                           FileMessage(what, path, QStringLiteral("cannot be read: %1.").arg(file.errorString())));
  };
  if (!file.open(QIODevice::ReadOnly)) return unreadable();
  if (file.size() > maxBytes)
    return MapRead::failed(MapFailure::Refused,
                           FileMessage(what, path, QStringLiteral("is too large to be %1: it has %2 bytes, at most %3 "
                                                                  "are read.")
                                                       .arg(asWhat).arg(file.size()).arg(maxBytes)));
  // Reading at most maxBytes + 1 bytes bounds memory even if the file grew after the size check. A
  // result longer than maxBytes shows that it did.
  bytes = file.read(maxBytes + 1);
  if (file.error() != QFileDevice::NoError) return unreadable();
  return std::nullopt;
}

}  // namespace vm::imaging
