#pragma once
// A 256-colour PCX picture made from a grey map, for the tests that open pictures: palette entry
// k is the grey (k, k, k), each pixel the entry of its level, so a level that is a multiple of 3
// reads back as itself (the reader takes R div 3 + G div 3 + B div 3).
#include <QByteArray>

#include "imaging/object_map.h"

namespace vm::test {

inline QByteArray GreyPcx(const imaging::ObjectMap& greys) {
  QByteArray header(128, '\0');
  auto put16 = [&](int at, int v) {
    header[at] = char(v & 0xff);
    header[at + 1] = char((v >> 8) & 0xff);
  };
  const int bytesPerLine = greys.columns + greys.columns % 2;
  header[0] = 10;  // ZSoft
  header[1] = 5;   // version 5
  header[2] = 1;   // run-length encoded
  header[3] = 8;   // bits per pixel
  put16(8, greys.columns - 1);
  put16(10, greys.rows - 1);
  header[65] = 1;  // one plane
  put16(66, bytesPerLine);
  put16(68, 1);
  QByteArray out = header;
  for (int r = 0; r < greys.rows; ++r) {
    for (int c = 0; c < bytesPerLine; ++c) {
      const int v = c < greys.columns ? greys.at(r, c) : 0;
      if (v >= 192) out += char(0xC1);  // a run of one: the only way to write such an index
      out += char(v);
    }
  }
  out += char(12);
  for (int k = 0; k < 256; ++k) out += QByteArray(3, char(k));
  return out;
}

}  // namespace vm::test
