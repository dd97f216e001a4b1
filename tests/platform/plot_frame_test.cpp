// The plot frame's routines on a picture box: the scale around the window, the box, the ticks of
// the tenths upright and upside down, the zero mark, placed texts, the curve with its dots,
// lines and unseen moves, and the order in which a plot's step reaches the screen and the page.
// The expected coordinates are worked out by hand from the window and the look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/plot_frame.h"

namespace vm {
namespace {

using Kind = DrawnItem::Kind;

std::vector<DrawnItem> Of(const Surface& s, Kind kind) {
  std::vector<DrawnItem> out;
  for (const DrawnItem& it : s.drawn())
    if (it.kind == kind) out.push_back(it);
  return out;
}

TEST(PlotFrame, ScaleAroundTheWindow) {
  struct Case {
    const char* name;
    PlotWindow window;
    PlotMargins margins;
    double yFactor;
    double left, top, right, bottom;
  } cases[] = {
      // x 2..12 and y 0..100: 1 beside each side, 5 above, 15 below.
      {"upright", {2, 12, 0, 100, 10, 100}, {0.1, 0.05, 0.1, 0.15}, 1, 1, 105, 13, -15},
      // Upside down: the top is -(100 + 50), the bottom -(0 - 100).
      {"upside down", {0, 0.03, 0, 100, 0.03, 100}, {0.2, 0.5, 0.1, 1.0}, -1, -0.006, -150, 0.033, 100},
      // Stretched three times, a negative bottom margin cutting into the window: 3 (1 + 0.5),
      // 3 (-1 + 0.1).
      {"stretched", {-4, 4, -1, 1, 8, 2}, {0.1, 0.25, 0.1, -0.05}, 3, -4.8, 4.5, 4.8, -2.7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(200, 100);
    ScaleAround(canvas, c.window, c.margins, c.yFactor);
    EXPECT_NEAR(canvas.ScaleLeft(), c.left, 1e-12);
    EXPECT_NEAR(canvas.ScaleTop(), c.top, 1e-12);
    EXPECT_NEAR(canvas.ScaleLeft() + canvas.ScaleWidth(), c.right, 1e-12);
    EXPECT_NEAR(canvas.ScaleTop() + canvas.ScaleHeight(), c.bottom, 1e-12);
  }
}

TEST(PlotFrame, BoxIsAnUnfilledOutlineOfTheWindowWhicheverWayUp) {
  for (double sign : {1.0, -1.0}) {
    SCOPED_TRACE(sign);
    Canvas canvas(200, 100);
    canvas.setFillStyle(vbFSSolid);  // what an earlier drawing may have left
    const FrameLook look{kYellow, sign, 1, 9, 0.02, 0.04, 0.01, 0.02, 0};
    FrameBox(canvas, {2, 12, 0, 100, 10, 100}, look);
    const auto boxes = Of(canvas, Kind::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].colour, kYellow);
    EXPECT_EQ(boxes[0].fillStyle, vbFSTransparent);
    EXPECT_EQ(boxes[0].x1, 2);
    EXPECT_EQ(boxes[0].y1, 100 * sign);
    EXPECT_EQ(boxes[0].x2, 12);
    EXPECT_EQ(boxes[0].y2, 0);
  }
}

TEST(PlotFrame, TicksOfTheTenthsAndTheZeroMark) {
  struct Line {
    double x1, y1, x2, y2;
  };
  struct Case {
    const char* name;
    PlotWindow window;
    FrameLook look;
    size_t count;
    // (index, line): some of the lines, in the order drawn.
    std::vector<std::pair<size_t, Line>> lines;
  } cases[] = {
      // Nine tenths each way, x then y per tenth: x tick 5 (line 8) at x 7 rises 4 % of 100,
      // y tick 5 (line 9) at y 50 runs 2 % of 10; the first pair at x 3 and y 10.
      {"framed",
       {2, 12, 0, 100, 10, 100},
       {kYellow, 1, 1, 9, 0.02, 0.04, 0.01, 0.02, 0},
       18,
       {{0, {3, 0, 3, 2}}, {1, {2, 10, 2.1, 10}}, {8, {7, 0, 7, 4}}, {9, {2, 50, 2.2, 50}}, {17, {2, 90, 2.1, 90}}}},
      // Upside down with every tenth from 0 to 10, the middle x tick 6 % high, and the zero
      // mark 4 % below the bottom side (down on the page is +y): x 0 lies within -5..5.
      {"upside down",
       {-5, 5, 0, 100, 10, 100},
       {kBlack, -1, 0, 10, 0.02, 0.06, 0.01, 0.02, -0.04},
       23,
       {{0, {-5, 0, -5, -2}}, {1, {-5, 0, -4.9, 0}}, {10, {0, 0, 0, -6}}, {11, {-5, -50, -4.8, -50}},
        {21, {-5, -100, -4.9, -100}}, {22, {0, 0, 0, 4}}}},
      // An axis without a box: ticks hanging below, no y ticks, the zero mark rising; x 0 lies
      // outside 1..3, so there is no mark.
      {"hanging, 0 outside",
       {1, 3, -1, 1, 2, 2},
       {kYellow, 1, 0, 10, -0.02, -0.06, 0, 0, 0.04},
       11,
       {{0, {1, -1, 1, -1.04}}, {5, {2, -1, 2, -1.12}}, {10, {3, -1, 3, -1.04}}}},
      {"hanging, 0 inside",
       {-1, 1, -1, 1, 2, 2},
       {kYellow, 1, 0, 10, -0.02, -0.06, 0, 0, 0.04},
       12,
       {{5, {0, -1, 0, -1.12}}, {11, {0, -1, 0, -0.92}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(200, 100);
    FrameTicks(canvas, c.window, c.look);
    const auto lines = Of(canvas, Kind::Line);
    ASSERT_EQ(lines.size(), c.count);
    for (const DrawnItem& l : lines) EXPECT_EQ(l.colour, c.look.ink);
    for (const auto& [i, want] : c.lines) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(lines[i].x1, want.x1, 1e-12);
      EXPECT_NEAR(lines[i].y1, want.y1, 1e-12);
      EXPECT_NEAR(lines[i].x2, want.x2, 1e-12);
      EXPECT_NEAR(lines[i].y2, want.y2, 1e-12);
    }
  }
}

TEST(PlotFrame, BottomSideAlone) {
  Canvas canvas(200, 100);
  FrameBottom(canvas, {-1, 1, -0.5, 0.5, 2, 1}, {kBlack, 1, 0, 10, -0.02, -0.06, 0, 0, 0.04});
  const auto lines = Of(canvas, Kind::Line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].x1, -1);
  EXPECT_EQ(lines[0].y1, -0.5);
  EXPECT_EQ(lines[0].x2, 1);
  EXPECT_EQ(lines[0].y2, -0.5);
}

TEST(PlotFrame, CurveOfDotsLinesAndUnseenMoves) {
  const Curve curve = {{CurveStep::Kind::Dot, 0, 1},
                       {CurveStep::Kind::Line, 1, 2},
                       {CurveStep::Kind::Move, 2, 50},
                       {CurveStep::Kind::Line, 3, 4},
                       {CurveStep::Kind::Dot, 5, 6}};
  for (double sign : {1.0, -1.0}) {
    SCOPED_TRACE(sign);
    Canvas canvas(200, 100);
    DrawCurve(canvas, curve, kLightRed, sign);
    const std::vector<DrawnItem>& drawn = canvas.drawn();
    ASSERT_EQ(drawn.size(), 4u);  // the move draws nothing
    const Kind kinds[] = {Kind::Point, Kind::Line, Kind::Line, Kind::Point};
    for (size_t i = 0; i < drawn.size(); ++i) {
      EXPECT_EQ(drawn[i].kind, kinds[i]);
      EXPECT_EQ(drawn[i].colour, kLightRed);
    }
    EXPECT_EQ(drawn[1].x1, 0);  // from the dot
    EXPECT_EQ(drawn[1].y1, sign * 1);
    EXPECT_EQ(drawn[1].y2, sign * 2);
    EXPECT_EQ(drawn[2].x1, 2);  // from where the pen moved unseen
    EXPECT_EQ(drawn[2].y1, sign * 50);
    EXPECT_EQ(drawn[2].x2, 3);
    EXPECT_EQ(drawn[2].y2, sign * 4);
    EXPECT_EQ(drawn[3].y1, sign * 6);
  }
}

TEST(PlotFrame, TextsPlacedAndLinesUnderEachOther) {
  Canvas canvas(400, 300);
  canvas.Scale(0, 100, 10, 0);  // y upwards
  PrintAt(canvas, 2, 80, "A", false);
  EXPECT_GT(canvas.CurrentX(), 2);  // just after the text
  PrintAt(canvas, 3, 70, "B");
  PrintLines(canvas, 4, {"C", "D"});
  const auto texts = Of(canvas, Kind::Text);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0].x1, 2);
  EXPECT_EQ(texts[0].y1, 80);
  EXPECT_EQ(texts[1].x1, 3);
  EXPECT_EQ(texts[1].y1, 70);
  // Each line one text height lower, at x 4.
  const double line = canvas.TextHeight();
  EXPECT_EQ(texts[2].x1, 4);
  EXPECT_NEAR(texts[2].y1, 70 + line, 1e-9);
  EXPECT_EQ(texts[3].x1, 4);
  EXPECT_NEAR(texts[3].y1, 70 + 2 * line, 1e-9);
  EXPECT_LT(line, 0);  // lower on a y-up scale
}

TEST(PlotFrame, EachStepOnTheScreenThenOnThePage) {
  Canvas screen(100, 100);
  Printer page;
  struct Look {
    const char* name;
  };
  const Look onScreen{"screen"}, onPage{"page"};
  struct Case {
    PlotSurfaces surfaces;
    std::vector<std::string> calls;
  } cases[] = {{{&screen, &page}, {"screen", "page"}}, {{&screen, nullptr}, {"screen"}}, {{nullptr, &page}, {"page"}},
               {{nullptr, nullptr}, {}}};
  for (const Case& c : cases) {
    std::vector<std::string> calls;
    c.surfaces.each(onScreen, onPage, [&](Surface& s, const Look& look) {
      calls.push_back(look.name);
      EXPECT_EQ(&s, look.name == std::string("screen") ? static_cast<Surface*>(&screen) : static_cast<Surface*>(&page));
    });
    EXPECT_EQ(calls, c.calls);
  }
}

}  // namespace
}  // namespace vm
