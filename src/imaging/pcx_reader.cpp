/*
 * Turns a 256-colour PCX file into a square object map of grey levels. DecodePcx checks the size,
 * then the header (readHeader, headerFault), the shape, the scan-line length and the palette
 * marker, in that order, before any pixel is touched. It then builds a 256-entry grey table from
 * the palette and hands the bytes between header and palette to decodeRows. LoadPcxFile reads the
 * file and decodes it, and ConvertPcxFile also writes the map beside the picture. A failure at any
 * step returns at once with its own failure kind and message.
 */
#include "imaging/pcx_reader.h"

#include <QFileInfo>
#include <array>
#include <vector>

#include "imaging/object_file.h"
#include "imaging/map_file.h"
#include "imaging/map_paths.h"

namespace vm::imaging {

// Kept apart from the reader's messages, for the window to show after any picture that could not
// be converted.
const QString kPcxNotSupportedMessage = QStringLiteral(
    "Graphic file format not supported or file is corrupt.\r\n\r\n"
    "Only 256-color (8-bit) PCX object files are supported.\r\n"
    "Pixel width and height of the image must be the same.");

namespace {

// The subject of every message about the picture; the map file's messages use their own subject.
const QString kWhat = QStringLiteral("The .pcx file");

// The header fields the reader uses; the 16-bit ones are little-endian.
struct PcxHeader {
  // Each of these is one byte, read as 0 to 255.
  int manufacturer, version, encoding, bitsPerPixel;
  int xMin, yMin, xMax, yMax;  // signed
  int reserved, planes;
  int bytesPerLine;  // unsigned
  int paletteInfo;   // signed
};

// The cast to unsigned char keeps bytes of 128 and above from turning negative.
int byteAt(QByteArrayView b, qsizetype at) { return static_cast<unsigned char>(b[at]); }
// Low byte first: bytes 0x34, 0x12 give 0x1234.
int unsigned16(QByteArrayView b, qsizetype at) { return byteAt(b, at) | byteAt(b, at + 1) << 8; }
// The cast to int16_t reads 0xFFFF as -1, so corners such as xMin can be negative.
int signed16(QByteArrayView b, qsizetype at) { return static_cast<std::int16_t>(unsigned16(b, at)); }

PcxHeader readHeader(QByteArrayView b) {
  // Offsets 4 to 10 are the corners, 64 and 65 the reserved byte and plane count, 66 bytes per
  // line and 68 the palette information; the caller has checked that the file holds all 128 header
  // bytes.
  return {byteAt(b, 0),     byteAt(b, 1),     byteAt(b, 2),       byteAt(b, 3),
          signed16(b, 4),   signed16(b, 6),   signed16(b, 8),     signed16(b, 10),
          byteAt(b, 64),    byteAt(b, 65),    unsigned16(b, 66),  signed16(b, 68)};
}

// Why the header rules the picture out, or "" when it may be decoded.
QString headerFault(const PcxHeader& h, int width, int height) {
  if (h.manufacturer != 10)
    return QStringLiteral("is not a PCX picture: its first byte is %1, where a PCX file has 10.").arg(h.manufacturer);
  if (h.version != 5)
    return QStringLiteral("is a PCX version %1 picture; only version 5 pictures with a 256-colour palette can be "
                          "converted.").arg(h.version);
  // Pictures marked 0 are read the same way as run-length encoded ones.
  if (h.encoding != 0 && h.encoding != 1)
    return QStringLiteral("has an unknown encoding %1, where a PCX picture has 0 or 1.").arg(h.encoding);
  if (h.bitsPerPixel != 8 || h.planes != 1)
    return QStringLiteral("has %1 bits per pixel in %2 colour planes; only 256-colour pictures (8 bits per pixel in "
                          "one plane) can be converted.").arg(h.bitsPerPixel).arg(h.planes);
  if (h.reserved != 0)
    return QStringLiteral("has a damaged header: its reserved byte is %1, where it must be 0.").arg(h.reserved);
  if (h.paletteInfo != 1 && h.paletteInfo != 2)
    return QStringLiteral("has a damaged header: its palette information is %1, where it must be 1 or 2.")
        .arg(h.paletteInfo);
  // Width and height come from the corners, so xMax below xMin gives a width of 0 or less here.
  if (width < 1 || height < 1)
    return QStringLiteral("has no pixels: its corners are (%1, %2) and (%3, %4).")
        .arg(h.xMin).arg(h.yMin).arg(h.xMax).arg(h.yMax);
  return {};
}

// Decodes the run-length data into height scan lines of bytesPerLine bytes, keeping the first
// width bytes of each as the map's row, in grey levels.
MapRead decodeRows(QByteArrayView data, const PcxHeader& h, int side, const std::array<std::uint8_t, 256>& grey,
                   const QString& path) {
  // Every fault found while decoding is Refused, not Unsupported.
  auto refuse = [&](const QString& reason) { return MapRead::failed(MapFailure::Refused, FileMessage(kWhat, path, reason)); };
  ObjectMap map(side, side);
  // One scan line is decoded whole into this buffer before its first side bytes are kept; the
  // padding past the width is dropped.
  std::vector<std::uint8_t> line(std::size_t(h.bytesPerLine));
  qsizetype at = 0;
  for (int row = 0; row < side; ++row) {
    int filled = 0;
    while (filled < h.bytesPerLine) {
      // -1 marks data that ran out, so running out and a real byte 0 are told apart.
      int b = at < data.size() ? byteAt(data, at++) : -1;
      int count = 1;
      // A byte of 195 makes count 3, and the next byte is the index repeated three times; a run
      // marker that is the last byte of the data also ends as -1.
      if (b > 192) {
        count = b - 192;
        b = at < data.size() ? byteAt(data, at++) : -1;
      }
      if (b < 0)
        return refuse(QStringLiteral("ends its image data after %1 of its %2 scan lines.").arg(row).arg(side));
      // Runs may not cross from one scan line into the next.
      if (filled + count > h.bytesPerLine)
        return refuse(QStringLiteral("has a run of %1 pixels that goes past the end of scan line %2 (%3 bytes long).")
                          .arg(count).arg(row + 1).arg(h.bytesPerLine));
      std::fill_n(line.begin() + filled, count, std::uint8_t(b));
      filled += count;
    }
    // Each palette index becomes the grey level of its colour through the table.
    for (int c = 0; c < side; ++c) map.at(row, c) = grey[line[std::size_t(c)]];
  }
  return MapRead::ok(std::move(map));
}

}  // namespace

MapRead DecodePcx(QByteArrayView file, const QString& path) {
  auto refuse = [&](const QString& reason) { return MapRead::failed(MapFailure::Refused, FileMessage(kWhat, path, reason)); };
  // Checking the length first lets readHeader and the palette read at fixed offsets without going
  // out of range.
  if (file.size() < kPcxMinimumBytes)
    return refuse(QStringLiteral("is too short for a PCX picture with a 256-colour palette: it has %1 bytes, where "
                                 "at least %2 are needed.").arg(file.size()).arg(kPcxMinimumBytes));
  const PcxHeader h = readHeader(file);
  // The corners are inclusive: xMin 0 and xMax 99 give a width of 100.
  const int width = h.xMax - h.xMin + 1, height = h.yMax - h.yMin + 1;
  if (QString fault = headerFault(h, width, height); !fault.isEmpty())
    return MapRead::failed(MapFailure::Unsupported, FileMessage(kWhat, path, fault));
  // Only a picture whose header passed gets here, so NotSquare is never given for a bad header.
  if (width != height)
    return MapRead::failed(
        MapFailure::NotSquare,
        FileMessage(kWhat, path,
                    QStringLiteral("is not square.  Dimensions are %1 x %2 (width x height) pixels.\r\n"
                                   "Edit the image file so that it is exactly square and try again.")
                        .arg(width).arg(height)));
  if (width > kMaxMapSide)
    return refuse(QStringLiteral("is %1 x %1 pixels; an object picture has at most %2 x %2.").arg(width).arg(kMaxMapSide));
  if (h.bytesPerLine < width)
    return refuse(QStringLiteral("has %1 bytes per scan line, fewer than its width of %2 pixels.")
                      .arg(h.bytesPerLine).arg(width));

  // The palette block is the file's last 769 bytes: the marker, then 256 triples.
  const qsizetype paletteAt = file.size() - kPcxPaletteBytes;
  if (byteAt(file, paletteAt) != 12)
    return refuse(QStringLiteral("has no 256-colour palette: the byte before its last 768 bytes is %1, where it "
                                 "must be 12.").arg(byteAt(file, paletteAt)));
  std::array<std::uint8_t, 256> grey{};
  for (int k = 0; k < 256; ++k) {
    const qsizetype rgb = paletteAt + 1 + 3 * k;
    // Each channel is divided before the sum, so white (255, 255, 255) gives 85 + 85 + 85 = 255,
    // which fits a byte; (100, 50, 2) gives 33 + 16 + 0 = 49.
    grey[std::size_t(k)] = std::uint8_t(byteAt(file, rgb) / 3 + byteAt(file, rgb + 1) / 3 + byteAt(file, rgb + 2) / 3);
  }
  // Only the bytes between the header and the palette block are offered as image data.
  return decodeRows(file.sliced(kPcxHeaderBytes, paletteAt - kPcxHeaderBytes), h, width, grey, path);
}

MapRead LoadPcxFile(const QString& path) {
  QByteArray bytes;
  // A result that is set is the read's failure and is returned as it is; otherwise bytes holds the
  // whole file.
  if (auto failed = ReadObjectFile(path, kMaxPcxFileBytes, kWhat, QStringLiteral("an object picture"), bytes)) return *failed;
  return DecodePcx(bytes, path);
}

MapRead ConvertPcxFile(const QString& path) {
  MapRead read = LoadPcxFile(path);
  // A picture that failed to decode is returned before any path is checked or written.
  if (!read) return read;
  const QString mapPath = MapPathForPicture(path);
  // The map may take the place of an earlier map, an ordinary file; a symbolic link would be
  // followed to a file anywhere, and a FIFO or device is no map, so neither is written over.
  const QFileInfo there(mapPath);
  auto notWritten = [&](const QString& reason) {
    return MapRead::failed(MapFailure::NotWritten,
                           FileMessage(QStringLiteral("The object map file"), mapPath,
                                       QStringLiteral("cannot be written: %1.").arg(reason)));
  };
  if (there.isSymLink()) return notWritten(QStringLiteral("it is a symbolic link"));
  // Anything that exists and is neither an ordinary file nor a folder is refused here.
  if (there.exists() && !there.isFile() && !there.isDir()) return notWritten(QStringLiteral("it is not a file"));
  const MapWrite written = SaveMapFile(mapPath, *read.map);
  // The write's own message is kept, under the NotWritten kind.
  if (!written.written()) return MapRead::failed(MapFailure::NotWritten, written.message);
  return read;
}

}  // namespace vm::imaging
