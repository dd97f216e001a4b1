#pragma once
// The shape of the messages about object files: what the file is, its path on a line of its
// own, then what is wrong with it ("The .pcx file " CR LF CR LF path CR LF CR LF "is not square...").
#include <QString>

namespace vm::imaging {

inline QString FileMessage(const QString& what, const QString& path, const QString& reason) {
  return what + QStringLiteral(" \r\n\r\n") + path + QStringLiteral("\r\n\r\n") + reason;
}

}  // namespace vm::imaging
