#pragma once
// What the map-file and picture readers share: the shape of their messages, and reading a whole
// file whose size is checked before it is read.
#include <QByteArray>
#include <QString>
#include <optional>

#include "imaging/object_map.h"

namespace vm::imaging {

// What the file is, its path on a line of its own, then what is wrong with it:
// "The .pcx file " CR LF CR LF path CR LF CR LF "is not square. ...".
QString FileMessage(const QString& what, const QString& path, const QString& reason);

// Reads the whole file at path into bytes. Fails as Unreadable when it cannot be opened or read,
// and as Refused, unread, when it is larger than maxBytes ("is too large to be " & asWhat ...).
// what names the file in the messages ("The .pcx file").
std::optional<MapRead> ReadObjectFile(const QString& path, qint64 maxBytes, const QString& what, const QString& asWhat,
                                      QByteArray& bytes);

}  // namespace vm::imaging
