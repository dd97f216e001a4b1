#include <gtest/gtest.h>

#include "file_bytes.h"
#include "imaging/map_file.h"
#include "support/data_folder.h"

using namespace vm;
using namespace vm::imaging;

namespace {

// The delivered maps as the setup step copies them into the data folder's Images folder.
ObjectMap delivered(const test::DataFolder& folder, const QString& name) {
  const MapRead read = LoadMapFile(folder.file("Images/" + name));
  EXPECT_TRUE(read) << read.message.toStdString();
  if (!read) return {};
  EXPECT_EQ(read.map->rows, 41);
  EXPECT_EQ(read.map->columns, 41);
  // In the form the editor writes: 41 fields of 4 characters a line, CR LF line ends.
  EXPECT_EQ(test::fileBytes(folder.file("Images/" + name)), MapText(*read.map));
  return *read.map;
}

int brightPixels(const ObjectMap& m) {
  return int(std::count_if(m.levels.begin(), m.levels.end(), [](std::uint8_t v) { return v != 0; }));
}

TEST(SampleMaps, TheDoubleStarIsTwoPointsOfUnequalBrightness) {
  test::DataFolder folder;
  const ObjectMap star = delivered(folder, "DoubleStar.dat");
  EXPECT_EQ(brightPixels(star), 2);
  EXPECT_EQ(star.at(20, 16), 255);
  EXPECT_EQ(star.at(20, 24), 192);
}

TEST(SampleMaps, TheLetterFShowsWhichWayUpAndRoundAnImageIs) {
  test::DataFolder folder;
  const ObjectMap f = delivered(folder, "LetterF.dat");
  // Stem on the left, the long bar at the top, the short one in the middle, nothing lower right.
  EXPECT_EQ(f.at(30, 15), 255);
  EXPECT_EQ(f.at(8, 28), 255);
  EXPECT_EQ(f.at(20, 24), 255);
  EXPECT_EQ(f.at(20, 28), 0);
  EXPECT_EQ(f.at(30, 28), 0);
  EXPECT_EQ(brightPixels(f), 29 * 5 + 5 * 12 + 5 * 8);
}

TEST(SampleMaps, TheBarTargetHasBarsOfTwoWidthsInBothDirections) {
  test::DataFolder folder;
  const ObjectMap bars = delivered(folder, "BarTarget.dat");
  // Along row 10 the wide vertical bars: three runs of 3 bright pixels, 3 apart.
  QString row10, column30, row28, column29;
  for (int i = 0; i < 20; ++i) row10 += bars.at(10, i) ? '#' : '.';
  for (int i = 0; i < 20; ++i) column30 += bars.at(i, 30) ? '#' : '.';
  for (int i = 3; i < 17; ++i) row28 += bars.at(28, i) ? '#' : '.';
  for (int i = 22; i < 36; ++i) column29 += bars.at(i, 29) ? '#' : '.';
  EXPECT_EQ(row10, "...###...###...###..");
  EXPECT_EQ(column30, "...###...###...###..");
  EXPECT_EQ(row28, "..##..##..##..");
  EXPECT_EQ(column29, "..##..##..##..");
}

}  // namespace
