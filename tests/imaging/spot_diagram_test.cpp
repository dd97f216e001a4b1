// The spot diagram's window on Plot: the autoscaled or typed window, the axis and its ticks, the
// image-plane label and distance, the arc-second ends, the Airy disk, a point image's window,
// the range message, the printed header, axis and hits.
#include <gtest/gtest.h>

#include <cmath>

#include "display/drawing_state.h"
#include "imaging/draw_spot_diagram.h"
#include "imaging/imaging_state.h"
#include "optics/trace_rx.h"
#include "optics/trace_state.h"
#include "platform/vb.h"
#include "spot_plot_fixture.h"
#include "support/read_outs.h"

namespace vm::test {
namespace {

using imaging::DrawSpotDiagram;
using imaging::PlotSpotHits;
using Kind = DrawnItem::Kind;

const QString kNoPoints =
    "There are no plot points in the range between the minimum and maximum values specified on the graph "
    "scale.\r\n\r\nReset the scale values or set them equal to each other for automatic graph scaling.";

class SpotDiagramTest : public SpotPlotTest {
 protected:
  SpotDiagramTest() { state_.app.PlotAspect = 1.75f; }

  // Hits spanning -0.0234 to 0.0187: the window -0.12 to 0.08.
  void SpreadHits() { SetHits({{-0.0234, 0.001}, {0.0187, -0.002}, {0.001, 0.0}}); }

  std::vector<DrawnItem> Lines(const Surface& s, OleColor colour) {
    std::vector<DrawnItem> out;
    for (const DrawnItem& it : Of(s, Kind::Line))
      if (it.colour == colour) out.push_back(it);
    return out;
  }
};

TEST_F(SpotDiagramTest, AutoscaledWindowAxisAndLabel) {
  SpreadHits();
  DrawSpotDiagram(state_, form_, "Parax", hits_);

  const auto& ds = state_.drawing;
  EXPECT_FLOAT_EQ(ds.PlotXLo, -0.12f);
  EXPECT_FLOAT_EQ(ds.PlotXHi, 0.08f);
  // W = 0.2 and the aspect 1.75: H = 0.2 / 2 / 1.75 = 0.0571429, the window +-H / 2 high.
  const double H = 0.2 / 2 / 1.75;
  EXPECT_NEAR(ds.PlotYHi, 0.0285714, 1e-6);
  EXPECT_NEAR(ds.PlotYLo, -0.0285714, 1e-6);
  EXPECT_EQ(form_.LoXAxisLabel.text(), "-0.12 mm");
  EXPECT_EQ(form_.HiXAxisLabel.text(), "0.08");
  EXPECT_EQ(form_.HiYAxisLabel.text(), "Parax");
  EXPECT_TRUE(form_.HiYAxisLabel.visible());
  EXPECT_TRUE(form_.HiYAxisLabel.locked());
  EXPECT_FALSE(form_.XAxisLabel.visible());
  EXPECT_TRUE(form_.LoXAxisLabel.visible());
  EXPECT_TRUE(form_.HiXAxisLabel.visible());
  for (auto* box : {&form_.HiYAxisLabel, &form_.HiXAxisLabel, &form_.LoXAxisLabel})
    EXPECT_EQ(box->foreColor(), QBColor(14)) << box->name().toStdString();
  EXPECT_EQ(resolveColor(plot_.BackColor()), vbBlack);
  EXPECT_EQ(form_.Plot.backColor(), vbBlack);

  // Scale: 0.1 W beside, 0.05 H above, 0.15 H below.
  EXPECT_NEAR(plot_.ScaleLeft(), -0.14, 1e-7);
  EXPECT_NEAR(plot_.ScaleWidth(), 0.24, 1e-7);
  EXPECT_NEAR(plot_.ScaleTop(), H / 2 + 0.05 * H, 1e-7);
  EXPECT_NEAR(plot_.ScaleHeight(), -1.2 * H, 1e-7);

  // The yellow axis along the bottom, 11 ticks down from it (the middle one 0.06 H), the mark at 0.
  const auto lines = Lines(plot_, QBColor(14));
  ASSERT_EQ(lines.size(), 13u);
  const double yLo = ds.PlotYLo;
  EXPECT_NEAR(lines[0].x1, -0.12, 1e-7);
  EXPECT_NEAR(lines[0].x2, 0.08, 1e-7);
  EXPECT_EQ(lines[0].y1, yLo);
  EXPECT_EQ(lines[0].y2, yLo);
  for (int i = 0; i <= 10; ++i) {
    SCOPED_TRACE(i);
    const DrawnItem& tick = lines[static_cast<size_t>(1 + i)];
    EXPECT_NEAR(tick.x1, -0.12 + 0.02 * i, 1e-7);
    EXPECT_EQ(tick.x2, tick.x1);
    EXPECT_EQ(tick.y1, yLo);
    EXPECT_NEAR(tick.y2, yLo - (i == 5 ? 0.06 : 0.02) * H, 1e-9);
  }
  EXPECT_EQ(lines[12].x1, 0);
  EXPECT_NEAR(lines[12].y2, yLo + 0.04 * H, 1e-9);
  EXPECT_TRUE(Of(plot_, Kind::Circle).empty());
  EXPECT_TRUE(dialogs_.calls().empty());
  EXPECT_TRUE(state_.skippedSteps.empty());
}

TEST_F(SpotDiagramTest, ImagePlaneLabelAndDistance) {
  // The reference lens: f = 100, 5 thick, n = 1.5, so the paraxial image lies
  // 100 - 5 / 1.5 = 96.666667 behind the flat.
  optics::TraceRx(state_, RayCode::Paraxial, RayCode::ChiefBlue);
  const double parax = 96.6666667;
  ASSERT_NEAR(state_.trace.ParaxImageZ(), parax, 1e-5);
  test::ShowReadOut(state_, ReadOut::MarginalL, "95.5");
  state_.imaging.OtherFocus = 123.4f;
  struct Case {
    QString plane, label;
    double focusZ;
  };
  const Case cases[] = {
      {"Parax", "Parax", parax},
      {"DLC", "DLC", 95.5 + 0.25 * (parax - 95.5)},
      {"Midpoint", "Midpoint", 95.5 + 0.625 * (parax - 95.5)},
      {"123.4", "@ 123.4 mm", 123.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plane.toStdString());
    SpreadHits();
    DrawSpotDiagram(state_, form_, c.plane, hits_);
    EXPECT_EQ(form_.HiYAxisLabel.text(), c.label);
    EXPECT_NEAR(state_.imaging.FocusZ, c.focusZ, 1e-5);
  }
  // A marginal read-out that holds no number leaves the plane where it was.
  test::ShowReadOut(state_, ReadOut::MarginalL, "");
  DrawSpotDiagram(state_, form_, "DLC", hits_);
  EXPECT_NEAR(state_.imaging.FocusZ, 123.4, 1e-5);
  EXPECT_EQ(form_.HiYAxisLabel.text(), "DLC");
}

TEST_F(SpotDiagramTest, ArcsecondEnds) {
  // 0.08 mm seen from 100 mm: 0.0008 rad = 165.0118 seconds of arc.
  state_.imaging.OtherFocus = 100;
  form_.MenuTraceSpotArcsec.setChecked(true);
  SetHits({{-0.0187, 0}, {0.0187, 0}});
  DrawSpotDiagram(state_, form_, "100", hits_);
  EXPECT_EQ(form_.LoXAxisLabel.text(), "-165.01 arcsec");
  EXPECT_EQ(form_.HiXAxisLabel.text(), "165.01");
  EXPECT_FLOAT_EQ(state_.drawing.PlotXLo, -0.08f);  // the window stays in lens units
  EXPECT_FLOAT_EQ(state_.drawing.PlotXHi, 0.08f);
}

TEST_F(SpotDiagramTest, TypedWindow) {
  form_.MenuTraceSpotAutoscale.setChecked(false);
  form_.LoXAxisLabel.setText("-0.1");
  form_.HiXAxisLabel.setText("0.1");
  SpreadHits();
  DrawSpotDiagram(state_, form_, "Parax", hits_);
  EXPECT_EQ(state_.drawing.PlotXLo, -0.1f);  // exactly as typed: no rounding, no factor 4
  EXPECT_EQ(state_.drawing.PlotXHi, 0.1f);
  EXPECT_EQ(form_.LoXAxisLabel.text(), "-0.1");
  EXPECT_TRUE(dialogs_.calls().empty());

  // Equal (or empty) boxes: autoscaled.
  form_.LoXAxisLabel.setText("0.1");
  DrawSpotDiagram(state_, form_, "Parax", hits_);
  EXPECT_FLOAT_EQ(state_.drawing.PlotXLo, -0.12f);
  EXPECT_FLOAT_EQ(state_.drawing.PlotXHi, 0.08f);
}

TEST_F(SpotDiagramTest, TypedWindowWithoutHitsSaysSoAndStillDraws) {
  form_.MenuTraceSpotAutoscale.setChecked(false);
  form_.LoXAxisLabel.setText("0.5");
  form_.HiXAxisLabel.setText("0.6");
  SpreadHits();
  DrawSpotDiagram(state_, form_, "Parax", hits_);
  ASSERT_EQ(dialogs_.calls().size(), 1u);
  EXPECT_EQ(dialogs_.lastPrompt(), kNoPoints);
  EXPECT_EQ(dialogs_.lastTitle(), "Velmora");
  EXPECT_EQ(dialogs_.lastFlags(), vbOKOnly);
  EXPECT_EQ(Lines(plot_, QBColor(14)).size(), 12u);  // the axis and ticks; 0 lies outside
}

TEST_F(SpotDiagramTest, AiryDiskAndFirstRing) {
  // f/10 at 587.6 nm: r = 1.22 x 587.6e-6 x 10 = 0.00716872 mm, the ring 0.00963664 mm.
  form_.MenuTraceSpotAiry.setChecked(true);
  test::ShowReadOut(state_, ReadOut::FNumber, "10");
  SpreadHits();
  DrawSpotDiagram(state_, form_, "Parax", hits_);
  const auto circles = Of(plot_, Kind::Circle);
  ASSERT_EQ(circles.size(), 2u);
  EXPECT_NEAR(circles[0].radius, 0.00716872, 1e-12);
  EXPECT_EQ(circles[0].colour, QBColor(14));
  EXPECT_NEAR(circles[1].radius, 0.00963664, 1e-12);
  EXPECT_EQ(circles[1].colour, QBColor(11));
  for (const DrawnItem& c : circles) {
    EXPECT_EQ(c.x1, 0);
    EXPECT_EQ(c.y1, 0);
  }
  EXPECT_TRUE(dialogs_.calls().empty());

  // Without an f/number: hint 9 and no circle.
  test::ShowReadOut(state_, ReadOut::FNumber, "");
  plot_.clearDrawn();
  DrawSpotDiagram(state_, form_, "Parax", hits_);
  EXPECT_TRUE(Of(plot_, Kind::Circle).empty());
  EXPECT_EQ(dialogs_.lastTitle(), "Velmora Hint #9");
}

TEST_F(SpotDiagramTest, PerfectImageGetsASmallWindowAroundThePoint) {
  SetHits({{0, 0}, {0, 0}, {0, 0}});
  state_.drawing.PlotXLo = 5;  // what an earlier plot may have left
  state_.drawing.PlotXHi = 5;
  DrawSpotDiagram(state_, form_, "Parax", hits_);
  EXPECT_FLOAT_EQ(state_.drawing.PlotXLo, -4e-7f);
  EXPECT_FLOAT_EQ(state_.drawing.PlotXHi, 4e-7f);
  EXPECT_GT(state_.drawing.PlotYHi, 0);
  EXPECT_EQ(Lines(plot_, QBColor(14)).size(), 13u);  // the axis is drawn
  EXPECT_TRUE(dialogs_.calls().empty());             // the point lies inside the window
}

TEST_F(SpotDiagramTest, HitsAsDots) {
  SpreadHits();
  DrawSpotDiagram(state_, form_, "Parax", hits_);
  PlotSpotHits(state_, form_, hits_, QBColor(15));
  const auto dots = Of(plot_, Kind::Point);
  ASSERT_EQ(dots.size(), 3u);
  EXPECT_FLOAT_EQ(static_cast<float>(dots[1].x1), 0.0187f);
  EXPECT_FLOAT_EQ(static_cast<float>(dots[1].y1), -0.002f);
  EXPECT_EQ(dots[1].colour, QBColor(15));
  EXPECT_EQ(dots[1].width, 1);
  EXPECT_EQ(state_.drawing.PlotColor, QBColor(15));
}

TEST_F(SpotDiagramTest, PrintedPage) {
  struct Case {
    int16_t orientation;
    double stretch, hitScale;
  };
  for (const Case& c : {Case{vbPRORPortrait, 3, 0.65}, Case{vbPRORLandscape, 2.28, 0.84}}) {
    SCOPED_TRACE(c.orientation);
    Printer& page = StartPrinting(c.orientation);
    form_.MenuTraceSpotAiry.setChecked(true);
    test::ShowReadOut(state_, ReadOut::FNumber, "10");
    // The diagram on the screen.
    form_.HiYAxisLabel.setText("@ 123.4 mm");
    state_.drawing.Screen.setTopY(display::ScreenShows::SpotDiagram, "@ 123.4 mm");
    state_.imaging.OtherFocus = 123.4f;
    SpreadHits();
    DrawSpotDiagram(state_, form_, "123.4", hits_);
    PlotSpotHits(state_, form_, hits_, QBColor(15));
    EXPECT_EQ(form_.HiYAxisLabel.text(), "@ 123.4 mm");

    const auto& ds = state_.drawing;
    const double H = 0.2 / 2 / 1.75, lo = -0.12;
    EXPECT_NEAR(page.ScaleLeft(), lo - 0.02, 1e-7);
    EXPECT_NEAR(page.ScaleTop(), c.stretch * (H / 2 + 0.25 * H), 1e-7);
    EXPECT_NEAR(page.ScaleTop() + page.ScaleHeight(), c.stretch * (-H / 2 + 0.05 * H), 1e-7);

    const std::vector<QString> header = {"PC",
                                          "Wavelength  587.6 Helium d",
                                          "Image Plane: @ 123.4 mm",
                                          "Object Distance = -INF",
                                          "Object Angle = 0 Deg",
                                          "Airy Disk Radius = 0.007169 mm"};
    const auto texts = Of(page, Kind::Text);
    ASSERT_GE(texts.size(), header.size() + 2);
    for (size_t i = 0; i < header.size(); ++i) {
      EXPECT_EQ(texts[i].text, header[i]);
      EXPECT_NEAR(texts[i].x1, lo, 1e-7);
      if (i > 0) {
        EXPECT_LT(texts[i].y1, texts[i - 1].y1);  // each a line lower
      }
    }
    EXPECT_NEAR(texts[0].y1, 2.28 * (H / 2 + 0.25 * H), 1e-7);
    EXPECT_TRUE(texts[header.size()].text.isEmpty());
    EXPECT_TRUE(IsCredit(texts[header.size() + 1].text)) << texts[header.size() + 1].text.toStdString();
    // The end labels, each number once with its unit.
    const std::vector<QString> all = Texts(page);
    EXPECT_EQ(std::count(all.begin(), all.end(), "-0.12 mm"), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), "0.08 mm"), 1);

    // The Airy circles around the printed hits, in grey; the black axis under them.
    const auto circles = Of(page, Kind::Circle);
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_EQ(circles[0].colour, QBColor(8));
    EXPECT_NEAR(circles[0].y1, 2 * ds.PlotYHi, 1e-9);
    const auto axis = Lines(page, QBColor(0));
    ASSERT_EQ(axis.size(), 13u);
    EXPECT_NEAR(axis[0].y1, H / 2, 1e-7);
    EXPECT_NEAR(axis[6].y2, H / 2 - 0.06 * H, 1e-7);
    EXPECT_EQ(axis[0].width, 4);

    // White hits print black, ten wide, around twice PlotYHi.
    const auto dots = Of(page, Kind::Point);
    ASSERT_EQ(dots.size(), 3u);
    EXPECT_EQ(dots[1].colour, QBColor(0));
    EXPECT_EQ(dots[1].width, 10);
    EXPECT_NEAR(dots[1].y1, 2 * ds.PlotYHi + c.hitScale * -0.002, 1e-7);
    EXPECT_TRUE(state_.skippedSteps.empty());
    state_.trace.Printing = 0;
    state_.app.printer.reset();
  }
}

TEST_F(SpotDiagramTest, PrintedHeaderOfResolutionTestAndPolychromatic) {
  Printer& page = StartPrinting();
  state_.imaging.ResolutionTest = true;
  state_.imaging.ResolutionSep = "2.18";
  form_.MenuTraceSpotPoly.setChecked(true);
  form_.MenuTraceSpotArcsec.setChecked(true);
  state_.imaging.OtherFocus = 100;
  form_.HiYAxisLabel.setText("@ 100 mm");
  state_.drawing.Screen.setTopY(display::ScreenShows::SpotDiagram, "@ 100 mm");
  SetHits({{-0.0187, 0}, {0.0187, 0}});
  DrawSpotDiagram(state_, form_, "100", hits_);
  PlotSpotHits(state_, form_, hits_, RGB(255, 127, 2));
  const std::vector<QString> texts = Texts(page);
  ASSERT_GE(texts.size(), 5u);
  EXPECT_EQ(texts[0], "PC  Resolution Test");
  EXPECT_EQ(texts[1], "Wavelength  587.6 Helium d      Red nm: 656.3      Blue nm: 486.1");
  EXPECT_EQ(texts[2], "Image Plane: @ 100 mm");
  EXPECT_EQ(texts[4], "Point source separation = 2.18 arc-seconds");
  // The arc-second ends (0.08 mm seen from 100 mm), each once with its unit.
  EXPECT_EQ(texts[texts.size() - 2], "-165.01 arcsec");
  EXPECT_EQ(texts.back(), "165.01 arcsec");
  // A coloured pass prints in its own colour.
  for (const DrawnItem& dot : Of(page, Kind::Point)) EXPECT_EQ(dot.colour, RGB(255, 127, 2));
}

}  // namespace
}  // namespace vm::test
