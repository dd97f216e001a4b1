// DrawRx over the program database and the main window: the scale from SFactor, the focal
// length written back to the listing, the cut beyond surface 99, the refusal of a tilted
// surface 1, and every library prescription drawn to a PNG for a person to look at.
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <cmath>
#include <map>

#include "app/main_form.h"
#include "app/program_db.h"
#include "display/draw_rx.h"
#include "display/surface_drawing.h"
#include "platform/canvas.h"
#include "platform/db/recordset.h"
#include "platform/scripted_dialogs.h"
#include "platform/vb.h"
#include "support/data_folder.h"
#include "lens_fixture.h"

namespace vm::test {
namespace {

class DrawRxTest : public LensFixture {
 protected:
  void Draw(int16_t cur = 0) { display::DrawRx(state_, *form_, cur); }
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
    Load(rx);
    const int rows = static_cast<int>(
        state_.app.ProgramDb->scalar("SELECT Max(Surf) FROM [Rx Detail Temp]").number());
    Draw();
    EXPECT_EQ(state_.drawing.SurfCount.number(), rows);
    EXPECT_EQ(form_->TextSurf.text(), "1");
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
    AddRx(c.rx, c.units, c.sFactor);
    AddSurface(c.rx, 1, "Sphere", "N-BK7", 25.4, 50, 0);
    AddSurface(c.rx, 2, "Flat", "AIR", 25.4, 0, 4);
    Load(c.rx);
    Draw();
    EXPECT_FLOAT_EQ(state_.drawing.PlotSpan, c.span);
    EXPECT_NEAR(canvas_.ScaleHeight(), -c.span, 1e-5);
    EXPECT_NEAR(canvas_.ScaleWidth(), 2 * state_.app.PlotAspect * c.span, 1e-4);
  }
  EXPECT_NEAR(listing(9).number(), 2.0, 1e-12);  // the empty SFactor was written
}

TEST_F(DrawRxTest, FocalLengthWrittenBack) {
  // A plano-convex lens of R 51.68 in N-BK7 (f about 100 mm), in mm and in inches.
  AddRx("FL mm", "mm", 2.0);
  AddSurface("FL mm", 1, "Sphere", "N-BK7", 25.4, 51.68, 0);
  AddSurface("FL mm", 2, "Flat", "AIR", 25.4, 0, 4);
  Load("FL mm");
  Draw();
  const double eflMm = listing(3).number();
  EXPECT_NEAR(eflMm, 51.68 / (index_["N-BK7"].number() - 1), 0.5);
  EXPECT_NEAR(listing(12).number(), eflMm, 1e-9);
  EXPECT_DOUBLE_EQ(listing(4).number(), 25.4);
  EXPECT_DOUBLE_EQ(listing(13).number(), 25.4);

  AddRx("FL in", "in", 2.0);
  AddSurface("FL in", 1, "Sphere", "N-BK7", 1, 51.68 / 25.4, 0);
  AddSurface("FL in", 2, "Flat", "AIR", 1, 0, 4 / 25.4);
  Load("FL in");
  Draw();
  // The trace keeps radii to 3 decimals of the unit: 2.035 in here.
  EXPECT_NEAR(listing(3).number(), eflMm / 25.4, 0.001 * eflMm / 25.4);
  EXPECT_NEAR(listing(12).number(), listing(3).number() * 25.4, 1e-9);  // RelF in mm
  EXPECT_DOUBLE_EQ(listing(13).number(), 25.4);    // RelD in mm

  // A plate has no focal length: "INF" gives Null and 1E11.
  AddRx("Plate", "mm", 2.0);
  AddSurface("Plate", 1, "Flat", "N-BK7", 25.4, 0, 0);
  AddSurface("Plate", 2, "Flat", "AIR", 25.4, 0, 4);
  Load("Plate");
  Draw();
  EXPECT_EQ(state_.trace.EFL(), Value("INF"));
  EXPECT_TRUE(listing(3).isNull());
  EXPECT_DOUBLE_EQ(listing(12).number(), 1e11);

  // On the black trace display nothing is written.
  Load("FL mm");
  form_->GridListing.column(3).setValue(Value(7.0));
  canvas_.setBackColor(vbBlack);
  Draw();
  EXPECT_DOUBLE_EQ(listing(3).number(), 7.0);
}

TEST_F(DrawRxTest, NewPrescriptionEndsWithoutTheFocalLengthTrace) {
  AddRx("New lens", "mm", 2.0);
  AddSurface("New lens", 1, "Sphere", "N-BK7", 25.4, 51.68, 0);
  AddSurface("New lens", 2, "Flat", "AIR", 25.4, 0, 4);
  Load("New lens");
  form_->GridListing.column(3).setValue(Value(7.0));
  state_.catalogue.NewRxMode = -1;
  Draw();
  EXPECT_DOUBLE_EQ(listing(3).number(), 7.0);  // no write-back while the lens is being built
  EXPECT_EQ(state_.drawing.SurfCount, 2);      // but the section is drawn
  state_.catalogue.NewRxMode = 0;
  Draw();
  EXPECT_NEAR(listing(3).number(), 51.68 / (index_["N-BK7"].number() - 1), 0.5);
}

TEST_F(DrawRxTest, RowsBeyond99AreCut) {
  AddRx("Long", "mm", 2.0);
  for (int s = 1; s <= 101; ++s) AddSurface("Long", s, "Flat", "AIR", 10, 0, s == 1 ? 0 : 0.5);
  Load("Long");
  Draw();
  EXPECT_EQ(state_.drawing.SurfCount.number(), 99);
  EXPECT_EQ(state_.app.ProgramDb->scalar("SELECT Count(*) FROM [Rx Detail Temp]").number(), 99);
  ASSERT_EQ(dialogs_.messages().size(), 1);
  EXPECT_EQ(dialogs_.messages()[0], "Surfaces after Surface # 99 have been deleted!");
}

TEST_F(DrawRxTest, TiltedFirstSurfaceIsRefusedOnce) {
  AddRx("Tilted", "mm", 2.0);
  AddSurface("Tilted", 1, "Flat", "AIR", 10, 0, 0, 2);
  AddSurface("Tilted", 2, "Flat", "AIR", 10, 0, 5);
  Load("Tilted");
  Draw();
  ASSERT_EQ(dialogs_.messages().size(), 1);
  EXPECT_EQ(dialogs_.messages()[0],
            "Velmora does not permit the first surface of an Rx to be tilted.\r\n"
            "Change Surface 1 to 'Iris' and let Surface 2 be your first tilted surface.");
  Draw();  // the saved prescription is tilted itself: no second refusal
  EXPECT_EQ(dialogs_.messages().size(), 1);
  EXPECT_EQ(display::RestoreTiltHint(3, "6.64"),
            "    The optical path direction ahead of Surface 2 may be\r\n restored by entering "
            "the following Tilt Angle for Surface 3:\r\n\r\n" + QString(40, ' ') + "6.64");
}

TEST_F(DrawRxTest, MissingObjectIndexLeavesThePlot) {
  // An object medium the catalogue does not know: the indices are recomputed for the default
  // design wavelength, and still missing.
  AddRx("No index", "mm", 2.0);
  AddSurface("No index", 1, "Flat", "AIR", 10, 0, 0);
  app::RunSQL(state_, "UPDATE [Rx] SET [Object Medium] = 'UNKNOWN GLASS' WHERE RxName = 'No index'");
  Load("No index");
  form_->TextObjectMedium.setText("UNKNOWN GLASS");
  form_->ComboDesignNM.setText("");
  app::RunSQL(state_, "UPDATE [Rx Detail Temp] SET No = -2");
  canvas_.Line(0, 0, 1, 1, vbRed);
  Draw();
  ASSERT_EQ(dialogs_.messages().size(), 1) << dialogs_.messages().join("|").toStdString();
  EXPECT_EQ(dialogs_.messages()[0], display::kMsgObjectIndexMissing);
  EXPECT_EQ(canvas_.drawn().size(), 1u);
  EXPECT_EQ(form_->ComboDesignNM.text(),
            app::DLookup(state_, "NewDesignNM", "Program Defaults", "", QString()).toString());
}

TEST_F(DrawRxTest, PrintedCopyOnTheLandscapePage) {
  Load("LA1509 Plano-Convex");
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
  AddRx("Wedge", "mm", 2.0);
  AddSurface("Wedge", 1, "Flat", "AIR", 10, 0, 0);
  AddSurface("Wedge", 2, "Flat", "N-BK7", 10, 0, 5, 10);
  AddSurface("Wedge", 3, "Flat", "AIR", 10, 0, 3);
  Load("Wedge");
  Draw();
  const double t = 10 * std::atan(1.0) / 45;
  const double angle = std::asin(std::sin(t) / index_["N-BK7"].number()) * 45 / std::atan(1.0);
  EXPECT_NEAR(state_.drawing.RestoreTiltDeg[3].number(), angle, 0.0005);
  ASSERT_EQ(dialogs_.messages().size(), 1) << dialogs_.messages().join("|").toStdString();
  EXPECT_EQ(dialogs_.messages()[0],
            display::RestoreTiltHint(3, CStr(state_.drawing.RestoreTiltDeg[3].number())));
  EXPECT_EQ(state_.drawing.TiltHintShown, -1);
  EXPECT_EQ(state_.trace.TiltedRefractor, -1);
  Draw();
  EXPECT_EQ(dialogs_.messages().size(), 1);
}

}  // namespace
}  // namespace vm::test
