// The editing grid's grey levels and the map it holds, and the black-threshold answers.
#include <gtest/gtest.h>

#include "imaging/object_map_grid.h"
#include "imaging/object_map_options.h"
#include "platform/forms/forms.h"

namespace vm::imaging {
namespace {

TEST(ObjectMapGrid, TwoLevelsToggleBetweenWhiteAndBlack) {
  // With two levels, an empty cell or any level other than 255 becomes white, and 255 becomes
  // black.
  EXPECT_EQ(NextGreyLevel("", false), 255);
  EXPECT_EQ(NextGreyLevel("255", false), 0);
  EXPECT_EQ(NextGreyLevel("0", false), 255);
  EXPECT_EQ(NextGreyLevel("128", false), 255);  // a level of the seven becomes white
}

TEST(ObjectMapGrid, SevenLevelsCycleFromWhiteDownToBlackAndRoundAgain) {
  // 0 -> 255 -> 192 -> 160 -> 128 -> 96 -> 64 -> 0: seven clicks return a cell to its start.
  QString v = "0";
  QStringList seen;
  for (int i = 0; i < 7; ++i) {
    v = QString::number(NextGreyLevel(v, true));
    seen << v;
  }
  EXPECT_EQ(seen, (QStringList{"255", "192", "160", "128", "96", "64", "0"}));
  EXPECT_EQ(NextGreyLevel("", true), 255);
  EXPECT_EQ(NextGreyLevel("100", true), 255);  // not one of the seven
}

// A bare form holding a grid sized kEditorSide by kEditorSide, so the grid helpers can be called
// on a real FlexGrid.
struct Grid : forms::Form {
  Grid() : Form("f") {
    g.setRows(kEditorSide);
    g.setCols(kEditorSide);
  }
  forms::FlexGrid g{this, "g"};
};

TEST(ObjectMapGrid, ALevelSetsTheTextAndBothColoursOfItsCell) {
  Grid f;
  // The current cell is moved to (7, 8) first, so the checks below show that SetGridLevel writes
  // by position and does not move the selection.
  f.g.setRow(7);
  f.g.setCol(8);
  SetGridLevel(f.g, 2, 3, 96);
  EXPECT_EQ(f.g.textMatrix(2, 3), "96");
  EXPECT_EQ(f.g.cellBackColorAt(2, 3), RGB(96, 96, 96));
  EXPECT_EQ(f.g.cellForeColorAt(2, 3), RGB(96, 96, 96));
  EXPECT_EQ(f.g.row(), 7);  // the current cell is where it was
  EXPECT_EQ(f.g.col(), 8);
}

TEST(ObjectMapGrid, TheMapTakesTheRowsUpToTheLastEditedOneAndLeavesTheRestBlack) {
  Grid f;
  SetGridLevel(f.g, 0, 0, 255);
  SetGridLevel(f.g, 5, 40, 64);
  f.g.setTextMatrix(6, 1, "192");  // below the last edited row: not written
  // Rows 0 to 5 are read from the grid. Row 6 has text but stays 0 in the map, so exactly two
  // levels are non-zero.
  const ObjectMap map = GridMap(f.g, 5);
  ASSERT_EQ(map.rows, 41);
  ASSERT_EQ(map.columns, 41);
  EXPECT_EQ(map.at(0, 0), 255);
  EXPECT_EQ(map.at(5, 40), 64);
  EXPECT_EQ(map.at(6, 1), 0);
  int lit = 0;
  for (auto v : map.levels) lit += v != 0;
  EXPECT_EQ(lit, 2);
  // A last row of -1 means nothing was edited, and gives an all-black 41 by 41 map.
  EXPECT_EQ(GridMap(f.g, -1), ObjectMap(41, 41));
}

TEST(ObjectMapGrid, AMapRowShowsItsFirstFortyOneLevelsAndColoursOnlyTheBrightOnes) {
  Grid f;
  ObjectMap map(2, 45);
  map.at(1, 0) = 30;
  map.at(1, 44) = 255;  // beyond the grid
  // Row 0 is all zero: its text is still written as "0", but its cells get no colour and the call
  // returns false. Row 1, with a 30 in the grid's columns, returns true and is coloured.
  EXPECT_FALSE(ShowMapRow(f.g, map, 0));
  EXPECT_EQ(f.g.textMatrix(0, 40), "0");
  EXPECT_FALSE(f.g.cellBackColorAt(0, 0).has_value());
  EXPECT_TRUE(ShowMapRow(f.g, map, 1));
  EXPECT_EQ(f.g.textMatrix(1, 0), "30");
  EXPECT_EQ(f.g.cellBackColorAt(1, 0), RGB(30, 30, 30));
}

TEST(BlackThreshold, OnlyWholeNumbersFromOneTo255AreStored) {
  using K = ThresholdAnswer::Kind;
  struct Case {
    const char* answer;
    K kind;
    int value;
  } cases[] = {
      {"128", K::Store, 128}, {" 1 ", K::Store, 1}, {"255", K::Store, 255}, {"+7", K::Store, 7},
      {"", K::Keep, 0},       {"  ", K::Keep, 0},   {"0", K::Keep, 0},      {"-0", K::Keep, 0},
      {"300", K::AskAgain, 0}, {"256", K::AskAgain, 0}, {"-4", K::AskAgain, 0}, {"12.5", K::AskAgain, 0},
      {"1e2", K::AskAgain, 0}, {"abc", K::AskAgain, 0}, {"12a", K::AskAgain, 0},
      {"99999999999999999999", K::AskAgain, 0}, {"1; DROP TABLE x", K::AskAgain, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const ThresholdAnswer a = ParseBlackThreshold(c.answer);
    EXPECT_EQ(a.kind, c.kind);
    if (c.kind == K::Store) {
      EXPECT_EQ(a.value, c.value);
    }
  }
}

}  // namespace
}  // namespace vm::imaging
