// What a trace publishes: the read-outs under the drawing (texts, formats, colours, the caption
// over the paraxial image distance), the ray columns of the working copy, and the X values of the sweep points.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/object_boxes.h"
#include "app/program_db.h"
#include "app/read_out_boxes.h"
#include "app/trace_menu_items.h"
#include "optics/trace_publish.h"
#include "optics/trace_rx.h"
#include "optics/trace_state.h"
#include "platform/colors.h"
#include "platform/scripted_dialogs.h"
#include "platform/vb.h"
#include "platform/canvas.h"
#include "support/main_window.h"
#include "support/qt_print.h"

namespace vm::test {
namespace {

constexpr OleColor kGreen = RGB(0, 128, 0);
constexpr OleColor kLightRed = RGB(255, 0, 0);

// What the tests read and set of the main window: the read-outs, the object row and the Draw
// items.
struct PublishedWindow : app::ReadOutBoxes, app::ObjectBoxes, app::TraceMenuItems {
  explicit PublishedWindow(MainForm& f) : ReadOutBoxes(f), ObjectBoxes(f), TraceMenuItems(f) {}
};

// The plano-convex reference lens (tests/support).
class TracePublishTest : public testing::Test {
 protected:
  void SetUp() override { setUnits("mm"); }

  void setUnits(const char* units) { w_.show(ReferencePlanoConvex(QString::fromLatin1(units))); }

  QString box(int i) const { return form_.TextD(i).text(); }
  OleColor colour(int i) const { return form_.TextD(i).backColor(); }
  double column(const char* name, int surf) {
    return app::NzNum(app::DLookup(state_, QString::fromLatin1(name), "Rx Detail Temp",
                                   QStringLiteral("[Surf] = %1").arg(surf), -999));
  }

  MainWindow w_;
  AppState& state_ = w_.state;
  ScriptedDialogs& dialogs_ = w_.dialogs;
  PublishedWindow form_{w_.form};
};

TEST_F(TracePublishTest, ReadOutsOfThePlanoConvexLens) {
  optics::TraceRx(state_, RayCode::Paraxial, RayCode::ChiefBlue);
  ASSERT_EQ(state_.trace.TraceStatus(), 0);
  EXPECT_EQ(box(0), "96.666667");
  EXPECT_EQ(box(1), "95.495765");
  EXPECT_EQ(Val(box(5)), 100);
  EXPECT_EQ(box(6), "-1.170902");
  EXPECT_EQ(box(12), "0.2288");           // lambda / (4 n' sin^2 U'), in mm
  EXPECT_EQ(box(14), "0.0025");
  EXPECT_EQ(box(17), "1.0");
  EXPECT_EQ(Val(box(22)), 20);            // the effective diameter
  EXPECT_EQ(Val(box(23)), 5);             // f/5
  EXPECT_EQ(form_.LabelD(0).caption(), "Paraxial l'");
  // |LA'| beyond its tolerance: light red, and LZA' emptied in the neutral colour.
  EXPECT_EQ(colour(6), kLightRed);
  EXPECT_EQ(box(7), "");
  EXPECT_EQ(colour(7), vbButtonFace);
  // No colour error in this one-glass lens with one index for every line: green.
  EXPECT_EQ(Val(box(9)), 0);
  EXPECT_EQ(colour(9), kGreen);
  EXPECT_EQ(colour(8), std::abs(state_.trace.results().sineOffense[0]) <= 0.0025f ? kGreen
                                                                                  : kLightRed);
  // On axis there is no coma and no distortion: green.
  EXPECT_EQ(colour(10), kGreen);
  EXPECT_EQ(colour(11), kGreen);
  for (int i : {0, 1, 2, 3, 4, 5, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(colour(i), vbButtonFace);
    EXPECT_FALSE(box(i).isEmpty());
  }
}

// The read-outs are reached by name (optics::ReadOut): what the trace published is what each box
// shows, under its caption; clearing the texts keeps the colours and the other way round.
TEST_F(TracePublishTest, TheBoxesShowThePublishedReadOutsUnderTheirCaptions) {
  optics::TraceRx(state_, RayCode::Paraxial, RayCode::ChiefBlue);
  const optics::ReadOuts& shown = state_.trace.readOuts;
  for (int i = 0; i < optics::kReadOutCount; ++i) {
    SCOPED_TRACE(i);
    const auto r = static_cast<ReadOut>(i);
    EXPECT_EQ(&form_.readOutBox(r), &form_.TextD(i));
    EXPECT_EQ(shown.text(r), box(i));
    EXPECT_EQ(shown.colour(r), colour(i));
  }
  EXPECT_EQ(shown.text(ReadOut::MarginalL), "95.495765");
  EXPECT_EQ(Val(shown.text(ReadOut::FNumber)), 5);
  EXPECT_EQ(shown.colour(ReadOut::MarginalSpherical), kLightRed);
  const std::pair<ReadOut, const char*> captions[] = {
      {ReadOut::ParaxialL, "Paraxial l'"},
      {ReadOut::FocalLength, "Focal Length"},
      {ReadOut::MarginalSpherical, "Marginal Spherical  LA'"},
      {ReadOut::MarginalSphericalTolerance, "Marginal Spherical  LA'"},
      {ReadOut::DistortionTolerance, "Distortion (%)"},
      {ReadOut::SecondarySpectrum, "Secondary Spectrum"},
      {ReadOut::FNumber, "f/ number"},
  };
  for (const auto& [r, caption] : captions) EXPECT_EQ(form_.readOutCaption(r).caption(), caption);

  optics::ClearReadOutTexts(state_);
  EXPECT_EQ(box(1), "");
  EXPECT_EQ(shown.text(ReadOut::MarginalL), "");
  EXPECT_EQ(colour(6), kLightRed);
  EXPECT_EQ(shown.colour(ReadOut::MarginalSpherical), kLightRed);
  optics::TraceRx(state_, RayCode::Paraxial, RayCode::ChiefBlue);
  optics::ClearReadOutColours(state_);
  EXPECT_EQ(colour(6), vbButtonFace);
  EXPECT_EQ(shown.colour(ReadOut::MarginalSpherical), vbButtonFace);
  EXPECT_EQ(box(1), "95.495765");
  EXPECT_EQ(shown.text(ReadOut::MarginalL), "95.495765");
}

TEST_F(TracePublishTest, EveryNumberCarriesTheDecimalsOfItsPattern) {
  optics::TraceRx(state_, RayCode::Paraxial, RayCode::ChiefBlue);
  const auto& r = state_.trace.results();
  struct Case {
    int box;
    double value;
    int decimals;
  };
  const Case cases[] = {{2, r.rayResult(RayCode::Zonal, 0), 6},       {3, r.rayResult(RayCode::Red, 0), 6},
                        {13, r.zonalTolerance, 4},        {15, r.colorTolerance, 4},
                        {16, r.comaTolerance, 4},         {18, r.secondarySpectrum, 4},
                        {21, r.chiefImageHeight[0], 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    EXPECT_NEAR(Val(box(c.box)), c.value, 0.5 * std::pow(10.0, -c.decimals) + 1e-12);
  }
}

TEST_F(TracePublishTest, InchPrescriptionDividesTheTolerancesBy254) {
  optics::TraceRx(state_, RayCode::Paraxial, RayCode::ChiefBlue);
  const auto mm = state_.trace.results();
  setUnits("in");
  optics::TraceRx(state_, RayCode::Paraxial, RayCode::ChiefBlue);
  const auto& in = state_.trace.results();
  EXPECT_NEAR(in.marginalTolerance, mm.marginalTolerance / 25.4, 1e-7);
  EXPECT_NEAR(in.comaTolerance, mm.comaTolerance / 25.4, 1e-8);
  EXPECT_EQ(box(12), "0.0090");  // 0.2288 / 25.4 = 0.00901, four places
  EXPECT_EQ(box(14), "0.0025");  // the fixed tolerances are not converted
  EXPECT_EQ(box(0), "96.666667");
}

TEST_F(TracePublishTest, ZeroToSevenTraceLeavesTheObliqueBoxesEmpty) {
  form_.TextObjectAngle.setText("2");
  state_.trace.ChiefPct = 51;
  optics::TraceRx(state_, RayCode::Paraxial, RayCode::ChiefBlue);
  ASSERT_FALSE(box(21).isEmpty());
  optics::TraceRx(state_, RayCode::Paraxial, RayCode::StopImaging);
  EXPECT_EQ(box(0), "96.666667");
  for (int i : {10, 11, 19, 20, 21}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(box(i), "");
    EXPECT_EQ(colour(i), vbButtonFace);
  }
  EXPECT_FALSE(box(16).isEmpty());  // the coma tolerance comes from the marginal ray
}

TEST_F(TracePublishTest, MissingDesignIndexAfterItsMessageLeavesTheReadOutsEmpty) {
  optics::TraceRx(state_, RayCode::Paraxial, RayCode::ChiefBlue);
  app::RunSQL(state_, "UPDATE [Rx Detail Temp] SET N = -2 WHERE Surf = 1");
  optics::TraceRx(state_, RayCode::Paraxial, RayCode::ChiefBlue);  // the message, and the trace ends
  ASSERT_EQ(dialogs_.messages().size(), 1);
  EXPECT_EQ(box(0), "96.666667");   // untouched by the ended trace
  optics::TraceRx(state_, RayCode::Paraxial, RayCode::ChiefBlue);  // no second message: traced with n = -2
  EXPECT_EQ(dialogs_.messages().size(), 1);
  for (int i = 0; i <= 23; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(box(i), "");
    EXPECT_EQ(colour(i), vbButtonFace);
  }
}

// A red or blue index missing for the lens's glass (-2): the image distance of that colour and
// the chromatic boxes stay empty, its rays are not drawn, and the user is told once per trace,
// also when only blue is missing and a trace makes two passes.
TEST_F(TracePublishTest, AColourWithoutAnIndexShowsNoImageDistanceAndNoRays) {
  struct Case {
    const char* name;
    bool redMissing, blueMissing;
    int16_t passes;
  };
  const Case cases[] = {
      {"both indices", false, false, 1},
      {"red missing", true, false, 1},
      {"blue missing", false, true, 1},
      {"blue missing, two object angles", false, true, 2},
      {"both missing", true, true, 1},
  };
  // The colours of 656.3 and 486.1 nm, the reference lens's red and blue lines.
  const OleColor red = RGB(127, 2, 36), blue = RGB(2, 251, 255);
  form_.MenuTraceDrawChromatic.setChecked(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setUnits("mm");
    app::RunSQL(state_, "UPDATE [Rx Detail Temp] SET Nred = ? WHERE Surf = 1", {c.redMissing ? -2.0 : 1.5});
    app::RunSQL(state_, "UPDATE [Rx Detail Temp] SET Nblue = ? WHERE Surf = 1", {c.blueMissing ? -2.0 : 1.5});
    state_.trace.MultipleUoMode = c.passes > 1 ? -1 : 0;
    state_.trace.MultipleUoRays = static_cast<int16_t>(c.passes - 1);
    dialogs_.clear();
    w_.plot.Cls();
    optics::TraceRx(state_, RayCode::Paraxial, RayCode::ChiefBlue);
    const bool missing = c.redMissing || c.blueMissing;
    EXPECT_EQ(dialogs_.messages(),
              missing ? QStringList{"Index data are missing for one or more media in 'Red' or 'Blue' light."}
                      : QStringList());
    // One index for every line: each colour's ray, started at the zone, meets the axis where
    // the zonal ray does.
    EXPECT_EQ(box(3), c.redMissing ? "" : box(2));
    EXPECT_EQ(box(4), c.blueMissing ? "" : box(2));
    for (int i : {9, 18, 20}) EXPECT_EQ(box(i).isEmpty(), missing) << i;
    int redLines = 0, blueLines = 0;
    for (const DrawnItem& it : w_.plot.drawn()) {
      redLines += it.kind == DrawnItem::Kind::Line && it.colour == red;
      blueLines += it.kind == DrawnItem::Kind::Line && it.colour == blue;
    }
    // A pair of rays per pass: each a line to the two surfaces and one to the image.
    EXPECT_EQ(redLines, c.redMissing ? 0 : 6 * c.passes);
    EXPECT_EQ(blueLines, c.blueMissing ? 0 : 6 * c.passes);
  }
  state_.trace.MultipleUoMode = 0;
}

TEST_F(TracePublishTest, InfiniteFocalLengthEmptiesTheBoxesItMakesMeaningless) {
  app::RunSQL(state_, "UPDATE [Rx Detail Temp] SET Type = 'Flat', R_of_C = 0 WHERE Surf = 1");
  optics::TraceRx(state_, RayCode::Paraxial, RayCode::ChiefBlue);
  EXPECT_EQ(box(5), "INF");
  for (int i : {8, 9, 10, 11}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(box(i), "");
  }
}

TEST_F(TracePublishTest, TracesThatPublishNoReadOuts) {
  optics::TraceRx(state_, RayCode::Paraxial, RayCode::ChiefBlue);
  form_.LabelD(0).setCaption("marker");
  app::RunSQL(state_, "UPDATE [Rx Detail Temp] SET R_of_C = 40 WHERE Surf = 1");
  optics::TraceRx(state_, RayCode::Paraxial, RayCode::Parabasal);
  optics::TraceRx(state_, RayCode::FocalLength, RayCode::FocalLength);
  EXPECT_EQ(box(0), "96.666667");
  EXPECT_EQ(form_.LabelD(0).caption(), "marker");
  state_.trace.FanMode = -1;
  state_.trace.FanZones = 3;
  optics::TraceRx(state_, RayCode::Paraxial, RayCode::ChiefBlue);
  EXPECT_EQ(box(0), "96.666667");
  EXPECT_EQ(form_.LabelD(0).caption(), "Paraxial l'");  // set by every reduced trace
}

// The read-outs a trace shows are kept and made again only when what they show changed: after
// each trace of a sequence, every box holds what read-outs made afresh from the same results
// hold, and each change of the sequence changes some box.
TEST_F(TracePublishTest, EachTraceShowsTheReadOutsOfItsOwnResults) {
  struct Step {
    const char* what;
    std::function<void()> change;
    RayCode last;
    bool changesABox;
  };
  constexpr RayCode kAll = RayCode::ChiefBlue, kAxial = RayCode::StopImaging;
  const Step steps[] = {
      {"the first trace", [] {}, kAll, true},
      {"the same trace again", [] {}, kAll, false},
      {"another zone", [&] { form_.TextZone.setText("0.5"); }, kAll, true},
      {"an object angle", [&] { form_.TextObjectAngle.setText("2"); }, kAll, true},
      {"the axial rays only", [] {}, kAxial, true},
      {"a thicker back", [&] { app::RunSQL(state_, "UPDATE [Rx Detail Temp] SET XDist = 6 WHERE Surf = 2"); }, kAll,
       true},
      {"a flat front", [&] { app::RunSQL(state_, "UPDATE [Rx Detail Temp] SET Type = 'Flat', R_of_C = 0 WHERE Surf = 1"); },
       kAll, true},
      {"the lens as it was",
       [&] {
         app::RunSQL(state_, "UPDATE [Rx Detail Temp] SET Type = 'Sphere', R_of_C = 50 WHERE Surf = 1");
         app::RunSQL(state_, "UPDATE [Rx Detail Temp] SET XDist = 5 WHERE Surf = 2");
         form_.TextZone.setText("0.707");
         form_.TextObjectAngle.setText("0");
       },
       kAll, true},
  };
  QStringList before;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    optics::TraceRx(state_, RayCode::Paraxial, step.last);
    ASSERT_EQ(state_.trace.TraceStatus(), 0);
    const optics::ReadOuts shown = state_.trace.readOuts;
    state_.trace.madeReadOuts.valid = false;  // made afresh from the same results
    optics::WriteReadOuts(state_);
    QStringList texts;
    for (int k = 0; k < optics::kReadOutCount; ++k) {
      SCOPED_TRACE(k);
      const auto r = static_cast<ReadOut>(k);
      EXPECT_EQ(shown.text(r), state_.trace.readOuts.text(r));
      EXPECT_EQ(shown.colour(r), state_.trace.readOuts.colour(r));
      EXPECT_EQ(box(k), shown.text(r));
      texts << shown.text(r);
    }
    EXPECT_EQ(texts != before, step.changesABox);
    before = texts;
  }
  EXPECT_EQ(box(0), "96.666667");  // the lens as it was, as at the start of the other tests
}

TEST_F(TracePublishTest, RayColumnsAfterAFullTrace) {
  optics::TraceRx(state_, RayCode::Paraxial, RayCode::ChiefBlue);
  const double sag = 50 - std::sqrt(50.0 * 50 - 10.0 * 10);  // at the pupil's edge, h = 10
  EXPECT_NEAR(column("YmTop", 1), 10, 1e-9);
  EXPECT_NEAR(column("YmBot", 1), -10, 1e-9);
  EXPECT_NEAR(column("XmTop", 1), sag, 1e-9);
  EXPECT_NEAR(column("XmBot", 1), sag, 1e-9);
  EXPECT_NEAR(column("YzTop", 1), 7.07, 1e-6);
  EXPECT_NEAR(column("YzBot", 1), -7.07, 1e-6);
  const auto& r = state_.trace.results();
  const char* names[] = {"XmTop", "YmTop", "XmBot", "YmBot", "XrTop", "YrTop", "XbBot",
                         "YbBot", "XoChief", "YoChief"};
  using enum RayCode;
  const RayCode codes[] = {Marginal, Marginal, MarginalBottom, MarginalBottom, Red, Red, BlueBottom, BlueBottom, Chief, Chief};
  for (int k = 0; k < 10; ++k) {
    SCOPED_TRACE(names[k]);
    const bool isX = names[k][0] == 'X';
    EXPECT_DOUBLE_EQ(column(names[k], 2), isX ? r.x(codes[k], 2) : r.y(codes[k], 2));
  }
  // A sweep point writes no columns.
  app::RunSQL(state_, "UPDATE [Rx Detail Temp] SET YmTop = 123 WHERE Surf = 1");
  state_.trace.PlotData.redim();
  int16_t point = 10;
  optics::TraceRx(state_, RayCode::Paraxial, RayCode::StopImaging, engine::Sweep::R, 0, 40, 60, point, 0);
  EXPECT_EQ(column("YmTop", 1), 123);
}

TEST_F(TracePublishTest, PlotDataHoldsTheSweptValueOfEveryPoint) {
  state_.trace.PlotData.redim();
  optics::TraceRx(state_, RayCode::Paraxial, RayCode::ChiefBlue);
  const QString before = box(6);
  // A Min-to-Max sweep of R on surface 1 from 40 to 60.
  for (int16_t k : {1, 2, 51, 101}) {
    int16_t point = k;
    optics::TraceRx(state_, RayCode::Paraxial, RayCode::StopImaging, engine::Sweep::R, 0, 40, 60, point, 0);
  }
  EXPECT_FLOAT_EQ(state_.trace.PlotData.at(1, optics::PlotColumn::X), 40);
  EXPECT_FLOAT_EQ(state_.trace.PlotData.at(2, optics::PlotColumn::X), 40.2f);
  EXPECT_FLOAT_EQ(state_.trace.PlotData.at(51, optics::PlotColumn::X), 50);
  EXPECT_FLOAT_EQ(state_.trace.PlotData.at(101, optics::PlotColumn::X), 60);
  // A relative sweep of +-10 % about the current 50.
  state_.trace.XCurrent = 50;
  for (int16_t k : {1, 51, 101}) {
    int16_t point = k;
    optics::TraceRx(state_, RayCode::Paraxial, RayCode::StopImaging, engine::Sweep::R, 0.1f, 0, 0, point, 0);
  }
  EXPECT_NEAR(state_.trace.PlotData.at(1, optics::PlotColumn::X), 45, 1e-4);
  EXPECT_NEAR(state_.trace.PlotData.at(51, optics::PlotColumn::X), 50, 1e-4);
  EXPECT_NEAR(state_.trace.PlotData.at(101, optics::PlotColumn::X), 55, 1e-4);
  // Point 51 is the lens itself: its LA' is the read-out's.
  EXPECT_NEAR(state_.trace.PlotData.at(51, optics::PlotColumn::MarginalSpherical), Val(before), 1e-5);
  // The sweep wrote no read-out.
  EXPECT_EQ(box(6), before);
}

}  // namespace
}  // namespace vm::test
