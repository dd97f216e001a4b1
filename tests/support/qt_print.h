#pragma once
// Readable Qt strings in GoogleTest failure messages: a failed comparison of texts shows the
// texts (quoted and escaped as GoogleTest shows a std::string), not the bytes of each character.
// Every test file sees these printers: the test support's build includes this header first in
// each of its files (tests/CMakeLists.txt), so that GoogleTest never falls back to the bytes.
#include <gtest/gtest-printers.h>

#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << ::testing::PrintToString(s.toStdString()); }

// Every text of the list, however many (GoogleTest's own container printer stops at 32).
inline void PrintTo(const QStringList& list, std::ostream* os) {
  *os << "{";
  for (qsizetype i = 0; i < list.size(); ++i) *os << (i == 0 ? " " : ", ") << ::testing::PrintToString(list[i].toStdString());
  *os << (list.isEmpty() ? "}" : " }");
}
