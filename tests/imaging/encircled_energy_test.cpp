// The encircled-energy plot: the cumulative table (a point, a uniform disc, lost rays, the
// strict radius), the plot drawn on Plot (frame, ticks, curves in the planes' colours, axis
// boxes, legends), the Airy marks and hint 9, a point image's range, and the printed page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/settings_state.h"
#include "display/drawing_state.h"
#include "imaging/draw_encircled_energy.h"
#include "imaging/imaging_state.h"
#include "imaging/spot_scale.h"
#include "optics/trace_state.h"
#include "platform/vb.h"
#include "spot_plot_fixture.h"
#include "support/read_outs.h"

namespace vm::test {
namespace {

using imaging::DrawEncircledEnergy;
using imaging::EncircledEnergyTable;
using Kind = DrawnItem::Kind;

const QString kHint9 =
    "The f/number is required to draw the equivalent Airy Disk over the spot diagram.  Select 'Axial & Oblique' "
    "from the Trace Menu before selecting the spot diagram or encircled energy plot.";

TEST(EncircledEnergyTable, PerfectPointIsAllEnergyAtEveryRadius) {
  imaging::SpotHits hits;
  hits.reserve(317);
  hits.startPass(3);
  const double zero[3] = {0, 0, 0};
  for (int i = 0; i < 317; ++i) hits.add(zero, zero);
  for (float range : {imaging::EncircledRadiusEnd(0), 0.03f})
    for (int p = 0; p < 3; ++p) {
      const auto entry = EncircledEnergyTable(hits, p, range, 317);
      for (size_t m = 0; m < entry.size(); ++m) ASSERT_FLOAT_EQ(entry[m], 100.0f) << range << " " << p << " " << m;
    }
}

TEST(EncircledEnergyTable, UniformDiscGrowsAsRadiusSquared) {
  // Vogel's sunflower: point i at radius R sqrt((i + 0.5) / n) and the golden angle apart fills
  // the disc evenly by area, so the share within r is r^2 / R^2 to within 1/(2n).
  const int n = 2000;
  const double R = 0.8, golden = 3.14159265358979323846 * (3 - std::sqrt(5.0));
  imaging::SpotHits hits;
  hits.reserve(n);
  hits.startPass(1);
  for (int i = 0; i < n; ++i) {
    const double r = R * std::sqrt((i + 0.5) / n);
    const double x = r * std::cos(i * golden), y = r * std::sin(i * golden);
    hits.add(&x, &y);
  }
  const float range = 1.0f;
  const auto entry = EncircledEnergyTable(hits, 0, range, n);
  for (int m = 0; m < 101; ++m) {
    const double r = (m + 1) * range / 100.0;
    const double expected = r < R ? 100 * r * r / (R * R) : 100;
    EXPECT_NEAR(entry[static_cast<size_t>(m)], expected, 0.1) << "r = " << r;
  }
}

TEST(EncircledEnergyTable, LostRaysAndTheStrictRadius) {
  imaging::SpotHits hits;
  hits.reserve(4);
  hits.startPass(1);
  const double x[] = {0.5, 0.0, 0.1}, y[] = {0.0, 0.25, 0.0};
  for (int i = 0; i < 3; ++i) hits.add(&x[i], &y[i]);
  // 12 rays entered the pupil and 3 reached the plane: the curve ends at 25 %.
  const auto entry = EncircledEnergyTable(hits, 0, 1.0f, 12);
  EXPECT_FLOAT_EQ(entry[9], 0.0f);    // r < 0.10: the hit at 0.1 is not below it
  EXPECT_FLOAT_EQ(entry[10], 100.0f / 12);
  EXPECT_FLOAT_EQ(entry[25], 200.0f / 12);
  EXPECT_FLOAT_EQ(entry[49], 200.0f / 12);  // r < 0.50
  EXPECT_FLOAT_EQ(entry[50], 25.0f);
  EXPECT_FLOAT_EQ(entry[100], 25.0f);
}

class EncircledEnergyPlotTest : public SpotPlotTest {
 protected:
  // Each printed legend stands inside the frame (0 to R across, -100 to 0 down the page) where no
  // curve, tick, mark or other text is.
  static void ExpectPrintedLegendsClear(const Printer& page, double R) {
    int legends = 0;
    for (const DrawnItem& legend : Of(page, Kind::Text)) {
      if (!legend.text.startsWith("----")) continue;
      SCOPED_TRACE(legend.text.toStdString());
      ++legends;
      const double left = legend.x1, top = legend.y1;
      const double right = left + page.TextWidth(legend.text), bottom = top + page.TextHeight();
      EXPECT_GT(left, 0);
      EXPECT_LT(right, R);
      EXPECT_GT(top, -100);
      EXPECT_LT(bottom, 0);
      for (const DrawnItem& line : Of(page, Kind::Line)) {
        // A line crosses the box where it has points on both sides of an edge inside the box, or
        // an end in it: sampled finely along the line.
        for (int k = 0; k <= 200; ++k) {
          const double x = line.x1 + (line.x2 - line.x1) * k / 200, y = line.y1 + (line.y2 - line.y1) * k / 200;
          ASSERT_FALSE(x > left && x < right && y > top && y < bottom)
              << "line " << line.x1 << "," << line.y1 << " .. " << line.x2 << "," << line.y2;
        }
      }
      for (const DrawnItem& other : Of(page, Kind::Text)) {
        if (other.text == legend.text || other.text.isEmpty()) continue;
        const double oRight = other.x1 + page.TextWidth(other.text), oBottom = other.y1 + page.TextHeight();
        // Lines one under the other touch: overlapping means by more than a rounding.
        const double eps = 1e-9 * page.TextHeight();
        EXPECT_FALSE(other.x1 < right - eps && left < oRight - eps && other.y1 < bottom - eps && top < oBottom - eps)
            << other.text.toStdString();
      }
    }
    EXPECT_GT(legends, 0);
  }
 protected:
  // Hits on three planes: the largest radius 0.0234 on the midpoint plane.
  void ThreePlanes() {
    hits_.reserve(4);
    hits_.startPass(3);
    const double x1[3] = {0.01, 0.02, 0.0234}, y1[3] = {0, 0, 0};
    const double x2[3] = {-0.005, 0.0, 0.0}, y2[3] = {0, -0.004, 0.003};
    hits_.add(x1, y1);
    hits_.add(x2, y2);
    hits_.IncidentRays = 2;
  }
  std::vector<DrawnItem> CurveSegments(const Surface& s, OleColor colour) {
    std::vector<DrawnItem> out;
    for (const DrawnItem& it : Of(s, Kind::Line))
      if (it.colour == colour && it.style == vbSolid) out.push_back(it);
    return out;
  }
};

TEST_F(EncircledEnergyPlotTest, FrameTicksCurvesAndBoxes) {
  ThreePlanes();
  state_.imaging.SpotFocus = "DLC";
  DrawEncircledEnergy(state_, form_, hits_, 5, hits_.IncidentRays);

  EXPECT_EQ(resolveColor(plot_.BackColor()), vbBlack);
  EXPECT_FLOAT_EQ(state_.imaging.MaxRadius, 0.0234f);
  const float R = 0.03f;
  EXPECT_FLOAT_EQ(state_.drawing.PlotXHi, R);
  EXPECT_EQ(state_.drawing.PlotXLo, 0);
  EXPECT_EQ(state_.drawing.PlotYLo, 0);
  EXPECT_EQ(state_.drawing.PlotYHi, 100);
  // Scale: 0.1 of the range beside, 0.05 above and 0.15 below.
  EXPECT_NEAR(plot_.ScaleLeft(), -0.003, 1e-9);
  EXPECT_NEAR(plot_.ScaleTop(), 105, 1e-9);
  EXPECT_NEAR(plot_.ScaleWidth(), 0.036, 1e-9);
  EXPECT_NEAR(plot_.ScaleHeight(), -120, 1e-9);

  // The yellow frame and its 18 ticks, the middle ones twice as long.
  const auto boxes = Of(plot_, Kind::Box);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].colour, QBColor(14));
  EXPECT_DOUBLE_EQ(boxes[0].x1, 0);
  EXPECT_DOUBLE_EQ(boxes[0].y1, 100);
  EXPECT_FLOAT_EQ(static_cast<float>(boxes[0].x2), R);
  EXPECT_DOUBLE_EQ(boxes[0].y2, 0);
  const auto ticks = CurveSegments(plot_, QBColor(14));
  ASSERT_EQ(ticks.size(), 18u);
  EXPECT_NEAR(ticks[8].x1, 0.015, 1e-9);  // j = 5, vertical: up 4 % of the height
  EXPECT_NEAR(ticks[8].y2, 4, 1e-9);
  EXPECT_NEAR(ticks[9].y1, 50, 1e-9);  // j = 5, horizontal: 2 % of the width
  EXPECT_NEAR(ticks[9].x2, 0.0006, 1e-9);
  EXPECT_NEAR(ticks[0].y2, 2, 1e-9);
  EXPECT_NEAR(ticks[1].x2, 0.0003, 1e-9);

  // Three curves of 100 segments from the origin, drawn red, green, teal, each ending at the
  // frame's right side.
  const OleColor colours[3] = {RGB(255, 0, 0), RGB(0, 128, 0), RGB(0, 128, 128)};
  std::vector<OleColor> order;
  for (const DrawnItem& it : Of(plot_, Kind::Line))
    if (order.empty() || order.back() != it.colour) order.push_back(it.colour);
  EXPECT_EQ(order, (std::vector<OleColor>{QBColor(14), colours[0], colours[1], colours[2]}));
  // Radii: plane 1 hits at 0.01 and 0.005, plane 2 at 0.02 and 0.004, plane 3 at 0.0234, 0.003.
  const double radii[3][2] = {{0.01, 0.005}, {0.02, 0.004}, {0.0234, 0.003}};
  for (int p = 0; p < 3; ++p) {
    SCOPED_TRACE(p);
    const auto curve = CurveSegments(plot_, colours[p]);
    ASSERT_EQ(curve.size(), 100u);
    EXPECT_EQ(curve[0].x1, 0);
    EXPECT_EQ(curve[0].y1, 0);
    EXPECT_NEAR(curve[99].x2, R, 1e-9);
    for (size_t m = 0; m < 100; ++m) {
      const double r = (m + 1) * R / 100.0;
      const double expected = 50.0 * ((radii[p][0] < r - 1e-9) + (radii[p][1] < r - 1e-9));
      if (std::abs(r - radii[p][0]) > 1e-6 && std::abs(r - radii[p][1]) > 1e-6) {
        EXPECT_DOUBLE_EQ(curve[m].y2, expected) << "r = " << r;
      }
    }
  }
  EXPECT_EQ(state_.drawing.PlotColor, colours[2]);

  // Axis boxes and legends.
  EXPECT_EQ(form_.LoXAxisLabel.text(), "0");
  EXPECT_EQ(form_.HiXAxisLabel.text(), ".03");
  EXPECT_EQ(form_.LoYAxisLabel.text(), "0");
  EXPECT_EQ(form_.HiYAxisLabel.text(), "100");
  EXPECT_EQ(form_.XAxisLabel.text(), "Encircled Radius (mm)");
  EXPECT_EQ(form_.YAxisLabel.text(), "% of E");
  for (auto* box : {&form_.XAxisLabel, &form_.LoXAxisLabel, &form_.HiXAxisLabel, &form_.YAxisLabel,
                    &form_.LoYAxisLabel, &form_.HiYAxisLabel})
    EXPECT_TRUE(box->visible()) << box->name().toStdString();
  for (auto* box : {&form_.LoXAxisLabel, &form_.HiXAxisLabel, &form_.YAxisLabel, &form_.LoYAxisLabel,
                    &form_.HiYAxisLabel})
    EXPECT_EQ(box->backColor(), vbBlack) << box->name().toStdString();
  EXPECT_EQ(form_.LegendParaxial.text(), "---- Paraxial");
  EXPECT_TRUE(form_.LegendParaxial.visible());
  EXPECT_TRUE(form_.LegendDLC.visible());
  EXPECT_TRUE(form_.LegendMidPoint.visible());
  EXPECT_TRUE(dialogs_.calls().empty());
  EXPECT_TRUE(state_.skippedSteps.empty());
}

TEST_F(EncircledEnergyPlotTest, LegendsFollowTheFocusCurvesTheLastColumn) {
  struct Case {
    QString focus;
    QString legend;
    bool others;
  };
  const Case cases[] = {{"150", "@ 150", false}, {"Parax", "---- Paraxial", true}, {"", "---- Paraxial", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.focus.toStdString());
    SetHits({{0.01, 0}, {-0.01, 0.002}});
    state_.imaging.SpotFocus = c.focus;
    form_.LegendDLC.setVisible(!c.others);
    form_.LegendMidPoint.setVisible(!c.others);
    plot_.clearDrawn();
    DrawEncircledEnergy(state_, form_, hits_, 3, hits_.IncidentRays);
    EXPECT_EQ(form_.LegendParaxial.text(), c.legend);
    EXPECT_EQ(form_.LegendDLC.visible(), c.others);
    EXPECT_EQ(form_.LegendMidPoint.visible(), c.others);
    EXPECT_EQ(CurveSegments(plot_, RGB(255, 0, 0)).size(), 100u);
    EXPECT_TRUE(CurveSegments(plot_, RGB(0, 128, 0)).empty());
  }
}

TEST_F(EncircledEnergyPlotTest, PointImageGetsASmallRangeAtFullEnergy) {
  SetHits({{0, 0}, {0, 0}, {0, 0}});
  state_.drawing.PlotXHi = 0;  // as the last plot may have left it
  DrawEncircledEnergy(state_, form_, hits_, 3, hits_.IncidentRays);
  EXPECT_FLOAT_EQ(state_.drawing.PlotXHi, 1e-7f);
  EXPECT_EQ(form_.HiXAxisLabel.text(), "1E-07");
  const auto curve = CurveSegments(plot_, RGB(255, 0, 0));
  ASSERT_EQ(curve.size(), 100u);
  for (const DrawnItem& seg : curve) EXPECT_DOUBLE_EQ(seg.y2, 100);
}

TEST_F(EncircledEnergyPlotTest, AiryMarks) {
  // f/5 at 587.6 nm: 1.22 x 587.6e-6 x 5 = 0.00358436 mm, the ring at 0.00481832 mm.
  struct Case {
    const char* units;
    double airy, ring;
    QString airyText, ringText;
  };
  const Case cases[] = {
      {"mm", 0.00358436, 0.00481832, "Airy Disk Radius = 0.00358 mm", "First Max Radius = 0.00482 mm"},
      {"in", 0.00358436 / 25.4, 0.00481832 / 25.4, "Airy Disk Radius = 0.00014 in", "First Max Radius = 0.00019 in"},
  };
  form_.MenuTraceSpotAiry.setChecked(true);
  test::ShowReadOut(state_, ReadOut::FNumber, "5");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    form_.TextUnits.setText(c.units);
    SetHits({{0.004, 0}, {-0.004, 0.001}});
    plot_.clearDrawn();
    DrawEncircledEnergy(state_, form_, hits_, 3, hits_.IncidentRays);
    EXPECT_NEAR(state_.imaging.AiryRadius, c.airy, 1e-12);
    EXPECT_NEAR(state_.imaging.FirstMaxRadius, c.ring, 1e-12);
    std::vector<DrawnItem> dotted;
    for (const DrawnItem& it : Of(plot_, Kind::Line))
      if (it.style == vbDot) dotted.push_back(it);
    ASSERT_EQ(dotted.size(), 2u);
    EXPECT_EQ(dotted[0].colour, QBColor(14));
    EXPECT_NEAR(dotted[0].x1, c.airy, 1e-12);
    EXPECT_EQ(dotted[0].y1, 0);
    EXPECT_EQ(dotted[0].y2, 60);
    EXPECT_EQ(dotted[1].colour, QBColor(11));
    EXPECT_NEAR(dotted[1].x2, c.ring, 1e-12);
    EXPECT_EQ(dotted[1].y2, 40);
    const auto texts = Of(plot_, Kind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, c.airyText);
    EXPECT_EQ(texts[0].colour, QBColor(14));
    EXPECT_EQ(texts[0].y1, 65);
    EXPECT_EQ(texts[1].text, c.ringText);
    EXPECT_EQ(texts[1].colour, QBColor(11));
    EXPECT_EQ(texts[1].y1, 45);
  }
  EXPECT_TRUE(dialogs_.calls().empty());
}

TEST_F(EncircledEnergyPlotTest, HintNineWithoutAnFNumber) {
  SetHits({{0.004, 0}});
  form_.MenuTraceSpotAiry.setChecked(true);
  test::ShowReadOut(state_, ReadOut::FNumber, "");
  DrawEncircledEnergy(state_, form_, hits_, 3, hits_.IncidentRays);
  ASSERT_EQ(dialogs_.calls().size(), 1u);
  EXPECT_EQ(dialogs_.lastTitle(), "Velmora Hint #9");
  EXPECT_EQ(dialogs_.lastPrompt(), kHint9);
  EXPECT_TRUE(Of(plot_, Kind::Text).empty());

  // Not while hints are suppressed, nor while printing, nor without the Airy option.
  state_.settings.SuppressHints = -1;
  DrawEncircledEnergy(state_, form_, hits_, 3, hits_.IncidentRays);
  state_.settings.SuppressHints = 0;
  StartPrinting();
  DrawEncircledEnergy(state_, form_, hits_, 3, hits_.IncidentRays);
  state_.trace.Printing = 0;
  form_.MenuTraceSpotAiry.setChecked(false);
  DrawEncircledEnergy(state_, form_, hits_, 3, hits_.IncidentRays);
  EXPECT_EQ(dialogs_.calls().size(), 1u);
}

TEST_F(EncircledEnergyPlotTest, PrintedPage) {
  Printer& page = StartPrinting();
  ThreePlanes();
  state_.imaging.SpotFocus = "Parax";
  form_.MenuTraceSpotAiry.setChecked(true);
  test::ShowReadOut(state_, ReadOut::FNumber, "5");
  DrawEncircledEnergy(state_, form_, hits_, 5, hits_.IncidentRays);

  const double R = state_.drawing.PlotXHi;
  EXPECT_NEAR(page.ScaleLeft(), -0.2 * R, 1e-9);
  EXPECT_NEAR(page.ScaleTop(), -150, 1e-9);
  EXPECT_NEAR(page.ScaleWidth(), 1.3 * R, 1e-9);
  EXPECT_NEAR(page.ScaleHeight(), 250, 1e-9);
  const auto boxes = Of(page, Kind::Box);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].colour, QBColor(0));
  EXPECT_EQ(boxes[0].y1, -100);
  EXPECT_EQ(boxes[0].y2, 0);

  // The three curves upside down (y grows downwards on the page), pen width 4.
  std::vector<DrawnItem> red;
  for (const DrawnItem& it : Of(page, Kind::Line))
    if (it.colour == RGB(255, 0, 0)) red.push_back(it);
  ASSERT_EQ(red.size(), 100u);
  EXPECT_EQ(red.back().y2, -100);
  EXPECT_EQ(red.back().width, 4);
  // Every curve stays inside the frame, on the page as on the screen.
  for (const Surface* s : {static_cast<const Surface*>(&page), static_cast<const Surface*>(&plot_)})
    for (const OleColor c : {RGB(255, 0, 0), RGB(0, 128, 0), RGB(0, 128, 128)})
      for (const DrawnItem& it : Of(*s, Kind::Line))
        if (it.colour == c) {
          EXPECT_LE(std::max(it.x1, it.x2), R + 1e-12);
          EXPECT_GE(std::min(it.x1, it.x2), 0);
        }

  const std::vector<QString> expected = {
      "---- Paraxial", "---- DLC", "---- Midpoint", "PC",
      "Wavelength  587.6 Helium d      Red nm: 656.3      Blue nm: 486.1", "Object Angle = 0 Deg",
      "    % of", " Incident", "  Energy", "100", "   0", "0", "Encircled Radius (mm)", ".03",
      "", "Airy Disk Radius = 0.00358 mm", "First Max Radius = 0.00482 mm"};
  std::vector<QString> texts = Texts(page);
  ASSERT_EQ(texts.size(), expected.size()) << texts.size();
  EXPECT_TRUE(IsCredit(texts[14])) << texts[14].toStdString();
  texts[14] = "";
  EXPECT_EQ(texts, expected);
  for (const DrawnItem& it : Of(page, Kind::Text)) {
    if (it.text == "---- DLC") {
      EXPECT_EQ(it.colour, RGB(0, 128, 0));
    }
    if (it.text == "PC") {
      EXPECT_EQ(it.colour, QBColor(0));
      EXPECT_NEAR(it.y1, -135, 1e-9);
      EXPECT_EQ(it.x1, 0);
    }
    if (it.text.startsWith("Airy")) {
      EXPECT_EQ(it.colour, QBColor(3));
    }
  }
  // The Airy marks on the page hang below the axis, in grey.
  std::vector<DrawnItem> grey;
  for (const DrawnItem& it : Of(page, Kind::Line))
    if (it.colour == QBColor(8)) grey.push_back(it);
  ASSERT_EQ(grey.size(), 2u);
  EXPECT_EQ(grey[0].y2, -50);
  EXPECT_EQ(grey[1].y2, -40);
  // Dotted: with a thin pen, since a wider one draws solid; the curves' pen comes back after.
  for (const DrawnItem& mark : grey) {
    EXPECT_EQ(mark.style, vbDot);
    EXPECT_EQ(mark.width, 1);
  }
  EXPECT_EQ(page.DrawWidth(), 4);

  ExpectPrintedLegendsClear(page, R);
  EXPECT_TRUE(state_.skippedSteps.empty());
}

// A ring of hits at 0.9 of the range: the curve runs along the axis and climbs at once near the
// right edge, through the lower right corner where the legends stood. Printed, they go where the
// curve leaves room.
TEST_F(EncircledEnergyPlotTest, PrintedLegendsKeepClearOfACurveClimbingAtTheRight) {
  Printer& page = StartPrinting();
  std::vector<std::array<double, 2>> ring;
  for (int i = 0; i < 72; ++i) ring.push_back({0.027 * std::cos(i * 0.0872664626), 0.027 * std::sin(i * 0.0872664626)});
  SetHits(ring, 3);
  state_.imaging.SpotFocus = "Parax";
  DrawEncircledEnergy(state_, form_, hits_, 5, hits_.IncidentRays);
  ASSERT_NEAR(state_.drawing.PlotXHi, 0.03, 1e-6);
  ExpectPrintedLegendsClear(page, state_.drawing.PlotXHi);
}

}  // namespace
}  // namespace vm::test
