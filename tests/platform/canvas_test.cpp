/*
 * Exercises the picture-surface emulation and its printer counterpart. Colour packing and the
 * colour tables, font mapping and the user coordinate scale with its mapping to device pixels are
 * checked first. Each drawing call (lines, boxes, circles and arcs, points, text) is checked both
 * by sampling pixels and by the list of DrawnItem entries it records, together with pen state such
 * as current position, draw style, width and mode, and clearing. The printer tests drive the same
 * drawing calls into PDF jobs and count pages either with an external pdfinfo or by scanning the
 * file; one renders a page with pdftoppm and probes its pixels.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QProcess>
#include <QStandardPaths>
#include <cmath>
#include <numbers>

#include "platform/canvas.h"
#include "platform/fonts.h"
#include "support/temp_folder.h"

namespace vm {
namespace {

// RGB puts red in the lowest byte: RGB(1, 2, 3) = 1 + 2 * 256 + 3 * 65536 = 197121, and the round
// trips through QColor must keep all three components.
TEST(Colors, RgbPacksRedLowAndBlueHigh) {
  EXPECT_EQ(RGB(1, 2, 3), 1 + 256 * 2 + 65536 * 3);
  EXPECT_EQ(RGB(255, 0, 0), 0x0000FF);
  EXPECT_EQ(RGB(0, 0, 255), 0xFF0000);
  EXPECT_EQ(toQColor(RGB(10, 20, 30)), QColor(10, 20, 30));
  EXPECT_EQ(fromQColor(QColor(10, 20, 30)), RGB(10, 20, 30));
}

// The button-face constant must keep its exact numeric value and resolve to 240, 240, 240 through
// both resolveColor and toQColor.
TEST(Colors, SystemButtonFaceResolvesToLightGrey) {
  EXPECT_EQ(static_cast<uint32_t>(vbButtonFace), 0x8000000Fu);
  EXPECT_EQ(resolveColor(vbButtonFace), RGB(240, 240, 240));
  EXPECT_EQ(toQColor(vbButtonFace), QColor(240, 240, 240));
}

// Samples of the QBColor table cover both ends and several middle entries; index 16, past the last
// sampled entry 15, is expected to return black as index 0 does.
TEST(Colors, QBColorTable) {
  struct Row { int index; OleColor colour; };
  for (Row r : {Row{0, RGB(0, 0, 0)}, Row{2, RGB(0, 128, 0)}, Row{3, RGB(0, 128, 128)},
                Row{8, RGB(128, 128, 128)}, Row{11, RGB(0, 255, 255)}, Row{12, RGB(255, 0, 0)},
                Row{14, RGB(255, 255, 0)}, Row{15, RGB(255, 255, 255)}, Row{16, RGB(0, 0, 0)}}) {
    SCOPED_TRACE(r.index);
    EXPECT_EQ(QBColor(r.index), r.colour);
  }
}

// QFontInfo reports the face that was really matched, so equality with the requested family shows
// that no silent substitution happened, and the bold flag must survive the mapping.
TEST(Fonts, WindowsFamiliesMapToAnInstalledFamily) {
  for (const char* name : {"MS Sans Serif", "MS Reference Sans Serif", "Arial", "Courier New"}) {
    SCOPED_TRACE(name);
    const QFont f = vbFont(name, 9.75, true);
    EXPECT_FALSE(QFontInfo(f).family().isEmpty());
    EXPECT_EQ(QFontInfo(f).family(), f.family());
    EXPECT_TRUE(QFontInfo(f).bold());
  }
}

// A 200 x 100 pixel picture box with the user scale x -10..10 left to right, y 5..-5 top to
// bottom: one user unit is 10 pixels each way and the origin is at pixel (100, 50).
class UserScaleCanvas : public ::testing::Test {
 protected:
  // The size is set first so that Scale maps its extents onto 200 x 100 pixels; the white
  // background gives Point a known colour wherever nothing was drawn.
  void SetUp() override {
    c.setSizePx(200, 100);
    c.setBackColor(vbWhite);
    ASSERT_TRUE(c.Scale(-10, 5, 10, -5));
  }
  Canvas c;
};

// ScaleHeight is negative because y runs from 5 down to -5. toDeviceY(2) = (5 - 2) * 10 = 30
// pixels from the top, and fromDeviceX(150) = -10 + 150 / 10 = 5.
TEST_F(UserScaleCanvas, ScaleSetsTheUserExtents) {
  EXPECT_EQ(c.ScaleMode(), vbUser);
  EXPECT_DOUBLE_EQ(c.ScaleLeft(), -10);
  EXPECT_DOUBLE_EQ(c.ScaleTop(), 5);
  EXPECT_DOUBLE_EQ(c.ScaleWidth(), 20);
  EXPECT_DOUBLE_EQ(c.ScaleHeight(), -10);
  EXPECT_DOUBLE_EQ(c.toDeviceX(0), 100);
  EXPECT_DOUBLE_EQ(c.toDeviceY(0), 50);
  EXPECT_DOUBLE_EQ(c.toDeviceY(2), 30);
  EXPECT_DOUBLE_EQ(c.fromDeviceX(150), 5);
}

// A zero-width extent (x from 1 to 1) is refused, and a refused call leaves the earlier width of
// 20 in place.
TEST_F(UserScaleCanvas, DegenerateScaleIsRefused) {
  EXPECT_FALSE(c.Scale(1, 1, 1, 2));
  EXPECT_FALSE(c.setScaleWidth(0));
  EXPECT_DOUBLE_EQ(c.ScaleWidth(), 20);
}

// y = 2 maps to pixel row 30, so red on row 30 and white on row 31 show a one-pixel line. The line
// is also recorded in user units, and it moves the current point to its end (5, 2).
TEST_F(UserScaleCanvas, LineDrawsPixelsAndIsRecorded) {
  c.Line(-5, 2, 5, 2, RGB(255, 0, 0));
  EXPECT_EQ(c.Point(0, 2), RGB(255, 0, 0));
  EXPECT_EQ(c.image().pixelColor(100, 30), QColor(255, 0, 0));
  EXPECT_EQ(c.image().pixelColor(100, 31), QColor(255, 255, 255));
  EXPECT_EQ(c.Point(0, 0), vbWhite);
  EXPECT_EQ(c.Point(-8, 2), vbWhite);  // beyond the line's start
  ASSERT_EQ(c.drawn().size(), 1u);
  const DrawnItem& d = c.drawn()[0];
  EXPECT_EQ(d.kind, DrawnItem::Kind::Line);
  EXPECT_DOUBLE_EQ(d.x1, -5);
  EXPECT_DOUBLE_EQ(d.y2, 2);
  EXPECT_EQ(d.colour, RGB(255, 0, 0));
  EXPECT_DOUBLE_EQ(c.CurrentX(), 5);
  EXPECT_DOUBLE_EQ(c.CurrentY(), 2);
}

// PSet moves the current point to (-5, -2), so LineTo starts there and, with no colour given, uses
// the fore colour; the point is recorded too, which makes the line the second item.
TEST_F(UserScaleCanvas, LineFromCurrentPointUsesForeColor) {
  c.setForeColor(RGB(0, 0, 255));
  c.PSet(-5, -2);
  c.LineTo(5, -2);
  EXPECT_EQ(c.Point(0, -2), RGB(0, 0, 255));
  ASSERT_EQ(c.drawn().size(), 2u);
  EXPECT_DOUBLE_EQ(c.drawn()[1].x1, -5);
  EXPECT_DOUBLE_EQ(c.drawn()[1].y1, -2);
  EXPECT_EQ(c.drawn()[1].colour, RGB(0, 0, 255));
}

// Box (-8, 4)-(-2, 1) outlines pixels 20..80 across and 10..40 down; FilledBox paints its inside
// and includes the far corner (8, 1) but not x = 9.
TEST_F(UserScaleCanvas, BoxOutlinesAndFilledBoxFills) {
  c.Line(-8, 4, -2, 1, RGB(0, 128, 0), LineKind::Box);
  EXPECT_EQ(c.Point(-8, 3), RGB(0, 128, 0));   // left edge
  EXPECT_EQ(c.Point(-5, 1), RGB(0, 128, 0));   // bottom edge
  EXPECT_EQ(c.Point(-5, 3), vbWhite);          // inside stays (FillStyle transparent)
  c.Line(2, 4, 8, 1, RGB(0, 0, 255), LineKind::FilledBox);
  EXPECT_EQ(c.Point(5, 3), RGB(0, 0, 255));
  EXPECT_EQ(c.Point(8, 1), RGB(0, 0, 255));     // corner pixel included
  EXPECT_EQ(c.Point(9, 3), vbWhite);
  EXPECT_EQ(c.drawn()[0].kind, DrawnItem::Kind::Box);
  EXPECT_EQ(c.drawn()[1].kind, DrawnItem::Kind::FilledBox);
}

// With a solid FillStyle the box interior takes FillColor, while the outline keeps the colour
// passed to Line.
TEST_F(UserScaleCanvas, BoxInteriorFollowsFillStyle) {
  c.setFillStyle(vbFSSolid);
  c.setFillColor(RGB(255, 255, 0));
  c.Line(-8, 4, -2, 1, RGB(0, 0, 0), LineKind::Box);
  EXPECT_EQ(c.Point(-5, 3), RGB(255, 255, 0));
  EXPECT_EQ(c.Point(-8, 3), RGB(0, 0, 0));
}

// 3 x units are 30 pixels; (0, ±3) also lies on the outline only because y here is 10 pixels a
// unit too. A full circle records no start angle.
TEST_F(UserScaleCanvas, CircleRadiusIsInXUnits) {
  c.Circle(0, 0, 3, RGB(255, 0, 255));  // 30 pixels
  EXPECT_EQ(c.Point(3, 0), RGB(255, 0, 255));
  EXPECT_EQ(c.Point(-3, 0), RGB(255, 0, 255));
  EXPECT_EQ(c.Point(0, 3), RGB(255, 0, 255));
  EXPECT_EQ(c.Point(0, 0), vbWhite);
  EXPECT_EQ(c.Point(2, 0), vbWhite);
  ASSERT_EQ(c.drawn().size(), 1u);
  EXPECT_EQ(c.drawn()[0].kind, DrawnItem::Kind::Circle);
  EXPECT_DOUBLE_EQ(c.drawn()[0].radius, 3);
  EXPECT_FALSE(c.drawn()[0].start.has_value());
}

TEST_F(UserScaleCanvas, ArcDrawsOnlyBetweenItsAngles) {
  // The upper half: 0 to pi counter-clockwise from 3 o'clock.
  c.Circle(0, 0, 3, RGB(255, 0, 0), 0.0, std::numbers::pi);
  EXPECT_EQ(c.Point(0, 3), RGB(255, 0, 0));
  EXPECT_EQ(c.Point(0, -3), vbWhite);
  // The recorded end angle equals the pi that was passed.
  EXPECT_DOUBLE_EQ(*c.drawn()[0].end, std::numbers::pi);
}

// Aspect 0.5 halves the vertical radius: 4 units (40 pixels) across but 2 units (20 pixels) up, so
// (0, 2) is on the curve and (0, 4) is not.
TEST_F(UserScaleCanvas, AspectSquashesTheCircle) {
  c.Circle(0, 0, 4, RGB(0, 0, 0), std::nullopt, std::nullopt, 0.5);  // 40 x 20 pixels
  EXPECT_EQ(c.Point(4, 0), RGB(0, 0, 0));
  EXPECT_EQ(c.Point(0, 2), RGB(0, 0, 0));
  EXPECT_EQ(c.Point(0, 4), vbWhite);
}

// (1, 1) is pixel (110, 40) and x = 1.1 is pixel 111. At DrawWidth 5 the point (-4, -3), pixel
// (60, 80), spreads two pixels to each side.
TEST_F(UserScaleCanvas, PSetAndDrawWidth) {
  c.PSet(1, 1, RGB(0, 0, 255));
  EXPECT_EQ(c.Point(1, 1), RGB(0, 0, 255));
  EXPECT_EQ(c.Point(1.1, 1), vbWhite);  // one pixel to the right
  c.setDrawWidth(5);
  c.PSet(-4, -3, RGB(255, 0, 0));
  EXPECT_EQ(c.image().pixelColor(60 + 2, 80), QColor(255, 0, 0));
  EXPECT_EQ(c.image().pixelColor(60, 80 - 2), QColor(255, 0, 0));
  EXPECT_EQ(c.drawn()[1].width, 5);
}

// Along row 50, 30 to 150 of the 180 sampled pixels must be black, which shows real dots; at width
// 2 the same style draws all 180 solid, yet the item still records vbDot.
TEST_F(UserScaleCanvas, DottedStyleLeavesGapsUnlessThePenIsWide) {
  c.setDrawStyle(vbDot);
  c.Line(-10, 0, 10, 0, RGB(0, 0, 0));
  int black = 0;
  for (int x = 10; x < 190; ++x) black += c.image().pixelColor(x, 50) == QColor(0, 0, 0);
  EXPECT_GT(black, 30);
  EXPECT_LT(black, 150);
  c.setDrawWidth(2);
  c.Line(-10, 3, 10, 3, RGB(0, 0, 0));
  int solid = 0;
  for (int x = 10; x < 190; ++x) solid += c.image().pixelColor(x, 20) == QColor(0, 0, 0);
  EXPECT_EQ(solid, 180);
  EXPECT_EQ(c.drawn()[1].style, vbDot);
}

// vbInvisible paints nothing but still moves CurrentX to the line's end.
TEST_F(UserScaleCanvas, InvisibleStyleOnlyMovesThePen) {
  c.setDrawStyle(vbInvisible);
  c.Line(-5, 0, 5, 0, RGB(0, 0, 0));
  EXPECT_EQ(c.Point(0, 0), vbWhite);
  EXPECT_DOUBLE_EQ(c.CurrentX(), 5);
}

// White xor green: (255, 255, 255) ^ (0, 255, 0) = (255, 0, 255), and a second xor restores white.
// vbInvert ignores the colour and turns the white beneath it black.
TEST_F(UserScaleCanvas, XorPenTwiceRestoresAndInvertInverts) {
  c.setDrawMode(vbXorPen);
  c.Line(-5, 0, 5, 0, RGB(0, 255, 0));
  EXPECT_EQ(c.Point(0, 0), RGB(255, 0, 255));  // white xor green
  c.Line(-5, 0, 5, 0, RGB(0, 255, 0));
  EXPECT_EQ(c.Point(0, 0), vbWhite);
  c.setDrawMode(vbInvert);
  c.Line(-5, 1, 5, 1, RGB(0, 255, 0));
  EXPECT_EQ(c.Point(0, 1), vbBlack);
  EXPECT_EQ(c.drawn()[2].drawMode, vbInvert);
}

// TextHeight is the 8.25-point font's line height in pixels divided by 10 pixels a unit, and
// negated. Print steps down a line and returns x to ScaleLeft (-10), not to -9; Print with false
// stays on the line and advances x by the text width.
TEST_F(UserScaleCanvas, PrintAdvancesOneLineAndReturnsToTheLeft) {
  c.setForeColor(RGB(0, 0, 0));
  c.setCurrentX(-9);
  c.setCurrentY(4);
  const double h = c.TextHeight("Ag");
  EXPECT_LT(h, 0);  // y runs upwards here, so a line lower is a smaller y
  EXPECT_NEAR(h, -QFontMetricsF(vbFont("MS Sans Serif", 8.25, false, false, 96)).height() / 10.0, 1e-9);
  c.Print("Hello");
  EXPECT_DOUBLE_EQ(c.CurrentX(), -10);
  EXPECT_DOUBLE_EQ(c.CurrentY(), 4 + h);
  const double w = c.TextWidth("Hello");
  EXPECT_GT(w, 1.5);  // at least 15 pixels
  c.setCurrentX(-9);
  c.Print("Hi", false);
  EXPECT_DOUBLE_EQ(c.CurrentX(), -9 + c.TextWidth("Hi"));
  EXPECT_DOUBLE_EQ(c.CurrentY(), 4 + h);
  // Some ink inside the first text's box.
  int ink = 0;
  // x = -9 and y = 4 map to pixel (10, 10), so the first text spans -h * 10 rows and w * 10
  // columns from there.
  for (int y = 10; y < 10 + static_cast<int>(-h * 10); ++y)
    for (int x = 10; x < 10 + static_cast<int>(w * 10); ++x) ink += c.image().pixelColor(x, y) != QColor(255, 255, 255);
  EXPECT_GT(ink, 10);
  ASSERT_EQ(c.drawn().size(), 2u);
  EXPECT_EQ(c.drawn()[0].kind, DrawnItem::Kind::Text);
  EXPECT_EQ(c.drawn()[0].text, "Hello");
  EXPECT_DOUBLE_EQ(c.drawn()[0].x1, -9);
  EXPECT_DOUBLE_EQ(c.drawn()[0].y1, 4);
}

// Doubling the size from 8.25 to 16.5 points should roughly double the width, within 0.25; bold
// then adds more.
TEST_F(UserScaleCanvas, BiggerFontMeasuresBigger) {
  const double small = c.TextWidth("Velmora");
  c.setFontSize(16.5);
  EXPECT_NEAR(c.TextWidth("Velmora") / small, 2.0, 0.25);
  c.setFontBold(true);
  EXPECT_GT(c.TextWidth("Velmora"), small * 2);
}

// After Cls, setting the back colour fills the surface with it, so Point reads black. x = 30 lies
// outside the -10..10 extent, where Point returns -1.
TEST_F(UserScaleCanvas, ClsClearsPixelsListAndPosition) {
  c.Line(-5, 0, 5, 0, RGB(0, 0, 0));
  c.Cls();
  EXPECT_EQ(c.Point(0, 0), vbWhite);
  EXPECT_TRUE(c.drawn().empty());
  EXPECT_DOUBLE_EQ(c.CurrentX(), 0);
  c.setBackColor(vbBlack);
  EXPECT_EQ(c.Point(3, 3), vbBlack);
  EXPECT_EQ(c.Point(30, 3), -1);  // off the surface
}

// Huge extents must be clipped rather than looped over; the 1e12-wide red line still crosses the
// origin. The NaN line is skipped, leaving three recorded items.
TEST_F(UserScaleCanvas, WildCoordinatesDoNotHangOrCrash) {
  c.Line(0, 0, 1e30, 1e30, RGB(0, 0, 0));
  c.Line(-1e12, 0, 1e12, 0, RGB(255, 0, 0));
  c.Line(0, 0, std::nan(""), 1, RGB(0, 0, 0));
  c.Circle(0, 0, 1e20);
  EXPECT_EQ(c.Point(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(c.drawn().size(), 3u);  // the NaN line is not drawn nor recorded
}

// 21015 x 6000 twips at 15 twips a pixel gives 1401 x 400 pixels. Scale() with no arguments leaves
// a user scale for twips again, so ScaleHeight returns to 6000.
TEST(Canvas, FixedScaleModesFollowTheSize) {
  Canvas c;
  c.setSizeTwips(21015, 6000);
  EXPECT_EQ(c.image().width(), 1401);
  EXPECT_EQ(c.image().height(), 400);
  EXPECT_EQ(c.ScaleMode(), vbTwips);
  EXPECT_DOUBLE_EQ(c.ScaleWidth(), 1401 * 15);
  c.setScaleMode(vbPixels);
  EXPECT_DOUBLE_EQ(c.ScaleWidth(), 1401);
  EXPECT_DOUBLE_EQ(c.ScaleHeight(), 400);
  c.Scale(0, 0, 10, 10);
  c.Scale();
  EXPECT_EQ(c.ScaleMode(), vbTwips);
  EXPECT_DOUBLE_EQ(c.ScaleHeight(), 6000);
  EXPECT_EQ(c.Point(0, 0), RGB(240, 240, 240));  // picture boxes start in the button face colour
}

// Each drawing call and each Cls notifies the listener once and raises revision by one; this Line
// has no colour and runs past the 50-pixel surface.
TEST(Canvas, ChangesReachTheListener) {
  Canvas c(50, 50);
  int calls = 0;
  c.setChangeListener([&] { ++calls; });
  const auto before = c.revision();
  c.Line(0, 0, 100, 100);
  c.Cls();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(c.revision(), before + 2);
}

// Draws a sample with dots, a wide arc, a line and two lines of text and saves it for a person to
// look at; only the save is asserted.
TEST(Canvas, LargeDrawingIsSavedForAPerson) {
  Canvas c;
  c.setSizeTwips(21015, 6000);
  c.setBackColor(vbWhite);
  c.Scale(-1.764, 0.5, 1.764, -0.5);
  c.setDrawStyle(vbDot);
  c.Line(-1.7, 0, 1.7, 0, RGB(128, 128, 128));
  c.setDrawStyle(vbSolid);
  c.setDrawWidth(2);
  c.Circle(0, 0, 0.3, RGB(0, 172, 144), -std::numbers::pi / 4, -7 * std::numbers::pi / 4);
  c.setDrawWidth(1);
  c.Line(-1.0, 0.1, 1.0, -0.1, RGB(255, 0, 0));
  c.setCurrentX(-1.7);
  c.setCurrentY(0.45);
  c.setForeColor(vbBlack);
  c.Print("Velmora canvas: user scale -1.764..1.764");
  c.Print("second line");
  EXPECT_TRUE(c.image().save(test::outputDir() + "/canvas_large.png"));
}

// --- printer -----------------------------------------------------------------------------

int pdfPages(const QString& path) {
  // With pdfinfo installed the count comes from its "Pages:" line, and -1 when that line is
  // missing.
  const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
  if (!pdfinfo.isEmpty()) {
    QProcess p;
    p.start(pdfinfo, {path});
    p.waitForFinished();
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
      if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
    return -1;
  }
  // Without pdfinfo, every "/Type /Page" in the raw file is counted except those followed by "s",
  // which are "/Type /Pages" nodes.
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QByteArray data = f.readAll();
  int count = 0;
  for (qsizetype at = data.indexOf("/Type /Page"); at >= 0; at = data.indexOf("/Type /Page", at + 1))
    if (data.mid(at + 11, 1) != "s") ++count;
  return count;
}

// Printable width is 8 * 1440 = 11520 twips and height 10.5 * 1440 = 15120.
TEST(Printer, OnePageJobWritesOnePdf) {
  Printer pr;
  const QString path = test::outputDir() + "/printer_one_page.pdf";
  QFile::remove(path);
  pr.setOutputFile(path);
  // Letter portrait less quarter-inch margins: 8 x 10.5 inches.
  EXPECT_DOUBLE_EQ(pr.ScaleWidth(), 8 * 1440);
  EXPECT_DOUBLE_EQ(pr.ScaleHeight(), 10.5 * 1440);
  pr.setFontName("Arial");
  pr.setFontSize(10);
  const double s = 1.0;
  pr.Scale(-1.8 * s, -s, 1.8 * s, 3.7 * s);
  pr.setDrawWidth(4);
  pr.Line(-1.7, -0.505, 1.7, 0.505, RGB(0, 0, 0), LineKind::Box);
  pr.Circle(0, 0, 0.4, RGB(0, 0, 255));
  pr.setDrawStyle(vbInvisible);
  pr.Line(-1.7, 0.505, 1.7, 3.6, vbWhite, LineKind::FilledBox);
  pr.setDrawStyle(vbSolid);
  pr.setCurrentX(-1.61);
  pr.setCurrentY(-0.65);
  pr.Print("Velmora by Tolvane Labs");
  // In this scale y grows down the page (top -1, bottom 3.7), so TextHeight is positive and Print
  // adds it to CurrentY.
  EXPECT_NEAR(pr.CurrentY(), -0.65 + pr.TextHeight(), 1e-12);
  EXPECT_GT(pr.TextHeight(), 0);
  EXPECT_TRUE(pr.jobOpen());
  // A printer has no readable pixels, so Point gives -1; the invisible FilledBox is still
  // recorded, which puts the text at index 3.
  EXPECT_EQ(pr.Point(0, 0), -1);
  pr.EndDoc();
  EXPECT_FALSE(pr.jobOpen());
  ASSERT_EQ(pr.documents(), QStringList{path});
  EXPECT_EQ(pdfPages(path), 1);
  EXPECT_EQ(pr.drawn().size(), 4u);
  EXPECT_EQ(pr.drawn()[3].text, "Velmora by Tolvane Labs");
}

// Landscape makes the printable width 10.5 inches; NewPage resets CurrentY to 0, and items after
// it carry page 2.
TEST(Printer, NewPageAndLandscapeGiveTwoPagesInOneDocument) {
  test::TempFolder tmp;
  Printer pr;
  pr.setOutputFile(tmp.file("two.pdf"));
  pr.setOrientation(vbPRORLandscape);
  EXPECT_DOUBLE_EQ(pr.ScaleWidth(), 10.5 * 1440);
  pr.Print("page one");
  pr.NewPage();
  EXPECT_DOUBLE_EQ(pr.CurrentY(), 0);
  pr.Print("page two");
  EXPECT_EQ(pr.pageCount(), 2);
  EXPECT_EQ(pr.drawn()[1].page, 2);
  pr.EndDoc();
  EXPECT_EQ(pdfPages(tmp.file("two.pdf")), 2);
}

// With only a folder set, each job writes a numbered file; an EndDoc with nothing drawn writes
// none. After a two-page job, numbering restarts at page 1.
TEST(Printer, EachJobIsItsOwnDocumentAndAnEmptyJobWritesNothing) {
  test::TempFolder tmp;
  Printer pr;
  pr.setOutputFolder(tmp.path());
  pr.EndDoc();  // nothing drawn: no document
  EXPECT_TRUE(pr.documents().isEmpty());
  for (int copy = 0; copy < 3; ++copy) {
    pr.Line(0, 0, 1440, 1440);
    pr.EndDoc();
  }
  ASSERT_EQ(pr.documents().size(), 3);
  EXPECT_TRUE(pr.documents()[2].endsWith("Velmora print 3.pdf"));
  // After a job of two pages the next job's first output is on its page 1.
  pr.Print("one");
  pr.NewPage();
  pr.EndDoc();
  pr.clearDrawn();
  pr.Line(0, 0, 1440, 1440);
  EXPECT_EQ(pr.drawn().back().page, 1);
  pr.EndDoc();
  for (int d = 0; d < 3; ++d) EXPECT_EQ(pdfPages(pr.documents()[d]), 1) << d;
}

// Letter landscape at 72 dpi is 792 x 612; 18-point margins leave 756 x 576, so the user origin
// lands at (18 + 378, 18 + 288). Probes just inside the filled quarter are dark, those just past
// it or in the margin light.
TEST(Printer, UserScaleCoversThePrintableAreaOfThePage) {
  const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
  if (pdftoppm.isEmpty()) GTEST_SKIP() << "pdftoppm not installed";
  test::TempFolder tmp;
  Printer pr;
  pr.setOutputFile(tmp.file("box.pdf"));
  pr.setOrientation(vbPRORLandscape);
  // y up the page, as the lens drawing prints with y negated.
  ASSERT_TRUE(pr.Scale(-1, 1, 1, -1));
  pr.Line(-1, 1, 0, 0, vbBlack, LineKind::FilledBox);  // the top-left quarter of the printable area
  pr.EndDoc();
  QProcess p;
  p.start(pdftoppm, {"-r", "72", "-png", "-singlefile", tmp.file("box.pdf"), tmp.file("box")});
  ASSERT_TRUE(p.waitForFinished());
  const QImage page(tmp.file("box.png"));
  ASSERT_EQ(page.size(), QSize(792, 612));  // Letter landscape at 72 dpi
  // Printable area: 18 pt (a quarter inch) in from every edge: 756 x 576 points.
  struct Probe { int x, y; bool ink; };
  for (Probe pr : {Probe{20, 20, true}, Probe{18 + 377, 18 + 287, true}, Probe{10, 10, false},
                   Probe{18 + 380, 100, false}, Probe{100, 18 + 290, false}, Probe{700, 500, false}}) {
    SCOPED_TRACE(QString("%1,%2").arg(pr.x).arg(pr.y).toStdString());
    EXPECT_EQ(qGray(page.pixel(pr.x, pr.y)) < 128, pr.ink);
  }
}

// KillDoc drops the open job: the output file must not exist and no document is listed.
TEST(Printer, KillDocRemovesTheFile) {
  test::TempFolder tmp;
  Printer pr;
  pr.setOutputFile(tmp.file("gone.pdf"));
  pr.Print("x");
  pr.KillDoc();
  EXPECT_FALSE(QFileInfo::exists(tmp.file("gone.pdf")));
  EXPECT_TRUE(pr.documents().isEmpty());
}

}  // namespace
}  // namespace vm
