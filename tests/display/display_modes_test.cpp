// The two display modes of the main window and the View menu: the switch to the trace display
// when the Trace menu opens (surface table sized by layout), White Background Color, vlView,
// Refresh, Zoom In and Zoom Out, and the View menu's enabling.
#include <gtest/gtest.h>

#include <cmath>

#include "app/main_form.h"
#include "catalogue/catalogue_state.h"
#include "display/axial_oblique.h"
#include "display/display_modes.h"
#include "display/drawing_state.h"
#include "imaging/imaging_state.h"
#include "platform/canvas.h"
#include "platform/scripted_dialogs.h"
#include "platform/vb.h"
#include "support/read_outs.h"
#include "support/main_window.h"

namespace vm::test {
namespace {

using app::LayoutSize;
using display::PlotMode;

// A prescription of n surfaces: thin air gaps between planes, the last a lens.
PrescriptionBuilder Surfaces(int n) {
  PrescriptionBuilder rx("Many");
  for (int k = 1; k < n - 1; ++k) rx.surface(Plane("Flat", "AIR", 20, k == 1 ? 0 : 1));
  rx.surface(Spherical("N-BK7", 20, 50, 1)).surface(Plane("Flat", "AIR", 20, 4));
  return rx;
}

// The table of rows and row heights per layout: (min(n, most) + 1) x row height, in twips.
TEST(TraceGridHeight, RowsOfTheWorkingCopyUpToTheLayoutsMost) {
  struct Case {
    LayoutSize size;
    int rows;
    float twips;
  };
  const Case cases[] = {
      {LayoutSize::Large, 12, 2565.0f},     // (8 + 1) x 285
      {LayoutSize::Large, 8, 2565.0f},
      {LayoutSize::Large, 7, 2280.0f},      // (7 + 1) x 285
      {LayoutSize::Small, 3, 962.7f},       // (3 + 1) x 240.675
      {LayoutSize::Small, 9, 1444.05f},     // (5 + 1) x 240.675
      {LayoutSize::Medium, 6, 1960.0f},     // (6 + 1) x 280
      {LayoutSize::MediumWide, 2, 840.0f},  // (2 + 1) x 280
      {LayoutSize::Medium, 0, 280.0f},      // the heads alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.size) << " " << c.rows);
    EXPECT_NEAR(display::TraceGridHeight(app::layoutPreset(c.size), c.rows), c.twips, 1e-3);
  }
}

TEST(ZoomedSFactor, InAndOut) {
  EXPECT_DOUBLE_EQ(display::ZoomedSFactor(Value(2.0), true)->number(), 1.5);
  EXPECT_DOUBLE_EQ(display::ZoomedSFactor(Value(1.5), false)->number(), 2.0);
  EXPECT_DOUBLE_EQ(display::ZoomedSFactor(Value(QStringLiteral("3")), false)->number(), 4.0);
  EXPECT_EQ(display::ZoomedSFactor(Value(0.0), true)->number(), 0.0);
  EXPECT_EQ(display::ZoomedSFactor(Value(0.0), false)->number(), 0.0);
  for (const Value& none : {Value(), Value::null(), Value(QString()), Value(QStringLiteral("abc"))}) {
    EXPECT_FALSE(display::ZoomedSFactor(none, true).has_value());
    EXPECT_FALSE(display::ZoomedSFactor(none, false).has_value());
  }
  // 0.75 x 4 / 3 = 1: back to the value up to rounding.
  for (double v : {0.98, 1.7, 19.49, 122.84}) {
    const double back = display::ZoomedSFactor(*display::ZoomedSFactor(Value(v), true), false)->number();
    EXPECT_NEAR(back, v, 1e-14 * v);
  }
}

class DisplayModesTest : public testing::Test {
 protected:
  explicit DisplayModesTest(LayoutSize size = LayoutSize::Medium) : w_(size) {}

  MainWindow w_;
  AppState& s_ = w_.state;
  ScriptedDialogs& dialogs_ = w_.dialogs;
  MainForm& f_ = w_.form;
  Canvas& plot_ = w_.plot;
};

class LargeLayoutTest : public DisplayModesTest {
 protected:
  LargeLayoutTest() : DisplayModesTest(LayoutSize::Large) {}
};

TEST_F(LargeLayoutTest, OpeningTheTraceMenuSwitchesToTheTraceDisplay) {
  w_.show(Surfaces(12));
  ASSERT_EQ(f_.DataDetail.recordCount(), 12);
  f_.MenuEdit.setEnabled(true);
  f_.TextZone.setVisible(false);
  f_.MenuPlot.setEnabled(true);
  f_.MenuTraceSpot.setEnabled(true);
  f_.MenuTrace_Click();
  EXPECT_FLOAT_EQ(f_.GridDetail.height(), 2565.0f);
  EXPECT_TRUE(f_.GridDetail.visible());
  EXPECT_TRUE(f_.GridDetail.enabled());
  EXPECT_FALSE(f_.GridListing.visible());
  EXPECT_EQ(s_.drawing.Screen.mode, PlotMode::TraceDisplay);
  EXPECT_EQ(f_.Plot.backColor(), vbBlack);
  EXPECT_EQ(plot_.BackColor(), vbBlack);
  EXPECT_EQ(f_.caption(), "Velmora Many");
  EXPECT_EQ(f_.CommandExpand.caption(), "-");
  EXPECT_FALSE(f_.CommandExpand.enabled());
  EXPECT_FALSE(f_.MenuEdit.enabled());
  EXPECT_FALSE(f_.TextUnits.enabled());
  EXPECT_TRUE(f_.TextZone.visible());
  // No full trace yet: the focal-length read-out is empty.
  EXPECT_FALSE(f_.MenuPlot.enabled());
  EXPECT_FALSE(f_.MenuTraceSpot.enabled());
  for (int i = 0; i <= 23; ++i) EXPECT_EQ(f_.TextD(i).backColor(), vbButtonFace) << i;
  // The lens is drawn on the black plot.
  EXPECT_FALSE(plot_.drawn().empty());
  EXPECT_TRUE(s_.skippedSteps.empty());
}

class SmallLayoutTest : public DisplayModesTest {
 protected:
  SmallLayoutTest() : DisplayModesTest(LayoutSize::Small) {}
};

TEST_F(SmallLayoutTest, TheSurfaceTableFitsItsRows) {
  w_.show(Surfaces(3));
  f_.MenuTrace_Click();
  EXPECT_NEAR(f_.GridDetail.height(), 962.7f, 1e-3);
}

TEST_F(DisplayModesTest, OpeningTheTraceMenuOverAPlotKeepsIt) {
  w_.show(ReferencePlanoConvex());
  f_.MenuTrace_Click();
  display::AxialObliqueTrace(s_, f_);
  ASSERT_TRUE(f_.MenuPlot.enabled());
  // An XY plot on the screen: the Trace menu opens over it without a switch.
  f_.GridListing.setVisible(true);
  plot_.Cls();
  plot_.Line(0, 0, 1, 1, vbYellow);
  const size_t drawn = plot_.drawn().size();
  f_.MenuTrace_Click();
  EXPECT_TRUE(f_.GridListing.visible());
  EXPECT_EQ(plot_.drawn().size(), drawn);
  EXPECT_TRUE(f_.MenuPlot.enabled());
  EXPECT_TRUE(f_.MenuTraceSpot.enabled());
  // With an infinite focal length XY Plot and Spot Diagram are not offered.
  test::ShowReadOut(s_, ReadOut::FocalLength, "INF");
  f_.MenuTrace_Click();
  EXPECT_FALSE(f_.MenuPlot.enabled());
  EXPECT_FALSE(f_.MenuTraceSpot.enabled());
}

TEST_F(DisplayModesTest, TheCurrentSurfaceStaysCurrent) {
  w_.show(Surfaces(5));
  f_.DataDetail.setBookmark(3);
  catalogue::SetCurrentSurface(f_, 4);
  f_.MenuTrace_Click();
  EXPECT_EQ(s_.catalogue.CurSurf, 4);
  EXPECT_EQ(f_.DataDetail.field("Surf").toDouble(), 4);
}

TEST_F(DisplayModesTest, WhiteBackgroundColor) {
  w_.show(ReferencePlanoConvex());
  f_.MenuTrace_Click();
  display::AxialObliqueTrace(s_, f_);
  ASSERT_FALSE(f_.TextD(5).text().isEmpty());
  // Checked: the trace display on white, switched to again as from vlView; its Refresh draws
  // the lens without the rays.
  f_.GridListing.setVisible(true);
  f_.MenuTraceWhiteBackground_Click();
  EXPECT_TRUE(f_.MenuTraceWhiteBackground.checked());
  EXPECT_EQ(f_.Plot.backColor(), vbWhite);
  EXPECT_EQ(plot_.BackColor(), vbWhite);
  EXPECT_FALSE(f_.GridListing.visible());
  EXPECT_TRUE(f_.TextZone.visible());
  // Opening the Trace menu again switches again: the white display counts as vlView.
  f_.GridListing.setVisible(true);
  f_.MenuTrace_Click();
  EXPECT_FALSE(f_.GridListing.visible());
  EXPECT_EQ(f_.Plot.backColor(), vbWhite);
  // Unchecked: black again.
  f_.MenuTraceWhiteBackground_Click();
  EXPECT_FALSE(f_.MenuTraceWhiteBackground.checked());
  EXPECT_EQ(s_.drawing.Screen.mode, PlotMode::TraceDisplay);
  EXPECT_EQ(f_.Plot.backColor(), vbBlack);
  EXPECT_EQ(plot_.BackColor(), vbBlack);
  EXPECT_TRUE(s_.skippedSteps.empty());
}

TEST_F(DisplayModesTest, VlViewSwitchesEverythingBack) {
  w_.show(ReferencePlanoConvex());
  f_.MenuTrace_Click();
  dialogs_.queueInputBox("4");
  f_.MenuTraceDrawFan_Click();
  display::AxialObliqueTrace(s_, f_);
  f_.MenuTraceExtended.setEnabled(true);
  f_.XAxisLabel.setText("R");
  f_.HiYAxisLabel.setText("5");
  s_.imaging.SpotFocus = "DLC";
  for (int i = 0; i <= 23; ++i) test::ShowReadOut(s_, ReadOut(i), "1.5");  // a fan's passes leave them alone

  f_.MenuViewvlView_Click();
  EXPECT_FALSE(f_.MenuTraceDrawFan.checked());
  EXPECT_EQ(s_.trace.FanMode, 0);
  EXPECT_TRUE(f_.MenuTraceDrawMarginal.checked());
  EXPECT_TRUE(f_.MenuTraceDrawOblique.checked());
  EXPECT_FALSE(f_.MenuTraceDrawZonal.checked());
  for (int i = 0; i <= 23; ++i) EXPECT_EQ(f_.TextD(i).text(), QString()) << i;
  EXPECT_EQ(f_.Plot.backColor(), vbWhite);
  EXPECT_EQ(plot_.BackColor(), vbWhite);
  EXPECT_FALSE(f_.MenuTraceExtended.enabled());
  EXPECT_FALSE(f_.MenuPlot.enabled());
  EXPECT_FALSE(f_.MenuTraceSpotDLC.enabled());
  EXPECT_FALSE(f_.MenuTraceSpotMidpoint.enabled());
  EXPECT_EQ(f_.XAxisLabel.text(), QString());
  EXPECT_EQ(f_.HiYAxisLabel.text(), QString());
  EXPECT_EQ(s_.imaging.SpotFocus, "Parax");
  EXPECT_FALSE(f_.TextZone.visible());
  EXPECT_TRUE(f_.GridListing.visible());
  EXPECT_TRUE(f_.GridListing.hasFocus());
  EXPECT_EQ(f_.CommandExpand.caption(), "+");
  EXPECT_TRUE(f_.CommandExpand.enabled());
  EXPECT_TRUE(f_.TextUnits.enabled());
  EXPECT_TRUE(f_.MenuEdit.enabled());
  EXPECT_TRUE(f_.MenuFilePrint.enabled());
  EXPECT_EQ(f_.TextSurf.text(), "1");
  EXPECT_FALSE(plot_.drawn().empty());
  EXPECT_TRUE(s_.skippedSteps.empty());
}

TEST_F(DisplayModesTest, TheSpotMenuGetsAFreshTraceDisplay) {
  w_.show(ReferencePlanoConvex());
  f_.MenuTrace_Click();
  std::vector<OleColor> colours;
  f_.Plot.changed.connect([&](forms::Prop p) {
    if (p == forms::Prop::BackColor) colours.push_back(f_.Plot.backColor());
  });
  s_.trace.FromSpotMenu = -1;
  display::AxialObliqueTrace(s_, f_);
  EXPECT_EQ(colours, (std::vector<OleColor>{vbWhite, vbBlack}));
  EXPECT_EQ(s_.trace.FromSpotMenu, 0);
  EXPECT_EQ(s_.drawing.Screen.mode, PlotMode::TraceDisplay);
  EXPECT_EQ(f_.Plot.backColor(), vbBlack);
  EXPECT_FALSE(f_.GridListing.visible());
  EXPECT_FALSE(f_.TextD(5).text().isEmpty());
}

TEST_F(DisplayModesTest, RefreshWithATypedWavelengthGoesThroughTheWavelengthBox) {
  w_.show(ReferencePlanoConvex());
  f_.ComboDesignNM.setText("632.8");
  f_.MenuFilePrint.setEnabled(false);
  f_.MenuViewZoomIn.setEnabled(false);
  f_.MenuViewRefresh_Click();
  // The box's Click writes a typed wavelength into the list's Design nm.
  EXPECT_DOUBLE_EQ(w_.listing(6).toDouble(), 632.8);
  EXPECT_TRUE(f_.MenuFilePrint.enabled());
  EXPECT_TRUE(f_.MenuViewZoomIn.enabled());
  EXPECT_EQ(s_.imaging.SpotFocus, "Parax");
  EXPECT_TRUE(s_.skippedSteps.empty());

  // A listed one redraws with the current surface, Design nm untouched.
  f_.ComboDesignNM.setText(" 587.6 Helium d");
  w_.form.GridListing.column(6).setValue(Value(587.6));
  catalogue::SetCurrentSurface(f_, 2);
  plot_.Cls();
  f_.MenuViewRefresh_Click();
  EXPECT_DOUBLE_EQ(w_.listing(6).toDouble(), 587.6);
  EXPECT_EQ(f_.TextSurf.text(), "2");
  EXPECT_FALSE(plot_.drawn().empty());
}

TEST_F(DisplayModesTest, RefreshWithoutASurfaceNumberOnlyClears) {
  w_.show(ReferencePlanoConvex());
  f_.DrawRx(0);
  ASSERT_FALSE(plot_.drawn().empty());
  catalogue::SetCurrentSurface(f_, std::nullopt);
  s_.imaging.SpotFocus = "DLC";
  f_.MenuViewRefresh_Click();
  EXPECT_TRUE(plot_.drawn().empty());
  EXPECT_EQ(s_.imaging.SpotFocus, "Parax");
  EXPECT_TRUE(f_.MenuViewRefresh.enabled());
}

TEST_F(DisplayModesTest, ZoomOnVlViewRedrawsOnly) {
  w_.show(ReferencePlanoConvex().sFactor(2.0));
  f_.DrawRx(0);
  EXPECT_FLOAT_EQ(s_.drawing.PlotSpan, 2.0f * 25.4f);
  f_.MenuViewZoomIn_Click();
  EXPECT_DOUBLE_EQ(w_.listing(9).toDouble(), 1.5);
  EXPECT_FLOAT_EQ(s_.drawing.PlotSpan, 1.5f * 25.4f);
  EXPECT_EQ(f_.TextD(5).text(), QString());  // no trace on vlView
  f_.MenuViewZoomOut_Click();
  EXPECT_DOUBLE_EQ(w_.listing(9).toDouble(), 2.0);
  EXPECT_FLOAT_EQ(s_.drawing.PlotSpan, 2.0f * 25.4f);
  // The scale is the prescription's own.
  EXPECT_DOUBLE_EQ(s_.app.ProgramDb->scalar("SELECT SFactor FROM [Rx] WHERE RxName = 'PC'").toDouble(), 2.0);
}

// On the black trace display the zoom traces again, without hint 6: an iris smaller than the
// entrance makes the marginal ray's start height shrink, which hint 6 would announce.
TEST_F(DisplayModesTest, ZoomOnTheTraceDisplayTracesAgainWithoutHint6) {
  w_.show(PrescriptionBuilder("Stopped").dia1(20).sFactor(2.0)
              .surface(Plane("Flat", "AIR", 20, 0))
              .surface(Plane("Iris", "AIR", 10, 5))
              .surface(Spherical("N-BK7", 30, 50, 5))
              .surface(Plane("Flat", "AIR", 30, 4)));
  f_.MenuTrace_Click();
  display::AxialObliqueTrace(s_, f_);
  ASSERT_TRUE(dialogs_.lastTitle().startsWith("Velmora Hint #6"));
  dialogs_.clear();
  test::ShowReadOut(s_, ReadOut::FocalLength, "");
  f_.MenuViewZoomIn_Click();
  EXPECT_TRUE(dialogs_.messages().isEmpty()) << dialogs_.messages().join("\n").toStdString();
  EXPECT_FALSE(f_.TextD(5).text().isEmpty());
  EXPECT_EQ(s_.trace.ZoomRetrace, 0);
  EXPECT_DOUBLE_EQ(w_.listing(9).toDouble(), 1.5);
}

TEST_F(DisplayModesTest, TheViewMenu) {
  w_.show(ReferencePlanoConvex());
  f_.LegendDLC.setVisible(true);
  f_.MenuView_Click();
  EXPECT_FALSE(f_.LegendDLC.visible());
  for (auto* item : {&f_.MenuViewvlView, &f_.MenuViewMove, &f_.MenuViewFilter, &f_.MenuViewSort})
    EXPECT_TRUE(item->enabled());
  // A new prescription being built, on black.
  s_.catalogue.NewRxMode = -1;
  display::SetPlotMode(f_, PlotMode::TraceDisplay);
  f_.MenuView_Click();
  for (auto* item : {&f_.MenuViewvlView, &f_.MenuViewMove, &f_.MenuViewFilter, &f_.MenuViewSort})
    EXPECT_FALSE(item->enabled());
  // A library insert waiting for its pick, on white.
  s_.catalogue.NewRxMode = 0;
  s_.catalogue.InsertLibraryMode = -1;
  display::SetPlotMode(f_, PlotMode::LensView);
  f_.MenuView_Click();
  EXPECT_FALSE(f_.MenuViewvlView.enabled());
  EXPECT_FALSE(f_.MenuViewMove.enabled());
  EXPECT_TRUE(f_.MenuViewFilter.enabled());
  EXPECT_TRUE(f_.MenuViewSort.enabled());
}

}  // namespace
}  // namespace vm::test
