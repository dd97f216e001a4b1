/*
 * Checks the object map text format end to end: SaveMapFile writes rows of fixed four-character
 * fields, ParseMapText and LoadMapFile read both saved and hand-made text back into an ObjectMap,
 * and refusals carry a message built from the path and a reason. The tests also hold the 1024 by
 * 1024 size limit, the byte cap checked before parsing, and that a cancelled or failed save leaves
 * any earlier file as it was.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "imaging/map_file.h"
#include "file_bytes.h"
#include "support/temp_folder.h"

using namespace vm;
using namespace vm::imaging;

namespace {

// The levels are given row by row: mapOf(2, 3, {0, 64, 255, 7, 100, 10}) puts 0, 64, 255 in the
// first row.
ObjectMap mapOf(int rows, int columns, std::vector<std::uint8_t> levels) {
  ObjectMap m(rows, columns);
  m.levels = std::move(levels);
  return m;
}

// The path sits between two blank CR LF lines, then the reason follows.
QString mapMessage(const QString& path, const QString& reason) {
  return "The object map file \r\n\r\n" + path + "\r\n\r\n" + reason;
}

// Each level is padded with blanks to four characters, so 64 becomes "64  " and 255 becomes "255
// ". Every line, the last included, ends in CR LF.
TEST(MapFile, SavesFourCharacterFieldsAndCrLfLinesAndReadsThemBack) {
  test::TempFolder dir;
  const ObjectMap map = mapOf(2, 3, {0, 64, 255, 7, 100, 10});
  const QString path = dir.file("m.dat");
  ASSERT_TRUE(SaveMapFile(path, map).written());
  EXPECT_EQ(test::fileBytes(path), QByteArray("0   64  255 \r\n"
                                        "7   100 10  \r\n"));
  const MapRead read = LoadMapFile(path);
  ASSERT_TRUE(read) << read.message.toStdString();
  EXPECT_EQ(*read.map, map);
}

// Fields are cut every four characters. In the fractions case, "12.512.6+7  2.5 3.5 -0.4" splits
// into "12.5", "12.6", "+7  ", "2.5 ", "3.5 " and "-0.4". These give 12, 13, 7, 2, 4 and 0.
TEST(MapFile, ReadsTheFormsAHandMadeFileMayTake) {
  struct Case {
    const char* name;
    QByteArray text;
    ObjectMap want;
  };
  const std::vector<Case> cases = {
      {"LF line ends", "1   2   \n3   4   \n", mapOf(2, 2, {1, 2, 3, 4})},
      {"no line end after the last row", "1   2   \r\n3   4", mapOf(2, 2, {1, 2, 3, 4})},
      {"blank fields are 0, trailing blanks trimmed", "    9\r\n5   0\r\n", mapOf(2, 2, {0, 9, 5, 0})},
      {"blanks around a number", " 12 255\r\n", mapOf(1, 2, {12, 255})},
      {"fractions round to the nearest level, halves to even", "12.512.6+7  2.5 3.5 -0.4\r\n",
       mapOf(1, 6, {12, 13, 7, 2, 4, 0})},
      {"empty lines and blanks at the end", "1   \r\n\r\n  \r\n\n", mapOf(1, 1, {1})},
      {"a row of one field", "255", mapOf(1, 1, {255})},
      // The map is as wide as the widest line; the fields a line lacks read as 0.
      {"a shorter line", "1   2   \r\n3   \r\n", mapOf(2, 2, {1, 2, 3, 0})},
      {"a longer line", "1   \r\n2   3   4\r\n", mapOf(2, 3, {1, 0, 0, 2, 3, 4})},
      {"an empty line inside", "1   \r\n\r\n2   \r\n", mapOf(3, 1, {1, 0, 2})},
      {"an empty first line", "\r\n5   \r\n", mapOf(2, 1, {0, 5})},
      {"a level on a short line is still checked", "0   0   0   \r\n7.5 \r\n", mapOf(2, 3, {0, 0, 0, 8, 0, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The path passed here is only used in messages.
    const MapRead read = ParseMapText(c.text, "m.dat");
    ASSERT_TRUE(read) << read.message.toStdString();
    EXPECT_EQ(*read.map, c.want);
  }
}

TEST(MapFile, RefusesAMalformedFileWithItsMessage) {
  struct Case {
    const char* name;
    QByteArray text;
    QString reason;
  };
  // Both inputs go one past the 1024 limit: 1025 fields on one line, or 1025 one-field lines.
  const QByteArray wide = QByteArray("0   ").repeated(1025);
  const QByteArray tall = QByteArray("0\r\n").repeated(1025);
  const std::vector<Case> cases = {
      {"empty", "", "holds no map rows."},
      {"only empty lines", "\r\n \r\n\n", "holds no map rows."},
      {"a level above 255", "0   300 \r\n", "holds \"300\" in line 1, field 2, which is not a grey level from 0 to 255."},
      {"a negative level", "0   0   \r\n0   -1  \r\n",
       "holds \"-1\" in line 2, field 2, which is not a grey level from 0 to 255."},
      {"letters", "12ab", "holds \"12ab\" in line 1, field 1, which is not a grey level from 0 to 255."},
      {"a blank inside a field", "1 2 ", "holds \"1 2\" in line 1, field 1, which is not a grey level from 0 to 255."},
      {"control bytes", QByteArray("\x01\x02", 2), "holds \"??\" in line 1, field 1, which is not a grey level from 0 to 255."},
      {"too many rows", tall, "has more than 1024 rows; an object map has at most 1024."},
      {"too many fields", wide, "has 1025 grey levels in line 1; an object map has at most 1024 in a row."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every malformed case must give Refused with no map. The reason quotes the failing field with
    // its line and field numbers.
    const MapRead read = ParseMapText(c.text, "/maps/m.dat");
    EXPECT_FALSE(read.map.has_value());
    EXPECT_EQ(read.failure, MapFailure::Refused);
    EXPECT_EQ(read.message, mapMessage("/maps/m.dat", c.reason));
  }
}

// The full map is 1024 lines of 4 × 1024 + 2 bytes, 4,196,352 bytes in all. This is under the byte
// cap, so only the row limit refuses the 1025-row text.
TEST(MapFile, TheLargestMapIsReadAndOneRowMoreIsNot) {
  const QByteArray row = QByteArray("255 ").repeated(1024) + "\r\n";
  const MapRead read = ParseMapText(row.repeated(1024), "m.dat");
  ASSERT_TRUE(read) << read.message.toStdString();
  EXPECT_EQ(read.map->rows, 1024);
  EXPECT_EQ(read.map->columns, 1024);
  EXPECT_EQ(read.map->at(1023, 1023), 255);
  EXPECT_FALSE(ParseMapText(row.repeated(1025), "m.dat"));
}

// A missing file fails as Unreadable, while an oversized one is Refused from its byte count alone,
// one byte past kMaxMapFileBytes.
TEST(MapFile, FilesThatCannotBeReadOrAreTooLargeAreRefused) {
  test::TempFolder dir;
  const MapRead missing = LoadMapFile(dir.file("none.dat"));
  EXPECT_EQ(missing.failure, MapFailure::Unreadable);
  EXPECT_EQ(missing.message, mapMessage(dir.file("none.dat"), "cannot be read: No such file or directory."));

  test::makeEmptyFile(dir.file("big.dat"), kMaxMapFileBytes + 1);
  const MapRead tooLarge = LoadMapFile(dir.file("big.dat"));
  EXPECT_EQ(tooLarge.failure, MapFailure::Refused);
  EXPECT_EQ(tooLarge.message, mapMessage(dir.file("big.dat"),
                                         "is too large to be an object map: it has 8388609 bytes, at most 8388608 are read."));
}

// The callback gets each row index before that row is written, and returning false cancels the
// save.
TEST(MapFile, ACancelledOrFailedSaveLeavesTheFileThatWasThere) {
  test::TempFolder dir;
  const QString path = dir.file("m.dat");
  test::writeFile(path, "the user's map\r\n");
  const ObjectMap map = mapOf(3, 1, {1, 2, 3});

  std::vector<int> rowsSeen;
  // With 0 the callback returns true and with 1 it returns false, so the save stops before the
  // second row.
  const MapWrite cancelled = SaveMapFile(path, map, [&](int row) {
    rowsSeen.push_back(row);
    return row < 1;  // Esc before the second row
  });
  EXPECT_EQ(cancelled.status, MapWrite::Status::Cancelled);
  EXPECT_EQ(rowsSeen, std::vector<int>({0, 1}));
  EXPECT_EQ(test::fileBytes(path), QByteArray("the user's map\r\n"));
  // The listing includes hidden files, so no partial or temporary file may remain beside the
  // original.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"m.dat"}));

  rowsSeen.clear();
  ASSERT_TRUE(SaveMapFile(path, map, [&](int row) {
                rowsSeen.push_back(row);
                return true;
              }).written());
  EXPECT_EQ(rowsSeen, std::vector<int>({0, 1, 2}));
  EXPECT_EQ(test::fileBytes(path), QByteArray("1   \r\n2   \r\n3   \r\n"));

  // The parent folder does not exist, so the write fails and nothing is created at that path.
  const QString noFolder = dir.file("missing/m.dat");
  const MapWrite failed = SaveMapFile(noFolder, map);
  EXPECT_EQ(failed.status, MapWrite::Status::Failed);
  EXPECT_EQ(failed.message, mapMessage(noFolder, "cannot be written: No such file or directory."));
  EXPECT_FALSE(QFile::exists(noFolder));
}

}  // namespace
