// The flex grid and status bar models, and PaintPicture on a picture box.
#include <gtest/gtest.h>

#include "platform/canvas.h"
#include "platform/forms/forms.h"

namespace vm {
namespace {

struct GridForm : forms::Form {
  GridForm() : Form("frmGrid") {}
  forms::FlexGrid Grid{this, "Grid"};
  forms::StatusBar Status{this, "Status"};
};

TEST(FlexGrid, CellsByPlaceByLinearIndexAndThroughTheCurrentCell) {
  GridForm f;
  f.Grid.setRows(3);
  f.Grid.setCols(4);
  f.Grid.setTextMatrix(1, 2, "64");
  EXPECT_EQ(f.Grid.textArray(1 * 4 + 2), "64");
  f.Grid.setTextArray(11, "255");
  EXPECT_EQ(f.Grid.textMatrix(2, 3), "255");
  // Outside the grid: nothing is stored and nothing read.
  f.Grid.setTextMatrix(3, 0, "1");
  f.Grid.setTextArray(12, "1");
  EXPECT_EQ(f.Grid.textMatrix(3, 0), "");
  EXPECT_EQ(f.Grid.textArray(-1), "");

  int changes = 0;
  f.Grid.cellChanged.connect([&](int r, int c) {
    ++changes;
    EXPECT_EQ(r, 2);
    EXPECT_EQ(c, 1);
  });
  f.Grid.setRow(2);
  f.Grid.setCol(1);
  f.Grid.setText("7");
  f.Grid.setCellBackColor(RGB(7, 7, 7));
  f.Grid.setCellBackColor(RGB(7, 7, 7));  // the same colour again: no change
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(f.Grid.cellBackColorAt(2, 1), RGB(7, 7, 7));
  // A cell never coloured shows the grid's own colours.
  f.Grid.setBackColor(vbBlack);
  EXPECT_FALSE(f.Grid.cellBackColorAt(0, 0).has_value());
  f.Grid.setRow(0);
  EXPECT_EQ(f.Grid.cellBackColor(), vbBlack);

  f.Grid.clear();
  EXPECT_EQ(f.Grid.textMatrix(2, 3), "");
  EXPECT_FALSE(f.Grid.cellBackColorAt(2, 1).has_value());
  EXPECT_EQ(f.Grid.rows(), 3);
}

TEST(FlexGrid, ResizingKeepsTheCellsThatRemainAndTheSizesPerColumnAndRow) {
  GridForm f;
  f.Grid.setRows(2);
  f.Grid.setCols(2);
  f.Grid.setTextMatrix(1, 1, "x");
  f.Grid.setRows(41);
  f.Grid.setCols(41);
  EXPECT_EQ(f.Grid.textMatrix(1, 1), "x");
  f.Grid.setCellSize(118, 152);
  EXPECT_EQ(f.Grid.colWidth(40), 118);
  EXPECT_EQ(f.Grid.rowHeight(40), 152);
  f.Grid.setColWidth(3, 200);
  EXPECT_EQ(f.Grid.colWidth(3), 200);
  EXPECT_EQ(f.Grid.colWidth(41), 0);
}

TEST(FlexGrid, AUserClickMakesTheCellCurrentThenClicksUnlessDisabledOrHidden) {
  GridForm f;
  f.Grid.setRows(5);
  f.Grid.setCols(5);
  int clicks = 0;
  f.Grid.Click.connect([&] {
    ++clicks;
    EXPECT_EQ(f.Grid.row(), 3);
    EXPECT_EQ(f.Grid.col(), 4);
  });
  EXPECT_TRUE(f.Grid.userClick(3, 4));
  EXPECT_FALSE(f.Grid.userClick(5, 0));
  f.Grid.setEnabled(false);
  EXPECT_FALSE(f.Grid.userClick(3, 4));
  f.Grid.setEnabled(true);
  f.Grid.setVisible(false);
  EXPECT_FALSE(f.Grid.userClick(3, 4));
  EXPECT_EQ(clicks, 1);
}

TEST(StatusBar, SimpleTextNotifiesOnlyWhenItChanges) {
  GridForm f;
  int notes = 0;
  f.Status.changed.connect([&](forms::Prop p) { notes += p == forms::Prop::Text; });
  f.Status.setSimpleText("Saving Row 1");
  f.Status.setSimpleText("Saving Row 1");
  EXPECT_EQ(f.Status.simpleText(), "Saving Row 1");
  EXPECT_EQ(notes, 1);
  EXPECT_EQ(forms::kindName(f.Status.kind()), "StatusBar");
}

// The picture lands on the device rectangle of its user-scale corners, one device pixel per
// picture pixel at the same size, and a y axis that grows upwards does not flip it.
TEST(PaintPicture, FillsItsRectangleOnTheUserScaleWithoutSmoothing) {
  Canvas c(4, 4);
  c.setBackColor(vbBlack);
  ASSERT_TRUE(c.Scale(-2, 2, 2, -2));
  QImage pic(4, 4, QImage::Format_RGB32);
  pic.fill(qRgb(0, 0, 0));
  pic.setPixel(0, 0, qRgb(255, 0, 0));  // top left
  pic.setPixel(3, 3, qRgb(0, 0, 255));  // bottom right
  c.PaintPicture(pic, -2, 2, 4, -4);
  EXPECT_EQ(c.image().pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(c.image().pixel(3, 3), qRgb(0, 0, 255));
  EXPECT_EQ(c.image().pixel(1, 1), qRgb(0, 0, 0));
  ASSERT_EQ(c.drawn().size(), 1u);
  EXPECT_EQ(c.drawn()[0].kind, DrawnItem::Kind::Picture);
  EXPECT_EQ(c.drawn()[0].x2, 2);
  EXPECT_EQ(c.drawn()[0].y2, -2);

  // A picture of half the size is stretched, each pixel into a block of 2 x 2 of its own colour
  // (smoothing would blend the colours where the blocks meet).
  c.Cls();
  QImage small(2, 2, QImage::Format_RGB32);
  small.fill(qRgb(0, 0, 0));
  small.setPixel(0, 0, qRgb(255, 0, 0));
  small.setPixel(1, 1, qRgb(0, 0, 255));
  c.PaintPicture(small, -2, 2, 4, -4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      SCOPED_TRACE(QString("%1 %2").arg(x).arg(y).toStdString());
      const QRgb expected = (x < 2 && y < 2) ? qRgb(255, 0, 0) : (x >= 2 && y >= 2) ? qRgb(0, 0, 255) : qRgb(0, 0, 0);
      EXPECT_EQ(c.image().pixel(x, y), expected);
    }
  }
}

}  // namespace
}  // namespace vm
