// The printed prescription report: its columns and cells, the decimal tabs, the object lines,
// the date, where the pages break, that nothing unseen is printed, and whole reports of the
// library's Cooke triplet and of a 45-surface prescription rendered to PDF and PNG pages under
// build/test-output/print-report for a person to look at.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "app/object_boxes.h"
#include "app/program_db.h"
#include "app/read_out_boxes.h"
#include "app/trace_menu_items.h"
#include "display/display_modes.h"
#include "display/draw_rx.h"
#include "display/drawing_state.h"
#include "display/print_lens_copy.h"
#include "display/print_report.h"
#include "display/report_columns.h"
#include "optics/trace_rx.h"
#include "optics/trace_state.h"
#include "platform/canvas.h"
#include "platform/fonts.h"
#include "platform/vb.h"
#include "relay_45.h"
#include "support/main_window.h"
#include "support/qt_print.h"
#include "support/read_outs.h"
#include "support/temp_folder.h"

namespace vm::test {
namespace {

using display::AlignDecimal;
using display::ColumnX;
using display::DecimalTabArray;
using display::SurfaceCellText;

const QString kTen(10, QLatin1Char(' '));
using F = SurfaceField;

TEST(ReportColumns, ColumnXOfEveryColumn) {
  // The fractions of the table width, left = -3.22 and width = 6.44 (S = 2).
  const float left = -3.22f, width = 6.44f;
  const std::pair<SurfaceField, double> fraction[] = {
      {F::Surf, 0},     {F::Type, 0.04},  {F::Medium, 0.12}, {F::Diameter, 0.2}, {F::RofC, 0.29},  {F::Ecc, 0.36},
      {F::BVal, 0.43},  {F::CVal, 0.53},  {F::DVal, 0.64},   {F::mAxis, 0.82},   {F::XDist, 0.74}, {F::YDist, 0.91}};
  for (const auto& [column, f] : fraction) {
    SCOPED_TRACE(app::FieldName(column).toStdString());
    EXPECT_NEAR(ColumnX(column, left, width), left + f * width, 1e-5);
  }
  EXPECT_LT(ColumnX(F::XDist, left, width), ColumnX(F::mAxis, left, width));  // distance before tilt
  EXPECT_EQ(ColumnX(F::RxName, left, width), 0.0f);
  EXPECT_EQ(ColumnX(F::Components, left, width), 0.0f);
}

TEST(ReportColumns, SurfaceCells) {
  struct Case {
    SurfaceField column;
    const char* t;
    const char* type;
    QString expected;
  };
  const Case cases[] = {
      {F::Surf, "3", "Sphere", "3"},
      {F::Type, "Sphere", "Sphere", "Sphere"},
      {F::Medium, "N-BK7", "Sphere", "N-BK7"},
      {F::Diameter, "0", "Flat", kTen},  // a diameter or radius of 0 prints blanks
      {F::Diameter, "1234.5", "Sphere", "1,234.500"},
      {F::RofC, "-12.5", "Sphere", "-12.500"},
      {F::RofC, "0", "Flat", kTen},
      {F::Ecc, "0.5", "Sphere", kTen},  // a sphere has no eccentricity, a conic has
      {F::Ecc, "0.5", "Ellipse", "0.500000"},
      {F::Ecc, "1.25", "Hyperbola", "1.250000"},
      {F::Ecc, "1", "Parabola", "1.000000"},
      {F::Ecc, "0.5", "General", kTen},
      {F::BVal, "1.5E-05", "Sphere", kTen},  // only a General surface has BVal, CVal, DVal
      {F::BVal, "1.5E-05", "General", "1.500000E-05"},
      {F::CVal, "-2.25E-08", "General", "-2.250000E-08"},
      {F::DVal, "3E-11", "General", "3.000000E-11"},
      {F::mAxis, "0", "Flat", kTen},  // no tilt: blanks; a tilt of 5: three blanks and 5.000
      {F::mAxis, "5", "Flat", "   5.000"},
      {F::mAxis, "-45", "Flat", "   -45.000"},
      {F::XDist, "0", "Sphere", "0.000"},  // a distance of 0 is printed
      {F::XDist, "4.831", "Sphere", "4.831"},
      {F::YDist, "0", "Sphere", kTen},
      {F::YDist, "0.25", "Sphere", "   0.250"},
      {F::XDist, "", "Sphere", ""},  // an empty field prints nothing
      {F::Diameter, "", "Sphere", kTen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "column " << app::FieldName(c.column).toStdString() << " t=" << c.t << " "
                                    << c.type);
    EXPECT_EQ(SurfaceCellText(c.column, c.t, c.type), c.expected);
  }
}

// Each number format of the table over several values, so that a changed format is seen: the
// lengths "#,##0.000" (grouped thousands, three places), the coefficients "0.000000E+00", the
// tilt "##0.000" after three blanks. The expected texts are Python's '{:,.3f}', '%.6E' and
// '%.3f' of the same numbers (none of them a tie in its last place).
TEST(ReportColumns, EachNumberFormatOverSeveralValues) {
  struct Case {
    SurfaceField column;
    const char* t;
    const char* type;
    const char* expected;
  };
  const Case cases[] = {
      {F::Diameter, "1234567.891", "Sphere", "1,234,567.891"},
      {F::Diameter, "0.5", "Sphere", "0.500"},
      {F::RofC, "-98765.4321", "Sphere", "-98,765.432"},
      {F::RofC, "25", "Sphere", "25.000"},
      {F::XDist, "123.4564", "Sphere", "123.456"},
      {F::XDist, "-0.25", "Sphere", "-0.250"},
      {F::BVal, "123456", "General", "1.234560E+05"},
      {F::CVal, "-0.001", "General", "-1.000000E-03"},
      {F::DVal, "7.5E-09", "General", "7.500000E-09"},
      {F::mAxis, "123.4564", "Flat", "   123.456"},
      {F::mAxis, "89", "Flat", "   89.000"},
      {F::mAxis, "-0.25", "Flat", "   -0.250"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "column " << app::FieldName(c.column).toStdString() << " t=" << c.t << " "
                                    << c.type);
    EXPECT_EQ(SurfaceCellText(c.column, c.t, c.type), QString::fromLatin1(c.expected));
  }
}

// A page with DrawRx's portrait scale for S = 2 (x from -3.6 to 3.6), in the program's printer
// font.
class PageFixture : public testing::Test {
 protected:
  void SetUp() override {
    page_.setOutputFolder(out_.path());
    page_.setFontName(installedFontFamily("DejaVu Sans"));
    page_.setFontSize(9);
    page_.Scale(-3.6, -2, 3.6, 7.4);
  }
  // The width of a text in page units, measured here with the page font at 600 pixels an inch.
  double Width(const QString& text) const {
    const QFontMetricsF fm(vbFont(installedFontFamily("DejaVu Sans"), 9, false, false, page_.resolution()));
    return fm.horizontalAdvance(text) * page_.ScaleWidth() / page_.WidthPx();
  }
  TempFolder out_;
  Printer page_;
  DecimalTabArray tabs_{};
};

TEST_F(PageFixture, DecimalPointsLineUp) {
  const float start = 0.5f;
  page_.setCurrentX(start);
  const float x1 = AlignDecimal(page_, tabs_, F::RofC, "-12.5");
  EXPECT_EQ(x1, start);  // the first value starts the column and sets the tab
  EXPECT_NEAR(tabs_[app::Position(F::RofC)], start + Width("-12"), 1e-5);
  page_.setCurrentX(start);
  const float x2 = AlignDecimal(page_, tabs_, F::RofC, "3.25");
  // 3.250 starts right of -12.500 by the difference of their integer parts, so the points meet.
  EXPECT_NEAR(x2 - x1, Width("-12") - Width("3"), 1e-5);
  EXPECT_GT(x2 - x1, 0.05);
  EXPECT_EQ(page_.ForeColor(), vbBlack);
  // The first value sets the tab even when its cell prints blanks (a diameter of 0).
  page_.setCurrentX(start);
  AlignDecimal(page_, tabs_, F::Diameter, "0");
  page_.setCurrentX(start);
  EXPECT_NEAR(AlignDecimal(page_, tabs_, F::Diameter, "12.5"), start + Width("0") - Width("12"), 1e-5);
  // Nothing was printed to measure.
  EXPECT_TRUE(page_.drawn().empty());
  EXPECT_FALSE(page_.jobOpen());
}

TEST_F(PageFixture, TextWithoutPointIsNotTabbed) {
  page_.setCurrentX(-1.0);
  EXPECT_EQ(AlignDecimal(page_, tabs_, F::Surf, "INF"), -1.0f);
  EXPECT_EQ(tabs_[app::Position(F::Surf)], 0.0f);
  // The next value with a point sets the tab where its own point falls.
  page_.setCurrentX(-1.0);
  EXPECT_EQ(AlignDecimal(page_, tabs_, F::Surf, "45.3"), -1.0f);
  EXPECT_NEAR(tabs_[app::Position(F::Surf)], -1.0 + Width("45"), 1e-5);
}

TEST(ReportDate, DayMonthNameYear) {
  EXPECT_EQ(display::ReportDate(QDate(2026, 3, 5)), "5-Mar-2026");
  EXPECT_EQ(display::ReportDate(QDate(2025, 12, 31)), "31-Dec-2025");
}

// ---------------------------------------------------------------------------------------------
// Whole reports through the print path: DrawRx on the page, the blanked bands, the report.

struct PrintedText {
  QString text;
  double x, y;
  int page;
  OleColor colour;
};

// What the tests read and set of the main window: the read-outs, the object row and the Draw
// items.
struct ReportWindow : app::ReadOutBoxes, app::ObjectBoxes, app::TraceMenuItems {
  explicit ReportWindow(MainForm& f) : ReadOutBoxes(f), ObjectBoxes(f), TraceMenuItems(f) {}
};

class PrintReportTest : public testing::Test {
 protected:
  void SetUp() override {
    state_.app.printer = std::make_unique<Printer>();
    Printer& pr = *state_.app.printer;
    // The printer font as the main window's load sets it from the program defaults.
    pr.setFontName(installedFontFamily(
        app::DLookup(state_, "FontName", "Program Defaults", "", "").toString()));
    pr.setFontSize(app::NzNum(app::DLookup(state_, "FontSize", "Program Defaults", "", 0)));
    pr.setOutputFolder(out_.path());
  }

  Printer& printer() { return *state_.app.printer; }

  // A prescription of n surfaces, plates of N-BK7 in air, in the working copy.
  void ShowPlates(const QString& rx, int n) {
    PrescriptionBuilder b(rx);
    b.sFactor(2.0);
    for (int s = 1; s <= n; ++s) b.surface(Plane("Flat", s % 2 ? "N-BK7" : "AIR", 20, s == 1 ? 0 : 2));
    w_.show(b);
  }
  // A lens whose radii print -12.500 and 3.250 in one column.
  void ShowTabs() {
    w_.show(PrescriptionBuilder("Tabs").sFactor(2.0)
                .surface(Spherical("N-BK7", 20, -12.5, 0))
                .surface(Spherical("AIR", 20, 3.25, 2)));
  }

  // Prints one lens copy of the loaded prescription, the lens drawn by `draw` (by default as
  // the print chooses); the texts printed, in order.
  std::vector<PrintedText> PrintCopy(int16_t orientation, const std::function<void()>& draw = {}) {
    printer().setOrientation(orientation);
    printer().clearDrawn();
    display::PrintLensCopy(state_, w_.form, draw);
    std::vector<PrintedText> texts;
    for (const DrawnItem& it : printer().drawn())
      if (it.kind == DrawnItem::Kind::Text && !it.text.isEmpty())
        texts.push_back({it.text, it.x1, it.y1, it.page, it.colour});
    return texts;
  }

  // The lens drawn on the page without rays, for the trace display whose read-outs are given.
  std::function<void()> LensOnly() {
    return [this] {
      int16_t surf = 0;
      display::DrawRx(state_, w_.form, surf);
    };
  }

  // Read-outs as a full trace leaves them, for reports that need only their layout.
  void FillReadouts() {
    for (int i = 0; i < 24; ++i) form_.TextD(i).setText(QString::number(10 + i) + ".5");
    form_.TextD(5).setText("INF");
  }

  // The trace display as Trace > Axial & Oblique leaves it: the lens drawn, the pupil scanned
  // for the oblique rays, every ray code traced. It stands in for that command while printing.
  void AxialOblique() {
    int16_t surf = 0;
    display::DrawRx(state_, w_.form, surf);
    auto& ts = state_.trace;
    ts.HTanUData.redim();
    ts.PlotData.redim();
    ts.PupilScanL.assign(102, 0.0);
    for (int16_t p = 1; p <= 101; ++p) {
      int16_t point = 0;
      optics::TraceRx(state_, RayCode::PupilScan, RayCode::PupilScan, engine::Sweep::HTanU, 0, 0, 0, point, p);
    }
    int16_t top = 0, bottom = 0;
    for (int16_t p = 1; p <= 101 && !top; ++p)
      if (ts.HTanUData.get(RayCode::PupilScan, p) != 0) top = p;
    for (int16_t p = 101; p >= 1 && !bottom; --p)
      if (ts.HTanUData.get(RayCode::PupilScan, p) != 0) bottom = p;
    ts.ObliqueTopPct = top;
    ts.ObliqueBotPct = bottom;
    ts.ChiefPct = static_cast<int16_t>((top + bottom) / 2);
    if (ts.ChiefPct) ts.ChiefPct = static_cast<int16_t>(ts.ChiefPct - Sgn(Val(form_.TextObjectAngle.text())));
    optics::TraceRx(state_, RayCode::Paraxial, ts.ChiefPct ? RayCode::ChiefBlue : RayCode::StopImaging);
  }

  void TraceDisplay() {
    display::SetPlotMode(w_.form, display::PlotMode::TraceDisplay);
    for (auto* item : {&form_.MenuTraceDrawMarginal, &form_.MenuTraceDrawOblique,
                       &form_.MenuTraceDrawChromatic})
      item->setChecked(true);
  }

  MainWindow w_;
  AppState& state_ = w_.state;
  ReportWindow form_{w_.form};
  Canvas& canvas_ = w_.plot;
  TempFolder out_;
};

// The page of each surface row (by its Surf cell at the table's left edge) and of the lines that
// open the aberration block and end the report.
struct Layout {
  std::map<int, int> rowPage;
  int objectPage = 0, datePage = 0, pages = 0;
  std::vector<int> headPages;   // pages with a table head
  std::vector<int> titlePages;  // pages with the title line's credit
};

Layout LayoutOf(const std::vector<PrintedText>& texts, float P, int pages) {
  Layout l;
  l.pages = pages;
  for (const PrintedText& t : texts) {
    bool whole = false;
    const int n = t.text.toInt(&whole);
    if (whole && std::abs(t.x - P) < 1e-4) l.rowPage[n] = t.page;
    if (t.text.startsWith("Object Distance: ")) l.objectPage = t.page;
    if (t.text == "Surf") l.headPages.push_back(t.page);
    if (t.text == display::kReportCredit) l.titlePages.push_back(t.page);
  }
  l.datePage = texts.empty() ? 0 : texts.back().page;
  return l;
}

TEST_F(PrintReportTest, PageBreaks) {
  struct Case {
    int16_t orientation;
    int surfaces;
    bool traceDisplay;
    int lastRowOnPage1;  // rows after it go to page 2
    int objectPage;      // 0: no aberration block
    int pages;
  };
  const Case cases[] = {
      // The table fills page 1; the aberration block starts page 2 under a title line.
      {vbPRORLandscape, 20, true, 20, 2, 2},
      // Rows 21 to 25 on page 2 under the title line and the table head, the block after them.
      {vbPRORLandscape, 25, true, 20, 2, 2},
      // No break inside the table; the block starts page 2.
      {vbPRORPortrait, 35, true, 35, 2, 2},
      // Rows 40 and 41 on page 2; the block still starts a page of its own (31 < 41 < 43).
      {vbPRORPortrait, 41, true, 39, 3, 3},
      // The lens view: no aberration block, the date after the table.
      {vbPRORLandscape, 25, false, 20, 0, 2},
      {vbPRORLandscape, 5, true, 5, 1, 1},  // few surfaces: all on one page
  };
  for (const Case& c : cases) {
    const QString rx = QString("Plates %1 %2 %3").arg(c.surfaces).arg(c.orientation).arg(c.traceDisplay);
    SCOPED_TRACE(rx.toStdString());
    ShowPlates(rx, c.surfaces);
    display::SetPlotMode(w_.form, c.traceDisplay ? display::PlotMode::TraceDisplay : display::PlotMode::LensView);
    FillReadouts();
    // The lens view is drawn by the print's own choice (DrawRx); the trace display by DrawRx
    // alone, its read-outs being given.
    const auto texts = PrintCopy(c.orientation, c.traceDisplay ? LensOnly() : std::function<void()>());
    int frames = 0;
    for (const DrawnItem& it : printer().drawn())
      if (it.kind == DrawnItem::Kind::Box && it.width == 6 && it.page == 1) ++frames;
    EXPECT_EQ(frames, 1);  // the drawing's frame
    const Layout l = LayoutOf(texts, state_.drawing.PrintX0, printer().pageCount());
    ASSERT_EQ(static_cast<int>(l.rowPage.size()), c.surfaces);
    for (const auto& [surf, page] : l.rowPage) {
      SCOPED_TRACE(surf);
      EXPECT_EQ(page, surf <= c.lastRowOnPage1 ? 1 : 2);
    }
    EXPECT_EQ(l.objectPage, c.objectPage);
    EXPECT_EQ(l.pages, c.pages);
    EXPECT_EQ(l.datePage, c.pages);
    // A title line tops every page; a table head stands over the rows of each page.
    std::vector<int> everyPage;
    for (int p = 1; p <= c.pages; ++p) everyPage.push_back(p);
    EXPECT_EQ(l.titlePages, everyPage);
    const std::vector<int> headPages = c.lastRowOnPage1 < c.surfaces ? std::vector<int>{1, 2} : std::vector<int>{1};
    EXPECT_EQ(l.headPages, headPages);
    EXPECT_EQ(texts.back().text, display::ReportDate(QDate::currentDate()));
    EXPECT_EQ(state_.trace.Printing, 0);
    EXPECT_TRUE(state_.skippedSteps.empty());
  }
  EXPECT_EQ(static_cast<size_t>(printer().documents().size()), std::size(cases));  // a document a copy
}

TEST_F(PrintReportTest, LargerFontLosesNoLineOffThePage) {
  // The layout's page breaks are made for an 8-point font of Arial's metrics; at 10 points of a
  // wider one the rows that no longer fit go on the next page instead of off its edge.
  printer().setFontName(installedFontFamily("DejaVu Sans"));
  printer().setFontSize(10);
  for (int16_t orientation : {vbPRORPortrait, vbPRORLandscape}) {
    SCOPED_TRACE(orientation);
    const QString rx = QString("Plates big font %1").arg(orientation);
    ShowPlates(rx, 41);
    display::SetPlotMode(w_.form, display::PlotMode::TraceDisplay);
    FillReadouts();
    const auto texts = PrintCopy(orientation, LensOnly());
    const double bottom = printer().ScaleTop() + printer().ScaleHeight();
    const double line = printer().TextHeight();
    for (const PrintedText& t : texts) EXPECT_LE(t.y + line, bottom + 1e-9) << t.text.toStdString();
    const Layout l = LayoutOf(texts, state_.drawing.PrintX0, printer().pageCount());
    EXPECT_EQ(static_cast<int>(l.rowPage.size()), 41);
    EXPECT_GE(l.pages, orientation == vbPRORPortrait ? 3 : 2);
    EXPECT_EQ(static_cast<int>(l.titlePages.size()), l.pages);
    EXPECT_EQ(texts.back().text, display::ReportDate(QDate::currentDate()));
  }
}

TEST_F(PrintReportTest, ContinuedTableUnderTitleAndHead) {
  ShowPlates("Plates 25", 25);
  const auto texts = PrintCopy(vbPRORLandscape);
  const double line = printer().TextHeight();
  const float Y0 = state_.drawing.PrintY0;
  std::map<QString, double> page2;  // the y of the first texts of page 2
  for (const PrintedText& t : texts)
    if (t.page == 2 && !page2.count(t.text)) page2[t.text] = t.y;
  // Title, an empty line, the head, the rule, then row 21.
  EXPECT_NEAR(page2["Plates 25"], Y0, 1e-9);
  EXPECT_NEAR(page2["Surf"], Y0 + 2 * line, 1e-6);
  EXPECT_NEAR(page2["21"], Y0 + 4 * line, 1e-6);
}

TEST_F(PrintReportTest, ObjectLinesOfTheAberrationBlock) {
  w_.show(PrescriptionBuilder("Near object").sFactor(2.0).object(100, 2.5)
              .surface(Spherical("N-BK7", 20, 50, 0))
              .surface(Plane("Flat", "AIR", 20, 4)));
  TraceDisplay();
  FillReadouts();
  auto texts = PrintCopy(vbPRORPortrait, LensOnly());
  std::vector<QString> lines;
  for (const PrintedText& t : texts)
    if (t.text.startsWith("Object ")) lines.push_back(t.text);
  EXPECT_EQ(lines, (std::vector<QString>{"Object Distance: 100.", "Object Height: 2.5"}));

  w_.showStored("Cooke Triplet f/4 50mm");
  FillReadouts();
  texts = PrintCopy(vbPRORPortrait, LensOnly());
  lines.clear();
  for (const PrintedText& t : texts)
    if (t.text.startsWith("Object ")) lines.push_back(t.text);
  EXPECT_EQ(lines, (std::vector<QString>{"Object Distance: -INF", "Object Angle: 20"}));
}

// The printed object distance has the form "###.###": up to three places, no trailing zeros
// and no leading zero. The expected texts are Python's '%.3f' of each distance with the trailing
// zeros and a leading "0" taken off.
TEST_F(PrintReportTest, TheObjectDistanceOverSeveralValues) {
  const std::pair<double, const char*> cases[] = {
      {100, "100."}, {123.4567, "123.457"}, {0.25, ".25"}, {1234.5, "1234.5"}, {12.0004, "12."}, {250.1, "250.1"},
  };
  for (const auto& [distance, expected] : cases) {
    SCOPED_TRACE(distance);
    w_.show(PrescriptionBuilder("Near object").sFactor(2.0).object(distance, 2.5)
                .surface(Spherical("N-BK7", 20, 50, 0))
                .surface(Plane("Flat", "AIR", 20, 4)));
    TraceDisplay();
    FillReadouts();
    const auto texts = PrintCopy(vbPRORPortrait, LensOnly());
    std::vector<QString> lines;
    for (const PrintedText& t : texts)
      if (t.text.startsWith("Object Distance")) lines.push_back(t.text);
    EXPECT_EQ(lines, std::vector<QString>{QStringLiteral("Object Distance: ") + QString::fromLatin1(expected)});
  }
}

TEST_F(PrintReportTest, AberrationValuesInTheirToleranceColours) {
  w_.showStored("Cooke Triplet f/4 50mm");
  TraceDisplay();
  const auto texts = PrintCopy(vbPRORPortrait, [this] { AxialOblique(); });
  ASSERT_FALSE(form_.TextD(6).text().isEmpty());
  int coloured = 0;
  for (int i = 6; i <= 11; ++i) {
    const QString value = form_.TextD(i).text();
    if (value.isEmpty()) continue;
    const OleColor back = form_.TextD(i).backColor();
    ASSERT_TRUE(back == QBColor(12) || back == QBColor(2)) << i;
    for (const PrintedText& t : texts)
      if (t.text == value && t.colour == back) ++coloured;
  }
  EXPECT_GE(coloured, 4);
  // With the ray fan on, every value prints black.
  state_.trace.FanMode = -1;
  const auto fanTexts = PrintCopy(vbPRORPortrait, [] {});
  for (const PrintedText& t : fanTexts) EXPECT_EQ(t.colour, vbBlack) << t.text.toStdString();
  state_.trace.FanMode = 0;
}

TEST_F(PrintReportTest, DecimalPointsOfTheTableLineUp) {
  ShowTabs();
  const auto texts = PrintCopy(vbPRORPortrait);
  double xA = 0, xB = 0;
  for (const PrintedText& t : texts) {
    if (t.text == "-12.500") xA = t.x;
    if (t.text == "3.250") xB = t.x;
  }
  ASSERT_NE(xA, 0.0);
  ASSERT_NE(xB, 0.0);
  const QFontMetricsF fm(vbFont(printer().FontName(), printer().FontSize(), false, false, printer().resolution()));
  const double unit = printer().ScaleWidth() / printer().WidthPx();
  // The tabs are Singles: equal to their last digits, a page position being some 30 mm.
  EXPECT_NEAR(xA + fm.horizontalAdvance("-12") * unit, xB + fm.horizontalAdvance("3") * unit, 1e-4);
  EXPECT_GT(xB - xA, 1.0);
}

// Every field of a surface row prints in its own column and every read-out in its place of the
// aberration block: two rows whose fields all differ, and 24 read-outs that all differ, read back
// from the page left to right. The cells are the rows' own values in the table's formats
// ("#,##0.000", "0.000000" for the eccentricity, "0.000000E+00" for BVal, CVal and DVal, the tilt
// and Y shift "##0.000"); the captions are the boxes' own.
TEST_F(PrintReportTest, EachFieldAndReadOutPrintsInItsPlace) {
  SurfaceSpec ellipse = Spherical("N-BK7", 21.5, 61.25, 0);
  ellipse.type = "Ellipse";
  ellipse.ecc = 0.5;
  SurfaceSpec general = Spherical("AIR", 23.75, -48.125, 4.375);
  general.type = "General";
  general.b = 1.5e-5;
  general.c = -2.25e-8;
  general.d = 3e-11;
  general.tilt = 5.5;
  general.ydist = 0.625;
  w_.show(PrescriptionBuilder("Columns").sFactor(2.0).surface(ellipse).surface(general));
  TraceDisplay();
  const auto texts = PrintCopy(vbPRORPortrait, [this] {
    int16_t surf = 0;
    display::DrawRx(state_, w_.form, surf);
    for (int i = 0; i < optics::kReadOutCount; ++i)
      ShowReadOut(state_, static_cast<ReadOut>(i), QString::number(100 + i) + ".25");
  });
  // The texts of each printed line, by its y, left to right (blank cells left out).
  std::map<double, std::vector<std::pair<double, QString>>> lines;
  for (const PrintedText& t : texts)
    if (!t.text.trimmed().isEmpty() && !t.text.startsWith(QChar(0x2014))) lines[t.y].push_back({t.x, t.text.trimmed()});
  std::vector<std::vector<QString>> shown;
  for (auto& [y, cells] : lines) {
    std::sort(cells.begin(), cells.end());
    std::vector<QString> line;
    for (const auto& cell : cells) line.push_back(cell.second);
    shown.push_back(line);
  }
  const auto lineStartingWith = [&](const QString& first) {
    for (size_t k = 0; k < shown.size(); ++k)
      if (shown[k].front() == first) return k;
    return shown.size();
  };
  // The table: Surf, Type, Medium, Diameter, R_of_C, Ecc, BVal, CVal, DVal, the distance, the
  // tilt, the Y shift.
  const size_t row1 = lineStartingWith("1");
  ASSERT_LT(row1 + 1, shown.size());
  EXPECT_EQ(shown[row1], (std::vector<QString>{"1", "Ellipse", "N-BK7", "21.500", "61.250", "0.500000", "0.000"}));
  EXPECT_EQ(shown[row1 + 1],
            (std::vector<QString>{"2", "General", "AIR", "23.750", "-48.125", "1.500000E-05", "-2.250000E-08",
                                  "3.000000E-11", "4.375", "5.500", "0.625"}));
  // The block: an image distance, an aberration, its tolerance and another value on each line.
  const size_t block = lineStartingWith("Image");
  ASSERT_LT(block + 6, shown.size());
  const std::vector<std::vector<QString>> expected = {
      {"Paraxial l '", "100.25", "Marginal Spherical  LA'", "106.25", "112.25", "Secondary Spectrum", "118.25"},
      {"Marginal L'", "101.25", "Zonal Spherical  LZA'", "107.25", "113.25", "Field Curvature", "119.25"},
      {"Zonal Lz'", "102.25", "OSC", "108.25", "114.25", "Lateral Color", "120.25"},
      {"L' (Red)", "103.25", "Chromatic L'(Blue) - L'(Red)", "109.25", "115.25", "Image Height Hc'", "121.25"},
      {"L' (Blue)", "104.25", "Tangential Coma", "110.25", "116.25", "Effective Diameter", "122.25"},
      {"Focal Length", "105.25", "Distortion (%)", "111.25", "117.25", "f/ number", "123.25"},
  };
  for (size_t k = 0; k < expected.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(shown[block + 1 + k], expected[k]);
  }
  EXPECT_TRUE(state_.skippedSteps.empty());
}

// Every cell of the surface table ends at least half a blank before the next cell of its row
// begins, whatever the numbers: a paraboloid of radius -2400 printed its radius and its
// eccentricity as one number ("-2,400.0001.000000").
TEST_F(PrintReportTest, NoCellOfTheTableRunsIntoTheNext) {
  const QFontMetricsF fm(vbFont(printer().FontName(), printer().FontSize(), false, false, printer().resolution()));
  for (const char* rx : {"Newtonian 150mm f/8", "Cassegrain 200mm f/15", "HST Ritchey-Chretien",
                         "Cooke Triplet f/4 50mm"}) {
    w_.showStored(rx);
    for (int16_t orientation : {vbPRORPortrait, vbPRORLandscape}) {
      SCOPED_TRACE(std::string(rx) + (orientation == vbPRORPortrait ? " portrait" : " landscape"));
      const auto texts = PrintCopy(orientation);
      const double unit = printer().ScaleWidth() / printer().WidthPx();
      const double blank = fm.horizontalAdvance(" ") * unit;
      const double P = state_.drawing.PrintX0;
      // The rows: the y of each Surf cell at the table's left edge.
      std::set<double> rowYs;
      for (const PrintedText& t : texts) {
        bool whole = false;
        t.text.toInt(&whole);
        if (whole && std::abs(t.x - P) < 1e-4) rowYs.insert(t.y);
      }
      ASSERT_FALSE(rowYs.empty());
      for (double y : rowYs) {
        std::vector<std::pair<double, double>> inks;  // left and right end of each cell's ink
        QString row;
        for (const PrintedText& t : texts) {
          const QString shown = t.text.trimmed();
          if (t.y != y || shown.isEmpty()) continue;
          const double left = t.x + fm.horizontalAdvance(t.text.left(t.text.indexOf(shown))) * unit;
          inks.emplace_back(left, left + fm.horizontalAdvance(shown) * unit);
          row += "|" + shown;
        }
        std::sort(inks.begin(), inks.end());
        for (size_t k = 1; k < inks.size(); ++k)
          EXPECT_LE(inks[k - 1].second + 0.5 * blank, inks[k].first) << row.toStdString() << " cell " << k;
      }
    }
  }
  EXPECT_TRUE(state_.skippedSteps.empty());
}

// A distance of 1e308 in "#,##0.000" would be 400 characters, far past the page's edge: it is
// printed "1.000E+308", its decimal point lined up with the column's, and stays on the page and
// clear of the next cell.
TEST_F(PrintReportTest, ANumberTooWideForItsColumnIsPrintedInExponentNotation) {
  w_.show(PrescriptionBuilder("Far").sFactor(2.0)
              .surface(Spherical("N-BK7", 20, 50, 0))
              .surface(Spherical("AIR", 20, -50, 1e308)));
  const QFontMetricsF fm(vbFont(printer().FontName(), printer().FontSize(), false, false, printer().resolution()));
  for (int16_t orientation : {vbPRORPortrait, vbPRORLandscape}) {
    SCOPED_TRACE(orientation == vbPRORPortrait ? "portrait" : "landscape");
    const auto texts = PrintCopy(orientation, LensOnly());
    const double unit = printer().ScaleWidth() / printer().WidthPx();
    const double right = printer().ScaleLeft() + printer().ScaleWidth();
    int found = 0;
    for (const PrintedText& t : texts) {
      EXPECT_LE(t.x + fm.horizontalAdvance(t.text) * unit, right + 1e-6) << t.text.toStdString();
      if (t.text.trimmed() == "1.000E+308") ++found;
    }
    EXPECT_EQ(found, 1);
  }
  EXPECT_EQ(SurfaceCellText(F::XDist, "1E+308", "Sphere"), "1.000E+308");
  EXPECT_EQ(SurfaceCellText(F::RofC, "-1E+20", "Sphere"), "-1.000E+20");
  EXPECT_EQ(SurfaceCellText(F::mAxis, "1E+20", "Flat"), "   1.000E+20");
  EXPECT_EQ(SurfaceCellText(F::Ecc, "1E+200", "Ellipse"), "1.000E+200");
  // Sixteen characters still print as they are.
  EXPECT_EQ(SurfaceCellText(F::XDist, "-123456789.5", "Sphere"), "-123,456,789.500");
}

// The program's printed words, in the PDF as text.
QString PdfText(const QString& pdf) {
  QProcess p;
  p.start("pdftotext", {"-layout", pdf, "-"});
  if (!p.waitForFinished(30000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(PrintReportTest, NoHiddenTextOnThePage) {
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext missing";
  ShowTabs();
  TraceDisplay();
  const auto texts = PrintCopy(vbPRORPortrait, [this] { AxialOblique(); });
  for (const PrintedText& t : texts) EXPECT_NE(resolveColor(t.colour), vbWhite) << t.text.toStdString();
  ASSERT_EQ(printer().documents().size(), 1);
  const QString text = PdfText(printer().documents().back());
  // The integer parts are not there a second time: no measuring text was printed.
  EXPECT_EQ(text.count("-12"), text.count("-12.500")) << text.toStdString();
  EXPECT_EQ(text.count("Velmora by Tolvane Labs"), 1);
}

// ---------------------------------------------------------------------------------------------
// Reports for a person to look at.

// Renders each page of the PDF to PNG (pdftoppm); the number of pages written.
int RenderPages(const QString& pdf, const QString& prefix) {
  if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) return -1;
  QProcess p;
  p.start("pdftoppm", {"-r", "100", "-png", pdf, prefix});
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return 0;
  const QFileInfo info(prefix);
  return static_cast<int>(QDir(info.path()).entryList({info.fileName() + "-*.png"}).size());
}

// Where a report's parts go: rows 1 to `surfaces`, those after lastRowOnPage1 on page 2, and the
// aberration block's first line on objectPage (0: none, the lens view).
struct ReportPages {
  int pages, surfaces, lastRowOnPage1, objectPage;
};

class ReportPicturesTest : public PrintReportTest {
 protected:
  // Prints the loaded prescription to <dir>/<name>.pdf and its pages to <name>-N.png; each
  // surface row, the aberration block, the title lines and the date on their pages.
  void PrintTo(const QString& name, int16_t orientation, const ReportPages& want,
               const std::function<void()>& draw = {}) {
    const int pages = want.pages;
    const QString dir = outputDir() + "/print-report";
    QDir().mkpath(dir);
    for (const QString& old : QDir(dir).entryList({name + "*"})) QFile::remove(dir + "/" + old);
    printer().setOutputFile(dir + "/" + name + ".pdf");
    const auto texts = PrintCopy(orientation, draw);
    EXPECT_EQ(printer().pageCount(), pages);
    const Layout l = LayoutOf(texts, state_.drawing.PrintX0, printer().pageCount());
    std::map<int, int> rowPage;
    for (int surf = 1; surf <= want.surfaces; ++surf) rowPage[surf] = surf <= want.lastRowOnPage1 ? 1 : 2;
    EXPECT_EQ(l.rowPage, rowPage);
    EXPECT_EQ(l.objectPage, want.objectPage);
    std::vector<int> everyPage;
    for (int p = 1; p <= pages; ++p) everyPage.push_back(p);
    EXPECT_EQ(l.titlePages, everyPage);
    EXPECT_EQ(l.datePage, pages);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().text, display::ReportDate(QDate::currentDate()));
    ASSERT_EQ(printer().documents().back(), dir + "/" + name + ".pdf");
    EXPECT_TRUE(state_.skippedSteps.empty());
    const int rendered = RenderPages(dir + "/" + name + ".pdf", dir + "/" + name);
    if (rendered >= 0) {
      EXPECT_EQ(rendered, pages);
    }
  }
};

// The triplet's seven surfaces (the iris one of them) and its aberration block fit one page in
// either orientation.
TEST_F(ReportPicturesTest, CookeTriplet) {
  w_.showStored("Cooke Triplet f/4 50mm");
  PrintTo("cooke-triplet-lens-view-portrait", vbPRORPortrait, {1, 7, 7, 0});
  TraceDisplay();
  PrintTo("cooke-triplet-trace-landscape", vbPRORLandscape, {1, 7, 7, 1}, [this] { AxialOblique(); });
  PrintTo("cooke-triplet-trace-portrait", vbPRORPortrait, {1, 7, 7, 1}, [this] { AxialOblique(); });
}

// A page holds 39 rows in portrait and 20 in landscape (PageBreaks); the rest of the 45 go to
// page 2, the aberration block after them there.
TEST_F(ReportPicturesTest, FortyFiveSurfaces) {
  StoreRelay45(state_);
  w_.showStored("Relay 45");
  PrintTo("relay-45-lens-view-portrait", vbPRORPortrait, {2, 45, 39, 0});
  TraceDisplay();
  PrintTo("relay-45-trace-portrait", vbPRORPortrait, {2, 45, 39, 2}, [this] { AxialOblique(); });
  PrintTo("relay-45-trace-landscape", vbPRORLandscape, {2, 45, 20, 2}, [this] { AxialOblique(); });
}

}  // namespace
}  // namespace vm::test
