#pragma once
// 256-colour PCX pictures (ZSoft PCX version 5: 8 bits per pixel in one plane, run-length
// encoded, the 256-colour palette in the last 769 bytes) turned into object maps, each pixel the
// grey of its palette colour: R div 3 + G div 3 + B div 3.
#include <QByteArrayView>
#include <QString>

#include "imaging/object_map.h"

namespace vm::imaging {

inline constexpr int kPcxHeaderBytes = 128;
inline constexpr int kPcxPaletteBytes = 769;  // the marker byte 12, then 256 entries of R, G, B
inline constexpr int kPcxMinimumBytes = kPcxHeaderBytes + kPcxPaletteBytes;
// Largest picture file read: a kMaxMapSide-square picture takes at most two bytes a pixel.
inline constexpr qint64 kMaxPcxFileBytes = 16 * 1024 * 1024;

// What the object-map window says after any picture it could not convert: after the reader's
// own message, or alone for a picture whose header rules it out (Unsupported).
extern const QString kPcxNotSupportedMessage;

// Decodes a PCX file held in memory; path only names it in messages. Every header field and
// length is checked before any pixel is decoded, and the map comes out whole or not at all.
// A header that rules the picture out fails as Unsupported: a first byte other than 10; a
// version other than 5; an encoding other than 0 or 1 (both read as run-length data); other than 8 bits per pixel in
// one plane; a reserved byte other than 0 or palette information other than 1 or 2; no pixels.
// Refused: a file shorter than header and palette; more than kMaxMapSide pixels a side; fewer
// bytes per scan line than the width; no palette marker 12; a run that goes past the end of its
// scan line; data that end before the last scan line. A picture whose width and height differ
// fails as NotSquare. Every failure carries its message. A byte above 192 starts a
// run of (byte - 192) pixels of the index that follows it; any other byte, 192 included, is one
// pixel. Each scan line holds BytesPerLine bytes, of which the first width are the row's pixels.
// Data after the last scan line are ignored.
MapRead DecodePcx(QByteArrayView file, const QString& path);

// Reads the picture at path and decodes it (DecodePcx). A file that cannot be opened or read
// fails as Unreadable; one larger than kMaxPcxFileBytes is refused before it is read.
MapRead LoadPcxFile(const QString& path);

// Converts the picture at path into its map and writes the map file beside it
// (MapPathForPicture), replacing an earlier one in one step. When the map file cannot be
// written, or its name is a symbolic link or another thing than a file or a folder, the result
// fails as NotWritten; on any failure no map file is written or changed.
MapRead ConvertPcxFile(const QString& path);

}  // namespace vm::imaging
