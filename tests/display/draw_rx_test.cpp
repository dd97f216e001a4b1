// DrawRx over the program database and the main window: the scale from SFactor, the focal
// length written back to the listing, the cut beyond surface 99, the refusal of a tilted
// surface 1, and every library prescription drawn to a PNG for a person to look at.
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <cmath>
#include <map>

#include "app/main_grids.h"
#include "app/object_boxes.h"
#include "app/program_db.h"
#include "catalogue/catalogue_state.h"
#include "display/display_modes.h"
#include "display/draw_rx.h"
#include "display/drawing_state.h"
#include "display/surface_drawing.h"
#include "optics/trace_state.h"
#include "platform/canvas.h"
#include "platform/db/recordset.h"
#include "platform/scripted_dialogs.h"
#include "platform/vb.h"
#include "support/main_window.h"

namespace vm::test {
namespace {

class DrawRxTest : public testing::Test {
 protected:
  void SetUp() override {
    auto glass = state_.app.ProgramDb->query("SELECT Medium, [587] FROM [Glass Catalog]");
    for (glass->moveFirst(); !glass->eof(); glass->moveNext())
      index_[glass->value(0).toString().toUpper()] = glass->value(1);
  }

  // A two-surface test lens: a sphere (or plane) in glass, then a plane to air.
  static PrescriptionBuilder Lens(const QString& name, const char* units, const Value& sFactor, const char* glass,
                                  double dia, double r, double thickness) {
    return PrescriptionBuilder(name).units(units).sFactor(sFactor)
        .surface(r == 0 ? Plane("Flat", glass, dia, 0) : Spherical(glass, dia, r, 0))
        .surface(Plane("Flat", "AIR", dia, thickness));
  }

  Value listing(int column) { return w_.listing(column); }
  void Draw(int16_t cur = 0) { display::DrawRx(state_, *form_, cur); }

  MainWindow w_;
  AppState& state_ = w_.state;
  ScriptedDialogs& dialogs_ = w_.dialogs;
  MainForm* form_ = &w_.form;
  Canvas& canvas_ = w_.plot;
  std::map<QString, Value> index_;
};

TEST_F(DrawRxTest, EveryLibraryPrescriptionIsDrawn) {
  QStringList names;
  auto rs = state_.app.ProgramDb->query("SELECT RxName, [Design FL] FROM [Rx] ORDER BY RxName");
  std::map<QString, double> designFL;
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
    names << rs->value(0).toString();
    designFL[names.back()] = rs->value(1).number();
  }
  ASSERT_GE(names.size(), 8);
  const QString dir = outputDir() + "/lens-drawings";
  QDir().mkpath(dir);
  for (const QString& rx : names) {
    SCOPED_TRACE(rx.toStdString());
    w_.showStored(rx);
    const int rows = static_cast<int>(
        state_.app.ProgramDb->scalar("SELECT Max(Surf) FROM [Rx Detail Temp]").number());
    Draw();
    EXPECT_EQ(state_.drawing.SurfCount.number(), rows);
    EXPECT_EQ(app::ObjectBoxes(*form_).TextSurf.text(), "1");
    // The focal length written back is the library's own paraxial one, to a parabasal ray's
    // difference.
    EXPECT_NEAR(listing(3).number(), designFL[rx], 0.005 * std::abs(designFL[rx]));
    // Something of every surface is on the plot.
    EXPECT_GT(canvas_.drawn().size(), static_cast<size_t>(rows) * 50);
    QString file = rx;
    file.replace(QRegularExpression("[^A-Za-z0-9]+"), "_");
    EXPECT_TRUE(canvas_.image().save(dir + "/" + file + ".png"));
  }
  EXPECT_TRUE(dialogs_.messages().isEmpty()) << dialogs_.messages().join(" | ").toStdString();
}

TEST_F(DrawRxTest, PlotSpanFromSFactor) {
  struct Case {
    const char* rx;
    const char* units;
    Value sFactor;
    float span;
  };
  const Case cases[] = {
      {"Span mm", "mm", 1.65, static_cast<float>(1.65 * 25.4)},
      {"Span in", "in", 3.0, 3.0f},
      {"Span zero mm", "mm", 0.0, 10.0f},
      {"Span zero in", "in", 0.0, 4.0f},
      // Empty: twice the current grid row's diameter (25.4 mm) in inches, 2.
      {"Span empty mm", "mm", Value::null(), static_cast<float>(2 * 25.4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rx);
    w_.show(Lens(c.rx, c.units, c.sFactor, "N-BK7", 25.4, 50, 4));
    Draw();
    EXPECT_FLOAT_EQ(state_.drawing.PlotSpan, c.span);
    EXPECT_NEAR(canvas_.ScaleHeight(), -c.span, 1e-5);
    EXPECT_NEAR(canvas_.ScaleWidth(), 2 * state_.app.PlotAspect * c.span, 1e-4);
  }
  EXPECT_NEAR(listing(9).number(), 2.0, 1e-12);  // the scale made for the empty SFactor is shown
  // Drawn again, the row keeps the scale made for it, and the plot its span.
  Draw();
  EXPECT_NEAR(listing(9).number(), 2.0, 1e-12);
  EXPECT_FLOAT_EQ(state_.drawing.PlotSpan, static_cast<float>(2 * 25.4));
}

TEST_F(DrawRxTest, FocalLengthWrittenBack) {
  // A plano-convex lens of R 51.68 in N-BK7 (f about 100 mm), in mm and in inches.
  const PrescriptionBuilder flMm = Lens("FL mm", "mm", 2.0, "N-BK7", 25.4, 51.68, 4);
  w_.show(flMm);
  Draw();
  const double eflMm = listing(3).number();
  EXPECT_NEAR(eflMm, 51.68 / (index_["N-BK7"].number() - 1), 0.5);
  EXPECT_NEAR(listing(12).number(), eflMm, 1e-9);
  EXPECT_DOUBLE_EQ(listing(4).number(), 25.4);
  EXPECT_DOUBLE_EQ(listing(13).number(), 25.4);

  w_.show(Lens("FL in", "in", 2.0, "N-BK7", 1, 51.68 / 25.4, 4 / 25.4));
  Draw();
  // The trace keeps radii to 3 decimals of the unit: 2.035 in here.
  EXPECT_NEAR(listing(3).number(), eflMm / 25.4, 0.001 * eflMm / 25.4);
  EXPECT_NEAR(listing(12).number(), listing(3).number() * 25.4, 1e-9);  // RelF in mm
  EXPECT_DOUBLE_EQ(listing(13).number(), 25.4);    // RelD in mm

  // A plate has no focal length: "INF" gives Null and 1E11.
  w_.show(Lens("Plate", "mm", 2.0, "N-BK7", 25.4, 0, 4));
  Draw();
  EXPECT_EQ(state_.trace.EFL(), Value("INF"));
  EXPECT_TRUE(listing(3).isNull());
  EXPECT_DOUBLE_EQ(listing(12).number(), 1e11);

  // On the black trace display the focal length is written only while the working copy holds
  // the stored surfaces (as after a save there): the row then describes them.
  w_.showStored("FL mm");
  app::MainGrids(*form_).GridListing.column(3).setValue(Value(7.0));
  display::SetPlotMode(*form_, display::PlotMode::TraceDisplay);
  Draw();
  EXPECT_NEAR(listing(3).number(), eflMm, 1e-9);
}

// One redraw reads the working copy once: its two traces and its section share the snapshot;
// no step was skipped.
TEST_F(DrawRxTest, ARedrawReadsTheWorkingCopyOnce) {
  w_.show(Lens("Once", "mm", 2.0, "N-BK7", 25.4, 51.68, 4));
  state_.skippedSteps.clear();
  const int reads = state_.trace.workingCopy.reads;
  Draw();
  EXPECT_EQ(state_.trace.workingCopy.reads, reads + 1);
  EXPECT_TRUE(state_.skippedSteps.empty());
  EXPECT_FALSE(listing(3).isNull());  // both traces ran: the focal length was written back
}

TEST_F(DrawRxTest, NewPrescriptionEndsWithoutTheFocalLengthTrace) {
  w_.show(Lens("New lens", "mm", 2.0, "N-BK7", 25.4, 51.68, 4));
  app::MainGrids(*form_).GridListing.column(3).setValue(Value(7.0));
  state_.catalogue.NewRxMode = -1;
  Draw();
  EXPECT_DOUBLE_EQ(listing(3).number(), 7.0);  // no write-back while the lens is being built
  EXPECT_EQ(state_.drawing.SurfCount, 2);      // but the section is drawn
  state_.catalogue.NewRxMode = 0;
  Draw();
  EXPECT_NEAR(listing(3).number(), 51.68 / (index_["N-BK7"].number() - 1), 0.5);
}

TEST_F(DrawRxTest, RowsBeyond99AreCut) {
  PrescriptionBuilder longRx("Long");
  longRx.sFactor(2.0);
  for (int s = 1; s <= 101; ++s) longRx.surface(Plane("Flat", "AIR", 10, s == 1 ? 0 : 0.5));
  w_.show(longRx);
  Draw();
  EXPECT_EQ(state_.drawing.SurfCount.number(), 99);
  EXPECT_EQ(state_.app.ProgramDb->scalar("SELECT Count(*) FROM [Rx Detail Temp]").number(), 99);
  ASSERT_EQ(dialogs_.messages().size(), 1);
  EXPECT_EQ(dialogs_.messages()[0], "Surfaces after Surface # 99 have been deleted!");
}

TEST_F(DrawRxTest, TiltedFirstSurfaceIsRefusedOnce) {
  SurfaceSpec tilted = Plane("Flat", "AIR", 10, 0);
  tilted.tilt = 2;
  w_.show(PrescriptionBuilder("Tilted").sFactor(2.0).surface(tilted).surface(Plane("Flat", "AIR", 10, 5)));
  Draw();
  ASSERT_EQ(dialogs_.messages().size(), 1);
  EXPECT_EQ(dialogs_.messages()[0],
            "Velmora does not permit the first surface of an Rx to be tilted.\r\n"
            "Change Surface 1 to 'Iris' and let Surface 2 be your first tilted surface.");
  Draw();  // the saved prescription is tilted itself: no second refusal
  EXPECT_EQ(dialogs_.messages().size(), 1);
  EXPECT_EQ(display::RestoreTiltHint(2, 3, "6.64"),
            "    The optical path direction ahead of Surface 2 may be\r\n restored by entering "
            "the following Tilt Angle for Surface 3:\r\n\r\n" + QString(40, ' ') + "6.64");
}

TEST_F(DrawRxTest, MissingObjectIndexLeavesThePlotAndTheRows) {
  // Rows without an object-space index: the redraw says so and draws nothing. It computes no
  // index and leaves the design box as it is (the commands that put rows into the working copy
  // compute their indices).
  w_.show(PrescriptionBuilder("No index").sFactor(2.0).objectMedium("UNKNOWN GLASS")
              .surface(Plane("Flat", "AIR", 10, 0)));
  app::ObjectBoxes(*form_).ComboDesignNM.setText("");
  app::RunSQL(state_, "UPDATE [Rx Detail Temp] SET No = -2, N = NULL");
  canvas_.Line(0, 0, 1, 1, vbRed);
  w_.db().writeDeferred();
  const int64_t before = w_.db().totalChanges();
  Draw();
  ASSERT_EQ(dialogs_.messages().size(), 1) << dialogs_.messages().join("|").toStdString();
  EXPECT_EQ(dialogs_.messages()[0], display::kMsgObjectIndexMissing);
  EXPECT_EQ(canvas_.drawn().size(), 1u);
  EXPECT_EQ(app::ObjectBoxes(*form_).ComboDesignNM.text(), "");
  w_.db().writeDeferred();
  EXPECT_EQ(w_.db().totalChanges(), before);
  EXPECT_TRUE(w_.scalar("SELECT N FROM [Rx Detail Temp] WHERE Surf = 1").isNull());
}

TEST_F(DrawRxTest, PrintedCopyOnTheLandscapePage) {
  w_.showStored("LA1509 Plano-Convex");
  Printer page;
  TempFolder out;
  page.setOutputFolder(out.path());
  page.setOrientation(vbPRORLandscape);
  state_.trace.Printing = -1;
  int16_t cur = 2;
  display::DrawRx(state_, *form_, cur, &page);
  state_.trace.Printing = 0;
  const double span = state_.drawing.PlotSpan;
  EXPECT_NEAR(page.ScaleLeft(), -1.8 * span, 1e-9);
  EXPECT_NEAR(page.ScaleTop(), -0.7 * span, 1e-9);
  EXPECT_NEAR(page.ScaleWidth(), 3.6 * span, 1e-9);
  EXPECT_NEAR(page.ScaleHeight(), 2.78 * span, 1e-9);
  EXPECT_FLOAT_EQ(state_.drawing.PrintX0, static_cast<float>(-1.61 * span));
  size_t frames = 0, outline = 0, marker = 0;
  QString name;
  for (const auto& it : page.drawn()) {
    if (it.kind == DrawnItem::Kind::Box && it.width == 6) ++frames;
    if (it.kind == DrawnItem::Kind::Line && it.colour == display::kTeal && it.width == 4) ++outline;
    if (it.kind == DrawnItem::Kind::Line && it.colour == display::kGrey) ++marker;
    if (it.kind == DrawnItem::Kind::Text && !it.text.isEmpty()) name = it.text;
  }
  EXPECT_EQ(frames, 1u);
  EXPECT_EQ(outline, 201u + 201u + 2u);
  EXPECT_EQ(marker, 0u);  // the marker stays on the screen
  EXPECT_EQ(name, "LA1509 Plano-Convex");
  page.EndDoc();
  EXPECT_EQ(page.documents().size(), 1);
}

TEST_F(DrawRxTest, RestoreTiltHintOncePerPrescription) {
  // A plate of N-BK7 whose first face is tilted 10 degrees and whose second is not.
  SurfaceSpec tiltedFace = Plane("Flat", "N-BK7", 10, 5);
  tiltedFace.tilt = 10;
  w_.show(PrescriptionBuilder("Wedge").sFactor(2.0).surface(Plane("Flat", "AIR", 10, 0)).surface(tiltedFace)
              .surface(Plane("Flat", "AIR", 10, 3)));
  Draw();
  const double t = 10 * std::atan(1.0) / 45;
  const double angle = std::asin(std::sin(t) / index_["N-BK7"].number()) * 45 / std::atan(1.0);
  EXPECT_NEAR(state_.drawing.RestoreTiltDeg[3].number(), angle, 0.0005);
  ASSERT_EQ(dialogs_.messages().size(), 1) << dialogs_.messages().join("|").toStdString();
  EXPECT_EQ(dialogs_.messages()[0],
            display::RestoreTiltHint(2, 3, CStr(state_.drawing.RestoreTiltDeg[3].number())));
  EXPECT_EQ(state_.drawing.TiltHintShown, -1);
  EXPECT_EQ(state_.trace.TiltedRefractor, -1);
  Draw();
  EXPECT_EQ(dialogs_.messages().size(), 1);
}

}  // namespace
}  // namespace vm::test

namespace vm::test {
namespace {

// The tilt of the surface that ends an element, which makes the axis behind it run as it ran in
// front of the element, solved here by bisection on Snell's law, surface by surface, in the
// drawing's frame (a surface's normal is the axis turned back by its tilt): into the element's
// first glass through the tilted face, along the axis through untilted cemented faces (normal
// incidence), and out through the last face tilted by a, where the direction behind is
// dev - a + asin(nLast sin a).
double RestoringTiltByBisection(double tiltDeg, double nFirst, double nLast) {
  const double deg = std::atan(1.0) / 45;
  const double t = tiltDeg * deg;
  const double dev = std::asin(std::sin(t) / nFirst) - t;  // the axis inside the element
  const auto behind = [&](double a) { return dev - a + std::asin(nLast * std::sin(a)); };
  double lo = -30 * deg, hi = 30 * deg;
  for (int i = 0; i < 200; ++i) {
    const double mid = (lo + hi) / 2;
    if ((behind(lo) < 0) == (behind(mid) < 0)) lo = mid;
    else hi = mid;
  }
  return (lo + hi) / 2 / deg;
}

TEST_F(DrawRxTest, RestoreTiltHintNamesTheSurfaceThatEndsTheTiltedElement) {
  // nd of the Double Gauss's glasses (Schott optical glass data sheets).
  constexpr double kNdSK16 = 1.62041, kNdF5 = 1.60342;
  struct Case {
    const char* what;
    int tilted;
    double tilt;
    double firstN, lastN;  // the element's first and last glass
    int ends;              // the surface that ends the element
  } cases[] = {
      {"surface 3 (N-SK16 cemented to F5) tilted 4 degrees", 3, 4, kNdSK16, kNdF5, 5},
      {"surface 7 (F5 cemented to N-SK16) tilted -3 degrees", 7, -3, kNdF5, kNdSK16, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dialogs_.clear();
    w_.showStored("Double Gauss f/3 100mm");
    state_.drawing.TiltHintShown = 0;
    app::RunSQL(state_, "UPDATE [Rx Detail Temp] SET mAxis = ? WHERE Surf = ?", {c.tilt, c.tilted});
    Draw();
    const double a = RestoringTiltByBisection(c.tilt, c.firstN, c.lastN);
    ASSERT_EQ(dialogs_.messages().size(), 1) << dialogs_.messages().join("|").toStdString();
    const QString shown = dialogs_.messages()[0];
    const QString head = QStringLiteral("    The optical path direction ahead of Surface %1 may be\r\n restored by entering "
                                        "the following Tilt Angle for Surface %2:\r\n\r\n")
                             .arg(c.tilted)
                             .arg(c.ends) +
                         QString(40, ' ');
    ASSERT_TRUE(shown.startsWith(head)) << shown.toStdString();
    const double hinted = shown.mid(head.size()).toDouble();
    EXPECT_NEAR(hinted, a, 0.0005 + 1e-9);
    EXPECT_EQ(shown.mid(head.size()), CStr(Round(a, 3)));

    // Entered, the hinted tilt restores the axis behind the element, and no hint comes again.
    dialogs_.clear();
    state_.drawing.TiltHintShown = 0;
    app::RunSQL(state_, "UPDATE [Rx Detail Temp] SET mAxis = ? WHERE Surf = ?", {hinted, c.ends});
    Draw();
    EXPECT_TRUE(dialogs_.messages().isEmpty()) << dialogs_.messages().join("|").toStdString();
    EXPECT_NEAR(state_.trace.results().axisAngle[static_cast<size_t>(c.ends)], 0, 1e-5);
  }
}

}  // namespace
}  // namespace vm::test
