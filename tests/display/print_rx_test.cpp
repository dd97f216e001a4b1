// File > Print: what a copy holds for what the screen shows, Cancel, one document per copy (PDF
// files and a stand-in system printer), the orientation chosen before the drawing, a plot drawn
// again per copy, and the report of a Cooke triplet and of a 45-surface prescription printed
// through the whole command to PDF and PNG pages under build/test-output/print-rx.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <cmath>
#include <map>
#include <tuple>

#include "app/main_form.h"
#include "app/program_db.h"
#include "display/draw_rx.h"
#include "display/drawing_state.h"
#include "display/print_report.h"
#include "display/print_rx.h"
#include "imaging/draw_spot_diagram.h"
#include "imaging/imaging_state.h"
#include "imaging/spot_hits.h"
#include "optics/trace_state.h"
#include "optics/wavelength_color.h"
#include "platform/canvas.h"
#include "platform/fonts.h"
#include "platform/vb.h"
#include "relay_45.h"
#include "support/main_window.h"
#include "support/qt_print.h"
#include "support/temp_folder.h"

namespace vm::test {
namespace {

using display::ScreenShows;
using Answer = ScriptedDialogs::PrinterAnswer;

// The plot the screen shows, from what each axis box was last written for by a drawing.
TEST(PrintRxScreen, WhatTheAxisBoxesWereWrittenFor) {
  struct Case {
    ScreenShows topY, y, x, shows;
  };
  using S = ScreenShows;
  const Case cases[] = {
      {S::Lens, S::EncircledEnergy, S::PlotHTanU, S::Lens},  // no plot: the lens, whatever else was written
      {S::SpotDiagram, S::Lens, S::Lens, S::SpotDiagram},
      {S::SpotDiagram, S::EncircledEnergy, S::PlotHL, S::SpotDiagram},  // a spot plane wins over the rest
      {S::EncircledEnergy, S::EncircledEnergy, S::EncircledEnergy, S::EncircledEnergy},
      {S::XYPlot, S::EncircledEnergy, S::PlotHTanU, S::EncircledEnergy},  // whatever the X caption says
      {S::PlotHTanU, S::PlotHTanU, S::PlotHTanU, S::PlotHTanU},
      {S::PlotHL, S::Lens, S::PlotHL, S::PlotHL},  // the Y caption emptied by a trace
      {S::XYPlot, S::XYPlot, S::XYPlot, S::XYPlot},
      // The encircled energy's Y caption emptied by a trace: its boxes are taken for an XY plot.
      {S::EncircledEnergy, S::Lens, S::EncircledEnergy, S::XYPlot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(&c - cases));
    display::ScreenState screen;
    screen.setTopY(c.topY, "Parax");
    screen.yCaption.write(c.y);
    screen.xCaption.write(c.x);
    EXPECT_EQ(screen.shows(), c.shows);
    EXPECT_EQ(screen.spotPlane, c.topY == S::SpotDiagram ? "Parax" : "");
  }
}

TEST(PrintRxFiles, CopiesAfterTheFirstAreNumbered) {
  EXPECT_EQ(display::CopyFileName("/tmp/a/Triplet.pdf", 1), "/tmp/a/Triplet.pdf");
  EXPECT_EQ(display::CopyFileName("/tmp/a/Triplet.pdf", 2), "/tmp/a/Triplet-2.pdf");
  EXPECT_EQ(display::CopyFileName("/tmp/a/my.lens.pdf", 12), "/tmp/a/my.lens-12.pdf");
  EXPECT_EQ(display::CopyFileName("report", 3), "report-3");
}

class PrintRxTest : public testing::Test {
 protected:
  void SetUp() override {
    state_.app.printer = std::make_unique<Printer>();
    Printer& pr = printer();
    pr.setFontName(installedFontFamily(
        app::DLookup(state_, "FontName", "Program Defaults", "", "").toString()));
    pr.setFontSize(app::NzNum(app::DLookup(state_, "FontSize", "Program Defaults", "", 0)));
    pr.setOutputFolder(out_.path());
    state_.app.onMousePointer = [this](int16_t p) { pointers_.push_back(p); };
    w_.form.TextUnits.setText("mm");
  }

  Printer& printer() { return *state_.app.printer; }

  int CountTexts(const QString& text) const {
    int n = 0;
    for (const DrawnItem& it : state_.app.printer->drawn())
      if (it.kind == DrawnItem::Kind::Text && it.text == text) ++n;
    return n;
  }

  MainWindow w_;
  AppState& state_ = w_.state;
  MainForm& form_ = w_.form;
  ScriptedDialogs& dialogs_ = w_.dialogs;
  TempFolder out_;
  std::vector<int16_t> pointers_;
};

TEST_F(PrintRxTest, CancelPrintsNothingAndLeavesTheWindowAsItWas) {
  w_.show(ReferencePlanoConvex());
  int16_t surf = 0;
  display::DrawRx(state_, form_, surf);
  const quint64 screen = w_.plot.revision();
  const size_t screenItems = w_.plot.drawn().size();
  state_.app.MousePointer = 0;
  for (int run = 0; run < 2; ++run) {  // an answer of Cancel, then no answer at all
    if (run == 0) dialogs_.queuePrinter(std::nullopt);
    display::PrintRx(state_, form_);
  }
  ASSERT_EQ(dialogs_.calls(ScriptedDialogs::Kind::Printer).size(), 2u);
  EXPECT_TRUE(printer().documents().isEmpty());
  EXPECT_TRUE(printer().drawn().empty());
  EXPECT_FALSE(printer().jobOpen());
  EXPECT_TRUE(QDir(out_.path()).entryList(QDir::Files).isEmpty());
  EXPECT_TRUE(dialogs_.messages().isEmpty());
  EXPECT_EQ(state_.trace.Printing, 0);
  EXPECT_TRUE(pointers_.empty());
  EXPECT_EQ(w_.plot.revision(), screen);
  EXPECT_EQ(w_.plot.drawn().size(), screenItems);
  EXPECT_TRUE(state_.skippedSteps.empty());
}

TEST_F(PrintRxTest, ThreeCopiesOfTheLensViewAreThreeDocuments) {
  w_.show(ReferencePlanoConvex());
  const QString pdf = out_.file("plano-convex.pdf");
  dialogs_.queuePrinter(Answer{3, vbPRORPortrait, pdf});
  form_.MenuFilePrint_Click();

  const QStringList expected = {pdf, out_.file("plano-convex-2.pdf"), out_.file("plano-convex-3.pdf")};
  EXPECT_EQ(printer().documents(), expected);
  for (const QString& f : expected) EXPECT_GT(QFileInfo(f).size(), 1000) << f.toStdString();
  // Each copy is the drawing, the two blanked bands and the report.
  EXPECT_EQ(CountTexts(display::kReportCredit), 3);
  EXPECT_EQ(CountTexts(display::ReportDate(QDate::currentDate())), 3);
  int bands = 0;
  for (const DrawnItem& it : printer().drawn())
    if (it.kind == DrawnItem::Kind::FilledBox && it.colour == vbWhite) ++bands;
  EXPECT_EQ(bands, 6);
  EXPECT_EQ(state_.trace.Printing, 0);
  EXPECT_FALSE(printer().jobOpen());
  EXPECT_EQ(pointers_, (std::vector<int16_t>{11, 11, 11, 1}));
  EXPECT_TRUE(state_.skippedSteps.empty());
  EXPECT_EQ(dialogs_.pendingAnswers(), 0);
}

TEST_F(PrintRxTest, EveryCopyIsOneJobOnTheSystemPrinter) {
  // A stand-in for a system printer: every job is a device of its own (here a PDF writer).
  w_.show(ReferencePlanoConvex());
  int jobs = 0;
  std::vector<int> resolutions;
  printer().setSystemPrinter("Office", [&](int resolution) {
    resolutions.push_back(resolution);
    auto device = std::make_unique<QPdfWriter>(out_.file(QString("job-%1.pdf").arg(++jobs)));
    device->setResolution(300);  // the device draws at its own resolution, not the one asked
    return std::unique_ptr<QPagedPaintDevice>(std::move(device));
  });
  dialogs_.queuePrinter(Answer{3, vbPRORLandscape, {}});
  display::PrintRx(state_, form_);
  EXPECT_EQ(jobs, 3);
  EXPECT_EQ(printer().documents(), QStringList({"Office", "Office", "Office"}));
  for (int j = 1; j <= 3; ++j) EXPECT_GT(QFileInfo(out_.file(QString("job-%1.pdf").arg(j))).size(), 1000);
  EXPECT_EQ(resolutions, (std::vector<int>{600, 600, 600}));
  EXPECT_EQ(printer().resolution(), 300);
  EXPECT_EQ(CountTexts(display::kReportCredit), 3);
  EXPECT_TRUE(state_.skippedSteps.empty());
}

TEST_F(PrintRxTest, LandscapeIsSetBeforeTheLensIsDrawn) {
  w_.show(ReferencePlanoConvex());
  for (int16_t orientation : {vbPRORLandscape, vbPRORPortrait}) {
    SCOPED_TRACE(orientation);
    dialogs_.queuePrinter(Answer{1, orientation, out_.file(QString("o%1.pdf").arg(orientation))});
    display::PrintRx(state_, form_);
    const double span = state_.drawing.PlotSpan;
    ASSERT_GT(span, 0);
    // The page scale of the lens drawing: y from -0.7 S to 2.08 S in landscape, -S to 3.7 S in
    // portrait (both across x from -1.8 S to 1.8 S).
    const bool landscape = orientation == vbPRORLandscape;
    EXPECT_NEAR(printer().ScaleTop(), landscape ? -0.7 * span : -span, 1e-6 * span);
    EXPECT_NEAR(printer().ScaleTop() + printer().ScaleHeight(), landscape ? 2.08 * span : 3.7 * span,
                1e-6 * span);
    EXPECT_NEAR(printer().ScaleLeft(), -1.8 * span, 1e-6 * span);
    EXPECT_EQ(printer().Orientation(), orientation);
  }
  // The landscape file's page is wider than high (Letter: 792 x 612 points).
  if (!QStandardPaths::findExecutable("pdfinfo").isEmpty()) {
    QProcess p;
    p.start("pdfinfo", {out_.file("o2.pdf")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains("792 x 612 pts"));
  }
}

// A plot on the screen: each copy runs the plot's own routine once, with Printing set and the
// printer's text position at (PrintX0, PrintY0), and is a document of its own whether the
// routine ends the document or not.
TEST_F(PrintRxTest, EachCopyOfAPlotRunsItsRoutineAndIsADocument) {
  w_.show(ReferencePlanoConvex());
  state_.drawing.PrintX0 = -3.22f;
  state_.drawing.PrintY0 = -1.3f;
  using S = ScreenShows;
  struct Screen {
    S plot;
    const char* plane;
    const char* routine;
  };
  const Screen screens[] = {
      {S::SpotDiagram, "@ 123.4 mm", "spot @ 123.4 mm"},
      {S::SpotDiagram, "Parax", "spot Parax"},
      {S::EncircledEnergy, "", "ee"},
      {S::PlotHTanU, "", "htanu"},
      {S::PlotHL, "", "hl"},
      {S::XYPlot, "", "xy"},
  };
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.routine);
    // As the plot's drawing leaves the screen.
    display::ScreenState& screen = state_.drawing.Screen;
    screen.setTopY(s.plot, s.plane);
    screen.yCaption.write(s.plot == S::SpotDiagram ? S::Lens : s.plot);
    screen.xCaption.write(s.plot == S::SpotDiagram ? S::Lens : s.plot);
    QStringList ran;
    auto draw = [&](const QString& name) {
      EXPECT_EQ(state_.trace.Printing, -1);
      EXPECT_DOUBLE_EQ(printer().CurrentX(), -3.22f);
      EXPECT_DOUBLE_EQ(printer().CurrentY(), -1.3f);
      ran << name;
      printer().Line(0, 0, 1, 1);
    };
    display::PlotRedraws r;
    // The spot trace ends the document itself; the others leave it to the print.
    r.spotDiagram = [&](const QString& plane) {
      draw("spot " + plane);
      printer().EndDoc();
      state_.trace.Printing = 0;
    };
    r.encircledEnergy = [&] { draw("ee"); };
    r.hTanU = [&] { draw("htanu"); };
    r.hL = [&] { draw("hl"); };
    r.xyPlot = [&] { draw("xy"); };
    const qsizetype before = printer().documents().size();
    dialogs_.queuePrinter(Answer{2, vbPRORPortrait, {}});
    display::PrintRx(state_, form_, r);
    EXPECT_EQ(ran, QStringList({s.routine, s.routine}));
    EXPECT_EQ(printer().documents().size() - before, 2);
    EXPECT_EQ(state_.trace.Printing, 0);
    EXPECT_FALSE(printer().jobOpen());
  }
  EXPECT_EQ(CountTexts(display::kReportCredit), 0);  // no report on a plot
  EXPECT_TRUE(state_.skippedSteps.empty());
}

// A step that fails inside a copy is skipped; the copies still end their documents.
TEST_F(PrintRxTest, AFailingPlotRoutineDoesNotStopTheCopies) {
  state_.drawing.Screen.setTopY(ScreenShows::XYPlot);
  state_.drawing.Screen.yCaption.write(ScreenShows::XYPlot);
  state_.drawing.Screen.xCaption.write(ScreenShows::XYPlot);
  display::PlotRedraws r;
  int runs = 0;
  r.xyPlot = [&] {
    ++runs;
    printer().Line(0, 0, 1, 1);
    throw VbError(6, "Overflow");
  };
  dialogs_.queuePrinter(Answer{2, vbPRORPortrait, {}});
  display::PrintRx(state_, form_, r);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(printer().documents().size(), 2);
  EXPECT_EQ(state_.skippedSteps.count(), 2);
  EXPECT_EQ(state_.trace.Printing, 0);
  EXPECT_TRUE(dialogs_.messages().isEmpty());
}

// The spot diagram as the plot routines on hand draw it, printed twice: two documents, each with
// the diagram's dots in black on its page.
TEST_F(PrintRxTest, SpotDiagramDrawnAgainForEachCopy) {
  w_.show(ReferencePlanoConvex());
  form_.MenuTraceSpotAutoscale.setChecked(true);
  auto& hits = state_.imaging.spotHits;
  auto spot = [&](const QString& plane) {
    hits.reserve(8);
    hits.startPass(1);
    const double pts[4][2] = {{0.01, 0.0}, {-0.01, 0.0}, {0.0, 0.02}, {0.0, -0.02}};
    for (const auto& p : pts) {
      const double x[3] = {p[0], p[0], p[0]}, y[3] = {p[1], p[1], p[1]};
      hits.add(x, y);
    }
    hits.IncidentRays = hits.SpotCount;
    imaging::DrawSpotDiagram(state_, form_, plane, hits);
    imaging::PlotSpotHits(state_, form_, hits, QBColor(15));
    if (state_.trace.Printing == -1) {
      printer().EndDoc();
      state_.trace.Printing = 0;
    }
  };
  spot("Parax");  // on the screen
  ASSERT_EQ(form_.HiYAxisLabel.text(), "Parax");
  ASSERT_EQ(state_.drawing.Screen.shows(), ScreenShows::SpotDiagram);

  display::PlotRedraws r;
  QStringList planes;
  r.spotDiagram = [&](const QString& plane) {
    planes << plane;
    spot(plane);
  };
  const QString dir = outputDir() + "/print-rx";
  QDir().mkpath(dir);
  dialogs_.queuePrinter(Answer{2, vbPRORPortrait, dir + "/spot-parax.pdf"});
  display::PrintRx(state_, form_, r);
  EXPECT_EQ(planes, QStringList({"Parax", "Parax"}));
  EXPECT_EQ(printer().documents(), QStringList({dir + "/spot-parax.pdf", dir + "/spot-parax-2.pdf"}));
  int dots = 0;
  for (const DrawnItem& it : printer().drawn())
    if (it.kind == DrawnItem::Kind::Point && it.colour == vbBlack) ++dots;
  EXPECT_EQ(dots, 8);  // four hits on each copy
  EXPECT_TRUE(state_.skippedSteps.empty());
}

// The report printed through the whole command, for a person to look at.
class PrintRxPicturesTest : public PrintRxTest {
 protected:
  // <dir>/<name>.pdf rendered into PNG pictures <name>-N.png to be looked at, where pdftoppm is
  // installed.
  void Render(const QString& dir, const QString& name, int dpi) {
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) return;
    QProcess p;
    p.start("pdftoppm", {"-r", QString::number(dpi), "-png", dir + "/" + name + ".pdf", dir + "/" + name});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
  }
  // Two copies printed as <dir>/<name>.pdf and <dir>/<name>-2.pdf, each a document of its own.
  void PrintTwoCopies(const QString& dir, const QString& name, int16_t orientation) {
    printer().clearDrawn();
    const qsizetype before = printer().documents().size();
    dialogs_.queuePrinter(Answer{2, orientation, dir + "/" + name + ".pdf"});
    form_.MenuFilePrint_Click();
    EXPECT_EQ(printer().documents().mid(before), QStringList({dir + "/" + name + ".pdf", dir + "/" + name + "-2.pdf"}));
  }
  void PrintTo(const QString& name, int16_t orientation, int pages) {
    const QString dir = outputDir() + "/print-rx";
    QDir().mkpath(dir);
    for (const QString& old : QDir(dir).entryList({name + "*"})) QFile::remove(dir + "/" + old);
    dialogs_.queuePrinter(Answer{1, orientation, dir + "/" + name + ".pdf"});
    form_.MenuFilePrint_Click();
    ASSERT_EQ(printer().documents().back(), dir + "/" + name + ".pdf");
    EXPECT_EQ(printer().pageCount(), pages);
    EXPECT_TRUE(state_.skippedSteps.empty());
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) return;
    Render(dir, name, 100);
    EXPECT_EQ(QDir(dir).entryList({name + "-*.png"}).size(), pages);
  }
};

TEST_F(PrintRxPicturesTest, CookeTriplet) {
  w_.showStored("Cooke Triplet f/4 50mm");
  PrintTo("cooke-triplet-portrait", vbPRORPortrait, 1);
  PrintTo("cooke-triplet-landscape", vbPRORLandscape, 1);
  EXPECT_EQ(CountTexts("Aberration"), 0);  // the drawing has no aberration block

  // The trace display: each copy runs the Axial & Oblique trace again, and the report ends
  // with the aberration block of its read-outs.
  form_.MenuTrace_Click();  // opening the Trace menu switches to the trace display
  form_.MenuTraceAxialOblique_Click();
  ASSERT_EQ(resolveColor(w_.plot.BackColor()), vbBlack);
  ASSERT_FALSE(form_.TextD(6).text().isEmpty());
  printer().clearDrawn();
  PrintTo("cooke-triplet-trace-landscape", vbPRORLandscape, 1);
  PrintTo("cooke-triplet-trace-portrait", vbPRORPortrait, 1);
  EXPECT_EQ(CountTexts("Aberration"), 2);
  EXPECT_EQ(CountTexts(form_.TextD(6).text()), 2);
  int rays = 0;
  for (const DrawnItem& it : printer().drawn())
    if (it.kind == DrawnItem::Kind::Line && it.page == 1) ++rays;
  EXPECT_GT(rays, 100);  // the lens and its traced rays on each page
}

// The Cooke triplet's spot diagram and encircled-energy curve, on the screen by the Spot Diagram
// menu, printed twice each: the spot trace runs again for each copy and ends its document.
TEST_F(PrintRxPicturesTest, SpotDiagramAndEncircledEnergy) {
  w_.showStored("Cooke Triplet f/4 50mm");
  form_.MenuTraceSpotDLC.choose();
  ASSERT_EQ(form_.HiYAxisLabel.text(), "DLC");
  ASSERT_EQ(state_.drawing.Screen.shows(), ScreenShows::SpotDiagram);
  const QString dir = outputDir() + "/print-rx";
  QDir().mkpath(dir);
  for (const QString& old : QDir(dir).entryList({"cooke-triplet-spot*", "cooke-triplet-ee*"}))
    QFile::remove(dir + "/" + old);
  struct Plot {
    const char* name;
    int16_t orientation;
    const char* caption;  // a text only this plot's printed page holds
  };
  for (const Plot& plot : {Plot{"cooke-triplet-spot-dlc", vbPRORPortrait, "Image Plane: DLC"},
                           Plot{"cooke-triplet-ee", vbPRORLandscape, " Incident"}}) {
    SCOPED_TRACE(plot.name);
    if (plot.orientation == vbPRORLandscape) {
      form_.MenuTraceSpotEncircled.choose();
      ASSERT_EQ(state_.drawing.Screen.shows(), ScreenShows::EncircledEnergy);
    }
    PrintTwoCopies(dir, plot.name, plot.orientation);
    EXPECT_EQ(CountTexts(plot.caption), 2);
    EXPECT_EQ(state_.trace.Printing, 0);
    EXPECT_TRUE(state_.skippedSteps.empty());
    Render(dir, plot.name, 80);
  }
}

// The encircled energy with its Airy marks leaves the page's pen in the marks' colour and width;
// the prints after it, a spot diagram and a resolution test, start from the page's own pens: their
// header and end labels in black, their lines as thin as on a first print.
TEST_F(PrintRxPicturesTest, EveryPrintStartsFromItsOwnPens) {
  w_.showStored("AC254-100-A Achromat");
  form_.MenuTrace_Click();
  form_.MenuTraceAxialOblique_Click();
  ASSERT_FALSE(state_.trace.readOuts.text(ReadOut::FNumber).isEmpty());
  form_.MenuTraceSpotAiry.setChecked(true);
  const QString dir = outputDir() + "/print-rx";
  QDir().mkpath(dir);

  // What a print of a fresh printer shows: the spot diagram's texts and line widths.
  auto printSpot = [&](const char* name) {
    form_.MenuTraceSpotParaxial.choose();
    EXPECT_EQ(state_.drawing.Screen.shows(), ScreenShows::SpotDiagram);
    printer().clearDrawn();
    dialogs_.queuePrinter(Answer{1, vbPRORPortrait, dir + "/" + name + ".pdf"});
    form_.MenuFilePrint_Click();
    return printer().drawn();
  };
  const std::vector<DrawnItem> first = printSpot("ac254-spot-first");

  form_.MenuTraceSpotEncircled.choose();
  ASSERT_EQ(state_.drawing.Screen.shows(), ScreenShows::EncircledEnergy);
  printer().clearDrawn();
  dialogs_.queuePrinter(Answer{1, vbPRORPortrait, dir + "/ac254-ee-airy.pdf"});
  form_.MenuFilePrint_Click();
  ASSERT_EQ(CountTexts(" Incident"), 1);
  ASSERT_EQ(printer().ForeColor(), QBColor(3));  // the marks' captions were the last texts

  const std::vector<DrawnItem> after = printSpot("ac254-spot-after-ee");
  ASSERT_EQ(after.size(), first.size());
  int texts = 0;
  for (size_t i = 0; i < after.size(); ++i) {
    SCOPED_TRACE(after[i].text.toStdString());
    EXPECT_EQ(after[i].colour, first[i].colour);
    EXPECT_EQ(after[i].width, first[i].width);
    EXPECT_EQ(after[i].style, first[i].style);
    if (after[i].kind == DrawnItem::Kind::Text && !after[i].text.isEmpty()) {
      ++texts;
      EXPECT_EQ(resolveColor(after[i].colour), vbBlack);
    }
  }
  EXPECT_GE(texts, 8);  // the header's lines and the two end labels

  // A resolution test after another encircled energy: its header in black too.
  form_.MenuTraceSpotEncircled.choose();
  dialogs_.queuePrinter(Answer{1, vbPRORPortrait, dir + "/ac254-ee-airy-2.pdf"});
  form_.MenuFilePrint_Click();
  form_.MenuTraceSpot_Click();
  dialogs_.queueInputBox("10");
  ASSERT_TRUE(form_.MenuTraceSpotDouble.choose());
  printer().clearDrawn();
  dialogs_.queuePrinter(Answer{1, vbPRORPortrait, dir + "/ac254-resolution-after-ee.pdf"});
  form_.MenuFilePrint_Click();
  ASSERT_EQ(CountTexts("AC254-100-A Achromat  Resolution Test"), 1);
  for (const DrawnItem& it : printer().drawn()) {
    if (it.kind != DrawnItem::Kind::Text || it.text.isEmpty()) continue;
    SCOPED_TRACE(it.text.toStdString());
    EXPECT_EQ(resolveColor(it.colour), vbBlack);
  }
  EXPECT_TRUE(state_.skippedSteps.empty());
}

// The encircled-energy curve printed from the trace display: its spot trace traces every ray
// code first, and the lens's rays must not land on the plot's page (nothing clears a page).
TEST_F(PrintRxPicturesTest, ThePrintedEncircledEnergyHoldsNoRaysOfTheLens) {
  w_.showStored("Cooke Triplet f/4 50mm");
  form_.MenuTrace_Click();
  form_.MenuTraceAxialOblique_Click();
  form_.MenuTraceSpotDLC.choose();
  form_.MenuTraceSpotEncircled.choose();
  ASSERT_EQ(state_.drawing.Screen.shows(), ScreenShows::EncircledEnergy);
  const QString dir = outputDir() + "/print-rx";
  QDir().mkpath(dir);
  printer().clearDrawn();
  dialogs_.queuePrinter(Answer{1, vbPRORPortrait, dir + "/cooke-triplet-ee-alone.pdf"});
  form_.MenuFilePrint_Click();
  ASSERT_EQ(CountTexts(" Incident"), 1);
  // The rays at 587.6 nm (and those of the other lines) are drawn in their colours; the curves
  // in red, green and teal, the frame and ticks in black.
  const OleColor design = optics::WavelengthRGB(587.6f);
  int rays = 0, curves = 0;
  for (const DrawnItem& it : printer().drawn()) {
    if (it.kind != DrawnItem::Kind::Line) continue;
    rays += it.colour == design;
    curves += it.colour == QBColor(12);
  }
  EXPECT_EQ(rays, 0);
  EXPECT_GE(curves, 100);
  EXPECT_TRUE(state_.skippedSteps.empty());
}

// A resolution test printed: the page holds the two stars of the test on the screen, with the
// test's header lines, and the screen still shows the test afterwards; the separation on the
// screen is used again, not asked again.
TEST_F(PrintRxPicturesTest, AResolutionTestPrintsAsTheResolutionTest) {
  w_.showStored("AC254-100-A Achromat");  // an object at infinity, 1 degree off the axis
  form_.MenuTrace_Click();
  form_.MenuTraceAxialOblique_Click();
  form_.MenuTraceSpot_Click();
  dialogs_.queueInputBox("10");
  ASSERT_TRUE(form_.MenuTraceSpotDouble.choose());
  ASSERT_TRUE(state_.imaging.ResolutionTest);
  ASSERT_EQ(state_.drawing.Screen.shows(), ScreenShows::SpotDiagram);

  // The two stars' hits, each star's in grid order one after the other, their mean x apart.
  auto check = [this](const char* when) {
    SCOPED_TRACE(when);
    const imaging::SpotHits& hits = state_.imaging.spotHits;
    // 300 rays: grid half-size Int(10 / 1.5) = 6, 113 lattice points in a circle of radius 6
    // for each star.
    EXPECT_EQ(hits.IncidentRays, 2 * 113);
    ASSERT_EQ(hits.SpotCount % 2, 0);
    const int half = hits.SpotCount / 2;
    double a = 0, b = 0;
    for (int h = 0; h < half; ++h) {
      a += hits.xAt(0, h);
      b += hits.xAt(0, half + h);
    }
    // Stars 10 arc seconds apart, at the paraxial image plane 97.163561 mm behind the last
    // vertex: an independent 3-D vector trace (Snell's law at each sphere, N-BK7 1.5168 and
    // SF5 1.672697) of the same grids puts the two spots' centres 0.0052070 mm apart
    // (f tan 10" = 0.00485 mm before the spherical aberration moves the centres).
    EXPECT_NEAR(std::abs(a - b) / half, 0.0052070, 2e-6);
  };
  check("on the screen");
  const int screenHits = state_.imaging.spotHits.SpotCount;

  printer().clearDrawn();
  PrintTo("ac254-resolution-test", vbPRORPortrait, 1);
  EXPECT_EQ(dialogs_.calls(ScriptedDialogs::Kind::InputBox).size(), 1u);
  EXPECT_EQ(CountTexts("AC254-100-A Achromat  Resolution Test"), 1);
  EXPECT_EQ(CountTexts("Image Plane: Parax"), 1);
  EXPECT_EQ(CountTexts("Point source separation = 10 arc-seconds"), 1);
  EXPECT_EQ(CountTexts("Object Angle = 1 Deg"), 0);
  int dots = 0;
  for (const DrawnItem& it : printer().drawn())
    if (it.kind == DrawnItem::Kind::Point && it.colour == vbBlack) ++dots;
  EXPECT_EQ(dots, screenHits);
  EXPECT_TRUE(state_.imaging.ResolutionTest);
  EXPECT_EQ(form_.HiYAxisLabel.text(), "Parax");
  EXPECT_EQ(state_.drawing.Screen.shows(), ScreenShows::SpotDiagram);
  check("after printing");
  EXPECT_TRUE(dialogs_.messages().isEmpty()) << dialogs_.messages().join("|").toStdString();
}

// The pupil plots after Axial & Oblique, printed twice each: the 101 pupil rays traced again
// and the plot drawn on the page per copy, each copy a document.
TEST_F(PrintRxPicturesTest, PupilPlots) {
  w_.showStored("Cooke Triplet f/4 50mm");
  form_.MenuTrace_Click();
  form_.MenuTraceAxialOblique_Click();
  const QString dir = outputDir() + "/print-rx";
  QDir().mkpath(dir);
  struct Plot {
    const char* name;
    void (MainForm::*show)();
    ScreenShows shows;
  };
  for (const Plot& plot : {Plot{"cooke-triplet-h-tanu", &MainForm::MenuPlotHTanU_Click, ScreenShows::PlotHTanU},
                           Plot{"cooke-triplet-h-l", &MainForm::MenuPlotHL_Click, ScreenShows::PlotHL}}) {
    SCOPED_TRACE(plot.name);
    for (const QString& old : QDir(dir).entryList({QString(plot.name) + "*"})) QFile::remove(dir + "/" + old);
    (form_.*plot.show)();
    ASSERT_EQ(state_.drawing.Screen.shows(), plot.shows);
    PrintTwoCopies(dir, plot.name, vbPRORLandscape);
    int lines = 0;
    for (const DrawnItem& it : printer().drawn()) lines += it.kind == DrawnItem::Kind::Line;
    EXPECT_GT(lines, 150);  // two copies of the curve and its frame
    EXPECT_EQ(state_.trace.Printing, 0);
    EXPECT_TRUE(state_.skippedSteps.empty());
    Render(dir, plot.name, 80);
  }
}

// The texts of a printed page that share a line and whose ink comes closer than two blanks of
// the page font, measured with its metrics: a word space apart, a person reads a caption and
// its value as one phrase. A text printed twice at one place (the title line) counts once.
QStringList RunTogether(const Printer& page) {
  struct Ink {
    const DrawnItem* item;
    double left, right;
  };
  std::vector<Ink> inks;
  for (const DrawnItem& it : page.drawn()) {
    const QString shown = it.text.trimmed();
    if (it.kind != DrawnItem::Kind::Text || shown.isEmpty()) continue;
    const double left = it.x1 + page.TextWidth(it.text.left(it.text.indexOf(shown)));
    inks.push_back({&it, left, left + page.TextWidth(shown)});
  }
  // (Less a hair for the rounding of page positions to single precision.)
  const double apart = 0.999 * page.TextWidth("  "), line = std::abs(page.TextHeight());
  QStringList found;
  for (size_t a = 0; a < inks.size(); ++a) {
    for (size_t b = a + 1; b < inks.size(); ++b) {
      const DrawnItem &p = *inks[a].item, &q = *inks[b].item;
      if (p.page != q.page || std::abs(p.y1 - q.y1) > line / 2) continue;
      if (p.text == q.text && p.x1 == q.x1) continue;
      if (inks[a].left < inks[b].right + apart && inks[b].left < inks[a].right + apart)
        found << "\"" + p.text + "\" and \"" + q.text + "\"";
    }
  }
  return found;
}

// No text of the report runs into another: the prescription's header, its surface table, and
// on the trace display the aberration block, where the long caption "Chromatic L'(Blue) -
// L'(Red)" met its value, in both orientations.
TEST_F(PrintRxPicturesTest, NoTextOfTheReportRunsIntoAnother) {
  const QString dir = outputDir() + "/print-rx";
  QDir().mkpath(dir);
  for (const QString rx : {"Cooke Triplet f/4 50mm", "AC254-100-A Achromat", "Double Gauss f/3 100mm"}) {
    w_.showStored(rx);
    form_.MenuTrace_Click();  // the trace display
    form_.MenuTraceAxialOblique_Click();
    ASSERT_FALSE(form_.TextD(9).text().isEmpty()) << rx.toStdString();
    for (int16_t orientation : {vbPRORPortrait, vbPRORLandscape}) {
      SCOPED_TRACE(rx.toStdString() + (orientation == vbPRORPortrait ? " portrait" : " landscape"));
      printer().clearDrawn();
      dialogs_.queuePrinter(Answer{1, orientation, dir + "/texts-apart.pdf"});
      form_.MenuFilePrint_Click();
      ASSERT_EQ(CountTexts(form_.LabelD(9).caption()), 1);  // the aberration block is printed
      const QStringList together = RunTogether(printer());
      EXPECT_TRUE(together.isEmpty()) << together.join(", ").toStdString();
    }
    form_.MenuViewvlView_Click();
  }
  EXPECT_TRUE(state_.skippedSteps.empty());
}

// The printed optical axis is dotted, as on the screen. The lens view of the Cooke triplet is
// printed through the command and its PDF rendered: along the axis between the last surface
// and the frame, where nothing else is drawn, the page shows ink and gaps by turns; a solid
// line would be ink all along.
TEST_F(PrintRxPicturesTest, TheOpticalAxisPrintsDotted) {
  const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
  ASSERT_FALSE(pdftoppm.isEmpty()) << "pdftoppm (poppler-utils, which ./test.sh installs) is needed";
  w_.showStored("Cooke Triplet f/4 50mm");
  const QString dir = outputDir() + "/print-rx";
  QDir().mkpath(dir);
  const QString pdf = dir + "/cooke-triplet-axis.pdf";
  dialogs_.queuePrinter(Answer{1, vbPRORPortrait, pdf});
  form_.MenuFilePrint_Click();
  ASSERT_EQ(printer().documents().back(), pdf);
  ASSERT_TRUE(state_.skippedSteps.empty());

  constexpr int kDpi = 300;
  QProcess p;
  p.start(pdftoppm, {"-r", QString::number(kDpi), "-png", "-singlefile", pdf, dir + "/cooke-triplet-axis"});
  ASSERT_TRUE(p.waitForFinished(60000));
  const QImage page(dir + "/cooke-triplet-axis.png");
  ASSERT_FALSE(page.isNull());
  // A page point in the rendered picture: the printable area starts a quarter inch in.
  auto px = [&](double devicePixels) {
    return static_cast<int>(std::lround((0.25 + devicePixels / printer().resolution()) * kDpi));
  };
  const double span = state_.drawing.PlotSpan, aspect = state_.app.PlotAspect;
  const int row = px(printer().toDeviceY(0));  // the axis, y = 0 (the prescription's Yo)
  const int from = px(printer().toDeviceX(state_.drawing.VertexX[7] + 0.05 * span));
  const int to = px(printer().toDeviceX((aspect - 0.05) * span));
  ASSERT_GT(to - from, kDpi / 2);
  // Ink and gaps across the axis's five rows; a gap counts from 2 pixels (1/150 inch) on, as
  // long as a person sees one: a pattern of the printer's own pixels would render as a line
  // with gaps a third of that.
  int ink = 0, gaps = 0, run = 0;
  for (int x = from; x <= to; ++x) {
    int darkest = 255;
    for (int y = row - 2; y <= row + 2; ++y) darkest = std::min(darkest, qGray(page.pixel(x, y)));
    if (darkest < 224) {
      ++ink;
      if (run >= 2) gaps += run;
      run = 0;
    } else {
      ++run;
    }
  }
  if (run >= 2) gaps += run;
  const double columns = to - from + 1;
  EXPECT_GT(ink / columns, 0.15);   // the axis is there
  EXPECT_GT(gaps / columns, 0.4);   // and it is dotted
}

TEST_F(PrintRxPicturesTest, FortyFiveSurfaces) {
  // Rows 40 to 45 go to page 2 in portrait, rows 21 to 45 in landscape.
  StoreRelay45(state_);
  w_.showStored("Relay 45");
  for (const auto& [name, orientation, lastOnPage1] :
       {std::tuple{"relay-45-portrait", vbPRORPortrait, 39}, std::tuple{"relay-45-landscape", vbPRORLandscape, 20}}) {
    SCOPED_TRACE(name);
    printer().clearDrawn();
    PrintTo(name, static_cast<int16_t>(orientation), 2);
    // The page of each row, by its surface number at the table's left edge.
    std::map<int, int> rowPage, want;
    for (const DrawnItem& it : printer().drawn()) {
      bool whole = false;
      const int surf = it.text.toInt(&whole);
      if (it.kind == DrawnItem::Kind::Text && whole && std::abs(it.x1 - state_.drawing.PrintX0) < 1e-4)
        rowPage[surf] = it.page;
    }
    for (int surf = 1; surf <= 45; ++surf) want[surf] = surf <= lastOnPage1 ? 1 : 2;
    EXPECT_EQ(rowPage, want);
    EXPECT_EQ(CountTexts(display::kReportCredit), 2);  // a title line on each page
  }
}

}  // namespace
}  // namespace vm::test
