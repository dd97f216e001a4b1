/*
 * Checks the path rules for object files. Only the last extension decides whether a path is a map
 * (.dat) or a picture (.pcx), and case does not matter. Folder names never count. A picture's map
 * takes the picture's base name with .dat added, in the same folder.
 */
#include <gtest/gtest.h>

#include "imaging/map_paths.h"

using namespace vm::imaging;

namespace {

TEST(MapPaths, TheExtensionAloneDecidesTheKindWhateverItsCase) {
  const std::vector<std::pair<QString, ObjectFileKind>> cases = {
      {"/maps/star.dat", ObjectFileKind::Map},       {"/maps/STAR.DAT", ObjectFileKind::Map},
      {"/maps/star.Pcx", ObjectFileKind::Picture},   {"/maps.pcx/star.dat", ObjectFileKind::Map},
      {"/maps.dat/star.pcx", ObjectFileKind::Picture}, {"/maps/star.pcx.bak", ObjectFileKind::Other},
      {"/maps/star.DATA", ObjectFileKind::Other},    {"/maps.dat/star", ObjectFileKind::Other},
  };
  // The failing path is streamed into the message because one assertion serves every case.
  for (const auto& [path, kind] : cases) EXPECT_EQ(ObjectFileKindOf(path), kind) << path.toStdString();
}

TEST(MapPaths, APicturesMapLiesBesideItUnderItsOwnName) {
  const std::vector<std::pair<QString, QString>> cases = {
      {"/maps/IMAGE.PCX", "/maps/IMAGE.dat"},
      {"/old.pcx/grid.Pcx", "/old.pcx/grid.dat"},
      {"/maps/grid", "/maps/grid.dat"},
      {"/maps/grid.dat", "/maps/grid.dat.dat"},  // never the picture's own file
  };
  for (const auto& [picture, map] : cases) EXPECT_EQ(MapPathForPicture(picture), map) << picture.toStdString();
  // MapFileOf turns a picture path into its map path, but returns a path already ending in .dat
  // unchanged, with its case kept.
  EXPECT_EQ(MapFileOf("/maps/grid.PCX"), "/maps/grid.dat");
  EXPECT_EQ(MapFileOf("/maps/grid.Dat"), "/maps/grid.Dat");
}

TEST(MapPaths, ASavedMapGetsTheDatExtensionWhenItLacksIt) {
  EXPECT_EQ(WithMapExtension("/maps/star"), "/maps/star.dat");
  EXPECT_EQ(WithMapExtension("/maps/star.DAT"), "/maps/star.DAT");
  // Only the last extension is looked at: .txt is not .dat, so .dat is appended, and the .dat
  // folder is ignored.
  EXPECT_EQ(WithMapExtension("/maps.dat/star.txt"), "/maps.dat/star.txt.dat");
}

}  // namespace
