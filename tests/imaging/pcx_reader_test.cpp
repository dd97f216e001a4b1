/*
 * Tests the PCX decoder and converter on pictures built byte by byte. PcxPicture assembles a
 * 128-byte header, the run-length data, a marker byte and a 768-byte palette, so a test can change
 * one field and check what DecodePcx does with it. The expected level of a pixel is the sum of its
 * palette entry's three channels, each divided by 3. ConvertPcxFile writes the decoded map as text
 * next to the picture, under the same name with a .dat extension. When conversion fails, the tests
 * expect no map and no change to an existing map. LoadPcxFile reports files that are missing or
 * too large.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <array>
#include <functional>

#include "imaging/map_file.h"
#include "imaging/pcx_reader.h"
#include "file_bytes.h"
#include "support/temp_folder.h"

using namespace vm;
using namespace vm::imaging;

namespace {

// A PCX file built field by field, so that each test can spoil exactly one thing.
struct PcxPicture {
  // The defaults describe a valid version-5 picture with 8 bits per pixel in one plane, run-length
  // encoding and palette info 1. The corners (0, 0) to (0, 0) make it one pixel, and bytesPerLine
  // stays 0 until a test sets it.
  int manufacturer = 10, version = 5, encoding = 1, bitsPerPixel = 8;
  int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  int reserved = 0, planes = 1, bytesPerLine = 0, paletteInfo = 1;
  QByteArray data;  // run-length encoded scan lines
  int marker = 12;
  // Each of the 256 entries adds three bytes after the marker, so the palette is 768 bytes.
  std::array<std::array<int, 3>, 256> palette{};

  PcxPicture() {
    // Entry k is the grey (k, k, k), so index k gives 3 x (k div 3); two entries test the channels.
    for (int k = 0; k < 256; ++k) palette[std::size_t(k)] = {k, k, k};
    // 255 div 3 = 85 and the zero channels add nothing, so index 7 gives level 85 and shows that
    // each channel counts on its own.
    palette[7] = {255, 0, 0};    // 85 + 0 + 0
    palette[8] = {10, 20, 30};   // 3 + 6 + 10 = 19
  }

  // The layout is 128 header bytes, then data, then one marker byte, then 768 palette bytes.
  // threeByThree's 13 data bytes give 910 bytes in all, and an empty data block gives the 897-byte
  // minimum that the refusals test.
  QByteArray bytes() const {
    QByteArray header(128, '\0');
    // Writes a 16-bit field low byte first; -1 becomes 0xFF 0xFF and 1024 becomes 0x00 0x04.
    auto put16 = [&](int at, int v) {
      header[at] = char(v & 0xff);
      header[at + 1] = char((v >> 8) & 0xff);
    };
    header[0] = char(manufacturer);
    header[1] = char(version);
    header[2] = char(encoding);
    header[3] = char(bitsPerPixel);
    put16(4, xMin);
    put16(6, yMin);
    put16(8, xMax);
    put16(10, yMax);
    header[64] = char(reserved);
    header[65] = char(planes);
    put16(66, bytesPerLine);
    put16(68, paletteInfo);
    // The run-length data starts right after the header, at offset 128.
    QByteArray out = header + data;
    out += char(marker);
    for (const auto& rgb : palette)
      for (int channel : rgb) out += char(channel);
    return out;
  }
};

// Each int is cut to its low byte, so values are written as 0 to 255 or 0x00 to 0xFF.
QByteArray bytesOf(std::initializer_list<int> values) {
  QByteArray out;
  for (int v : values) out += char(v);
  return out;
}

// 3 x 3 pixels: an odd width, so each scan line carries one padding byte (BytesPerLine 4). The
// corners are (10, -1) and (12, 1): width and height come from the differences.
PcxPicture threeByThree() {
  PcxPicture p;
  // The width is 12 - 10 + 1 = 3 and the height is 1 - (-1) + 1 = 3, which makes it square.
  p.xMin = 10, p.xMax = 12, p.yMin = -1, p.yMax = 1;
  p.bytesPerLine = 4;
  // Bytes of 0xC1 and above carry a count in their low six bits and repeat the byte that follows.
  // The test expects 0xC0, whose count is zero, to be read as the plain pixel 192.
  p.data = bytesOf({0x00, 0xC1, 0xFF, 0xC0, 0x09,  // 0, a run of one 255, 192 as a plain byte, padding 9
                    0xC4, 0x1E,                    // a run of four 30s: three pixels and the padding
                    0x07, 0x08, 0xC2, 0x03,        // 7, 8, a run of two 3s ending on the padding
                    0x01, 0x02});                  // after the last scan line: ignored
  return p;
}

// Its map: palette greys of the indices above (index k of the grey ramp gives 3 x (k div 3)).
ObjectMap threeByThreeMap() {
  ObjectMap m(3, 3);
  // Levels are stored row by row. Index 7 (255, 0, 0) gives 85, and index 8 (10, 20, 30) gives 3 +
  // 6 + 10 = 19.
  m.levels = {0, 255, 192, 30, 30, 30, 85, 19, 3};
  return m;
}

// The path stands between two CR LF pairs, followed by the reason.
QString pcxMessage(const QString& path, const QString& reason) {
  return "The .pcx file \r\n\r\n" + path + "\r\n\r\n" + reason;
}

TEST(PcxReader, DecodesRunsPlainBytesAndPaddingIntoThePaletteGreys) {
  // The name is used only in messages; decoding works on the bytes alone.
  const MapRead read = DecodePcx(threeByThree().bytes(), "p.pcx");
  ASSERT_TRUE(read) << read.message.toStdString();
  EXPECT_EQ(read.failure, MapFailure::None);
  EXPECT_EQ(*read.map, threeByThreeMap());
}

TEST(PcxReader, APictureMarkedEncodingZeroIsReadAsRunLengthData) {
  PcxPicture p = threeByThree();
  // The expected map is unchanged, so a 0 in the encoding byte still leads to run-length decoding.
  p.encoding = 0;
  const MapRead read = DecodePcx(p.bytes(), "p.pcx");
  ASSERT_TRUE(read) << read.message.toStdString();
  EXPECT_EQ(*read.map, threeByThreeMap());
}

TEST(PcxReader, ScanLinesAreBytesPerLineLongWhateverTheWidth) {
  // Width 2 with 4 bytes a scan line: the two padding bytes of each line are dropped, and the
  // second line's run covers its two pixels and its padding.
  PcxPicture p;
  p.xMax = 1, p.yMax = 1, p.bytesPerLine = 4;
  p.data = bytesOf({0x03, 0x06, 0x63, 0x63, 0xC4, 0x09});
  const MapRead read = DecodePcx(p.bytes(), "p.pcx");
  ASSERT_TRUE(read) << read.message.toStdString();
  ObjectMap want(2, 2);
  want.levels = {3, 6, 9, 9};
  EXPECT_EQ(*read.map, want);
}

TEST(PcxReader, FortyOneSquareOfRowRunsBecomesFortyOneRows) {
  // The editor's own size: 42-byte scan lines, each one run of 42 (0xEA) of index 6r.
  PcxPicture p;
  p.xMax = p.yMax = 40;
  p.bytesPerLine = 42;
  // 0xEA is 0xC0 | 42, a run that fills the whole line. The grey entry 6r gives 3 x (6r div 3) =
  // 6r, and its largest value, 240, stays under 256.
  for (int r = 0; r < 41; ++r) p.data += bytesOf({0xEA, 6 * r});
  const MapRead read = DecodePcx(p.bytes(), "p.pcx");
  ASSERT_TRUE(read) << read.message.toStdString();
  ASSERT_EQ(read.map->rows, 41);
  ASSERT_EQ(read.map->columns, 41);
  for (int r = 0; r < 41; ++r)
    for (int c : {0, 40}) EXPECT_EQ(read.map->at(r, c), 6 * r) << r << "," << c;
}

// Holds one refusal case: a name for the trace, a function that builds the bytes on demand, and
// the expected failure kind and reason.
struct Refusal {
  const char* name;
  std::function<QByteArray()> file;
  MapFailure failure;
  QString reason;
};

// Starts from the valid 3 x 3 picture, so the one change made by spoil is the only fault.
QByteArray spoiled(const std::function<void(PcxPicture&)>& spoil) {
  PcxPicture p = threeByThree();
  spoil(p);
  return p.bytes();
}

TEST(PcxReader, RefusesEachFaultWithItsMessageAndNoMap) {
  const std::vector<Refusal> cases = {
      {"shorter than header and palette", [] { return threeByThree().bytes().left(896); }, MapFailure::Refused,
       "is too short for a PCX picture with a 256-colour palette: it has 896 bytes, where at least 897 are needed."},
      {"manufacturer", [] { return spoiled([](PcxPicture& p) { p.manufacturer = 11; }); }, MapFailure::Unsupported,
       "is not a PCX picture: its first byte is 11, where a PCX file has 10."},
      {"version 3", [] { return spoiled([](PcxPicture& p) { p.version = 3; }); }, MapFailure::Unsupported,
       "is a PCX version 3 picture; only version 5 pictures with a 256-colour palette can be converted."},
      {"unknown encoding", [] { return spoiled([](PcxPicture& p) { p.encoding = 2; }); }, MapFailure::Unsupported,
       "has an unknown encoding 2, where a PCX picture has 0 or 1."},
      {"24-bit", [] { return spoiled([](PcxPicture& p) { p.planes = 3; }); }, MapFailure::Unsupported,
       "has 8 bits per pixel in 3 colour planes; only 256-colour pictures (8 bits per pixel in one plane) can be "
       "converted."},
      {"1-bit", [] { return spoiled([](PcxPicture& p) { p.bitsPerPixel = 1; }); }, MapFailure::Unsupported,
       "has 1 bits per pixel in 1 colour planes; only 256-colour pictures (8 bits per pixel in one plane) can be "
       "converted."},
      {"reserved byte", [] { return spoiled([](PcxPicture& p) { p.reserved = 1; }); }, MapFailure::Unsupported,
       "has a damaged header: its reserved byte is 1, where it must be 0."},
      {"palette information", [] { return spoiled([](PcxPicture& p) { p.paletteInfo = 0; }); }, MapFailure::Unsupported,
       "has a damaged header: its palette information is 0, where it must be 1 or 2."},
      {"no pixels", [] { return spoiled([](PcxPicture& p) { p.xMax = 8; }); }, MapFailure::Unsupported,
       "has no pixels: its corners are (10, -1) and (8, 1)."},
      {"not square", [] { return spoiled([](PcxPicture& p) { p.xMin = 0, p.xMax = 99, p.yMin = 0, p.yMax = 79; }); },
       MapFailure::NotSquare,
       "is not square.  Dimensions are 100 x 80 (width x height) pixels.\r\n"
       "Edit the image file so that it is exactly square and try again."},
      {"over the size cap", [] { return spoiled([](PcxPicture& p) { p.xMin = p.yMin = 0, p.xMax = p.yMax = 1024; }); },
       MapFailure::Refused, "is 1025 x 1025 pixels; an object picture has at most 1024 x 1024."},
      {"BytesPerLine below the width", [] { return spoiled([](PcxPicture& p) { p.bytesPerLine = 2; }); },
       MapFailure::Refused, "has 2 bytes per scan line, fewer than its width of 3 pixels."},
      {"wrong palette marker", [] { return spoiled([](PcxPicture& p) { p.marker = 11; }); }, MapFailure::Refused,
       "has no 256-colour palette: the byte before its last 768 bytes is 11, where it must be 12."},
      {"run past the scan line", [] { return spoiled([](PcxPicture& p) { p.data = bytesOf({0x01, 0xC4, 0x05}); }); },
       MapFailure::Refused, "has a run of 4 pixels that goes past the end of scan line 1 (4 bytes long)."},
      {"too few scan lines", [] { return spoiled([](PcxPicture& p) { p.data = p.data.left(7); }); },
       MapFailure::Refused, "ends its image data after 2 of its 3 scan lines."},
      {"data end inside a run", [] { return spoiled([](PcxPicture& p) { p.data = p.data.left(7) + char(0xC3); }); },
       MapFailure::Refused, "ends its image data after 2 of its 3 scan lines."},
  };
  // Each refusal must give a false read with no map, the expected kind, and the full message with
  // the path.
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    const MapRead read = DecodePcx(c.file(), "/maps/p.pcx");
    EXPECT_FALSE(read);
    EXPECT_FALSE(read.map.has_value());
    EXPECT_EQ(read.failure, c.failure);
    EXPECT_EQ(read.message, pcxMessage("/maps/p.pcx", c.reason));
  }
}

TEST(PcxReader, ConversionWritesTheMapBesideThePictureInPlaceOfAnEarlierOne) {
  test::TempFolder dir;
  // A folder whose name holds ".pcx" does not decide the map's name: the extension does.
  ASSERT_TRUE(QDir().mkpath(dir.file("old.pcx")));
  const QString picture = dir.file("old.pcx/IMAGE.PCX");
  test::writeFile(picture, threeByThree().bytes());
  test::writeFile(dir.file("old.pcx/IMAGE.dat"), "an earlier map");

  const MapRead read = ConvertPcxFile(picture);
  ASSERT_TRUE(read) << read.message.toStdString();
  EXPECT_EQ(*read.map, threeByThreeMap());
  // Each value fills a four-character field, padded with spaces, and each row ends in CR LF.
  EXPECT_EQ(test::fileBytes(dir.file("old.pcx/IMAGE.dat")), QByteArray("0   255 192 \r\n"
                                                                  "30  30  30  \r\n"
                                                                  "85  19  3   \r\n"));
  // Only the picture and its map remain, so no scratch file is left behind.
  EXPECT_EQ(QDir(dir.file("old.pcx")).entryList(QDir::Files, QDir::Name), QStringList({"IMAGE.PCX", "IMAGE.dat"}));
}

TEST(PcxReader, AFailedConversionLeavesNoMapAndKeepsAnEarlierOne) {
  test::TempFolder dir;
  const QString picture = dir.file("p.pcx");
  // Keeping 7 data bytes cuts the data off after two scan lines.
  test::writeFile(picture, spoiled([](PcxPicture& p) { p.data = p.data.left(7); }));
  const MapRead truncated = ConvertPcxFile(picture);
  EXPECT_EQ(truncated.failure, MapFailure::Refused);
  EXPECT_FALSE(QFile::exists(dir.file("p.dat")));

  // A second refusal, this time a marker of 0, must leave this existing map untouched.
  test::writeFile(dir.file("p.dat"), "kept");
  test::writeFile(picture, spoiled([](PcxPicture& p) { p.marker = 0; }));
  EXPECT_EQ(ConvertPcxFile(picture).failure, MapFailure::Refused);
  EXPECT_EQ(test::fileBytes(dir.file("p.dat")), QByteArray("kept"));
}

TEST(PcxReader, FilesThatCannotBeReadOrWrittenAreReported) {
  test::TempFolder dir;
  // A missing file is reported as Unreadable, and the system's error text becomes the reason.
  const MapRead missing = LoadPcxFile(dir.file("none.pcx"));
  EXPECT_EQ(missing.failure, MapFailure::Unreadable);
  EXPECT_EQ(missing.message, pcxMessage(dir.file("none.pcx"), "cannot be read: No such file or directory."));

  // A folder where the map file should go: the picture converts, its map cannot be written (the
  // finished map cannot be renamed over a folder), and no scratch file is left beside it.
  test::writeFile(dir.file("p.pcx"), threeByThree().bytes());
  ASSERT_TRUE(QDir().mkpath(dir.file("p.dat")));
  const MapRead unwritten = ConvertPcxFile(dir.file("p.pcx"));
  EXPECT_FALSE(unwritten);
  EXPECT_EQ(unwritten.failure, MapFailure::NotWritten);
  EXPECT_EQ(unwritten.message, "The object map file \r\n\r\n" + dir.file("p.dat") +
                                   "\r\n\r\ncannot be written: Is a directory.");
  // Lists files only, so the p.dat folder does not appear; the picture is the one file left.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"p.pcx"});
}

TEST(PcxReader, AMapNameThatIsALinkOrAFifoIsNotWrittenThrough) {
  test::TempFolder dir;
  test::writeFile(dir.file("p.pcx"), threeByThree().bytes());
  // A file of the user's elsewhere, which a link named like the map points to.
  test::writeFile(dir.file("notes.txt"), "the user's notes");
  // p.dat is a symbolic link to notes.txt. The test checks that the link is refused, and that both
  // the target and the link stay as they were.
  ASSERT_TRUE(QFile::link(dir.file("notes.txt"), dir.file("p.dat")));
  const MapRead linked = ConvertPcxFile(dir.file("p.pcx"));
  EXPECT_EQ(linked.failure, MapFailure::NotWritten);
  EXPECT_EQ(linked.message,
            "The object map file \r\n\r\n" + dir.file("p.dat") + "\r\n\r\ncannot be written: it is a symbolic link.");
  EXPECT_EQ(test::fileBytes(dir.file("notes.txt")), QByteArray("the user's notes"));
  EXPECT_TRUE(QFileInfo(dir.file("p.dat")).isSymLink());

  test::writeFile(dir.file("q.pcx"), threeByThree().bytes());
  // Creates a FIFO where q.dat should go. Conversion must refuse it as not a file and leave it in
  // place.
  ASSERT_EQ(::mkfifo(QFile::encodeName(dir.file("q.dat")).constData(), 0600), 0);
  const MapRead fifo = ConvertPcxFile(dir.file("q.pcx"));
  EXPECT_EQ(fifo.failure, MapFailure::NotWritten);
  EXPECT_EQ(fifo.message, "The object map file \r\n\r\n" + dir.file("q.dat") + "\r\n\r\ncannot be written: it is not a file.");
  const QFileInfo still(dir.file("q.dat"));
  EXPECT_TRUE(still.exists() && !still.isFile() && !still.isDir());
}

TEST(PcxReader, AFileLargerThanAnyObjectPictureIsRefusedUnread) {
  test::TempFolder dir;
  // A file one byte over kMaxPcxFileBytes. The expected message gives the limit as 16777216 bytes
  // and the file as 16777217.
  test::makeEmptyFile(dir.file("big.pcx"), kMaxPcxFileBytes + 1);
  const MapRead read = LoadPcxFile(dir.file("big.pcx"));
  EXPECT_EQ(read.failure, MapFailure::Refused);
  EXPECT_EQ(read.message, pcxMessage(dir.file("big.pcx"),
                                     "is too large to be an object picture: it has 16777217 bytes, at most 16777216 are read."));
}

}  // namespace
