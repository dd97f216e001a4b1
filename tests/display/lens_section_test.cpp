// The section walk and the drawing of each surface, checked on the canvas's list of what was
// drawn (user units): vertices along the axis, outline points against the sag formula, styles,
// element edges, the current-surface marker, the axis and the printed copy.
#include <gtest/gtest.h>

#include <cmath>

#include "display/lens_section.h"

namespace vm::display {
namespace {

const double kHalfPi = 2.0 * std::atan(1.0);

SectionRow Row(int surf, const char* type, const char* medium, double dia, double r,
               double xDist, double n, double tilt = 0, double ecc = 0, double yDist = 0) {
  SectionRow row;
  row.Surf = surf;
  row.Type = type;
  row.Medium = medium;
  row.Diameter = dia;
  row.R_of_C = r;
  row.Ecc = ecc;
  row.BVal = 0.0;
  row.CVal = 0.0;
  row.DVal = 0.0;
  row.mAxis = tilt;
  row.XDist = xDist;
  row.YDist = yDist;
  row.N = n;
  return row;
}

// A plot of the Medium layout (aspect 1.42) spanning `span` units from top to bottom.
struct Plot {
  explicit Plot(double span, double aspect = 1.42) : canvas(852, 600) {
    canvas.setBackColor(vbWhite);
    canvas.Scale(-aspect * span, span / 2, aspect * span, -span / 2);
  }
  Canvas canvas;
};

struct Walk {
  DrawingState state;
  std::array<int16_t, engine::kMaxSurf + 1> direction{};
  CurrentSurfaceValues cur;
  SectionResult result;
};

Walk RunWalk(Surface& plot, Surface* page, const SectionInput& in) {
  Walk w;
  w.result = DrawSection(plot, page, in, w.state, w.direction, w.cur);
  return w;
}

std::vector<DrawnItem> Lines(const Surface& s, OleColor colour, int width = -1) {
  std::vector<DrawnItem> out;
  for (const auto& it : s.drawn())
    if (it.kind == DrawnItem::Kind::Line && it.colour == colour && (width < 0 || it.width == width))
      out.push_back(it);
  return out;
}

double SphereSag(double r, double y) { return r - (r > 0 ? 1 : -1) * std::sqrt(r * r - y * y); }

SectionInput Singlet() {
  // A plano-convex singlet: R 51.5, centre thickness 3.6, diameter 25.4 (mm).
  SectionInput in;
  in.rows = {Row(1, "Sphere", "N-BK7", 25.4, 51.5, 0, 1.5168),
             Row(2, "Flat", "AIR", 25.4, 0, 3.6, 1.0)};
  in.xo = -20;
  in.yo = 1;
  in.plotSpan = 41.91;
  in.marker.curSurf = 1;
  return in;
}

TEST(DrawSection, SingletVerticesOutlinesAndEdges) {
  Plot plot(41.91);
  const SectionInput in = Singlet();
  const Walk w = RunWalk(plot.canvas, nullptr, in);
  EXPECT_EQ(w.result.end, WalkEnd::Rows);
  EXPECT_EQ(w.result.n, 2);
  EXPECT_EQ(w.result.dia1, 25.4);
  EXPECT_DOUBLE_EQ(w.state.VertexX[1], -20);
  EXPECT_DOUBLE_EQ(w.state.VertexY[1], 1);
  EXPECT_DOUBLE_EQ(w.state.VertexX[2], -16.4);
  EXPECT_DOUBLE_EQ(w.state.VertexY[2], 1);
  EXPECT_EQ(w.direction[1], 1);
  EXPECT_EQ(w.direction[2], 1);

  // Teal outlines drawn dotted at width 1, 201 segments each, then the two edges solid.
  const auto teal = Lines(plot.canvas, kTeal);
  ASSERT_EQ(teal.size(), 201u + 201u + 2u);
  for (size_t k = 0; k < 402; ++k) {
    EXPECT_EQ(teal[k].width, 1);
    EXPECT_EQ(teal[k].style, vbDot);
    EXPECT_EQ(teal[k].drawMode, vbCopyPen);
  }
  // Surface 1 against the sag formula, sample by sample.
  for (int i = -100; i <= 100; i += 25) {
    const double y = i * 12.7 / 100;
    const DrawnItem& seg = teal[static_cast<size_t>(i + 100)];
    EXPECT_NEAR(seg.x2, -20 + SphereSag(51.5, y), 1e-12) << "i=" << i;
    EXPECT_NEAR(seg.y2, 1 + y, 1e-12) << "i=" << i;
  }
  // The polyline starts with its first point alone.
  EXPECT_EQ(teal[0].x1, teal[0].x2);
  EXPECT_EQ(teal[0].y1, teal[0].y2);
  // Edges: lower rim of 2 to lower rim of 1, upper rim to upper rim.
  const DrawnItem& lower = teal[402];
  const DrawnItem& upper = teal[403];
  EXPECT_EQ(lower.style, vbSolid);
  EXPECT_NEAR(lower.x1, -16.4, 1e-12);
  EXPECT_NEAR(lower.y1, 1 - 12.7, 1e-12);
  EXPECT_NEAR(lower.x2, -20 + SphereSag(51.5, 12.7), 1e-12);
  EXPECT_NEAR(lower.y2, 1 - 12.7, 1e-12);
  EXPECT_NEAR(upper.y1, 1 + 12.7, 1e-12);
  EXPECT_NEAR(upper.y2, 1 + 12.7, 1e-12);

  // The grey dotted axis: from the left edge at the reference height through both vertices,
  // then on to the right edge.
  const auto axis = Lines(plot.canvas, kGrey);
  ASSERT_EQ(axis.size(), 3u);
  EXPECT_NEAR(axis[0].x1, -1.42 * 41.91, 1e-9);
  EXPECT_DOUBLE_EQ(axis[0].y1, 1);
  EXPECT_DOUBLE_EQ(axis[0].x2, -20);
  EXPECT_DOUBLE_EQ(axis[1].x2, -16.4);
  EXPECT_DOUBLE_EQ(axis[2].x1, -16.4);
  EXPECT_NEAR(axis[2].x2, 1.42 * 41.91, 1e-9);
  EXPECT_DOUBLE_EQ(axis[2].y2, 1);
  for (const auto& a : axis) EXPECT_EQ(a.style, vbDot);

  EXPECT_DOUBLE_EQ(w.cur.SurfN, 1.0);
  EXPECT_EQ(w.cur.SurfType, "Flat");
}

TEST(DrawSection, CurrentSurfaceMarkerOnlyWhereAllowed) {
  struct Case {
    const char* name;
    int curSurf;
    bool black, moveArmed;
    size_t markerLines;
  };
  const Case cases[] = {
      {"surface 2 on white", 2, false, false, 6},
      {"surface 1 never", 1, false, false, 0},
      {"black trace display", 2, true, false, 0},
      {"move armed", 2, false, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Plot plot(41.91);
    SectionInput in = Singlet();
    in.marker = {c.curSurf, c.black, c.moveArmed};
    RunWalk(plot.canvas, nullptr, in);
    const auto grey = Lines(plot.canvas, kGrey);
    // The axis has 3 segments; the marker's lines come before the last two.
    ASSERT_EQ(grey.size(), 3 + c.markerLines);
    if (c.markerLines == 0) continue;
    const double S = 41.91;
    // Upper triangle first: tip at 1.16 x the rim height above the vertex, barbs further up.
    EXPECT_NEAR(grey[1].x1, -16.4, 1e-12);
    EXPECT_NEAR(grey[1].y1, 1 + 1.16 * 12.7, 1e-12);
    EXPECT_NEAR(grey[1].x2, -16.4 + 0.01 * S, 1e-12);
    EXPECT_NEAR(grey[1].y2, 1 + 1.16 * 12.7 + 0.03 * S, 1e-12);
    EXPECT_NEAR(grey[2].x2, -16.4 - 0.01 * S, 1e-12);
    EXPECT_NEAR(grey[3].x2, grey[1].x1, 1e-12);
    EXPECT_NEAR(grey[3].y2, grey[1].y1, 1e-12);
    // Then the lower one, below the rim.
    EXPECT_NEAR(grey[4].y1, 1 - 1.16 * 12.7, 1e-12);
    EXPECT_NEAR(grey[4].y2, 1 - 1.16 * 12.7 - 0.03 * S, 1e-12);
    for (size_t k = 1; k <= 6; ++k) {
      EXPECT_EQ(grey[k].width, 1);
      EXPECT_EQ(grey[k].style, vbSolid);
    }
  }
}

TEST(DrawSection, ConcaveMirrorSendsTheAxisBack) {
  // A parabolic primary (R -800, diameter 100) and a focal plane 400 in front of it.
  Plot plot(240);
  SectionInput in;
  in.rows = {Row(1, "Parabola", "MIRROR", 100, -800, 0, -1, 0, 1),
             Row(2, "Flat", "AIR", 20, 0, -400, 1)};
  in.xo = 150;
  in.plotSpan = 240;
  in.marker.curSurf = 1;
  const Walk w = RunWalk(plot.canvas, nullptr, in);
  EXPECT_EQ(w.direction[1], -1);
  EXPECT_EQ(w.direction[2], -1);
  EXPECT_DOUBLE_EQ(w.state.VertexX[2], -250);
  EXPECT_DOUBLE_EQ(w.cur.SurfN, 1.0);

  // The mirror: grey, 2 wide, its points on the parabola z = y^2 / (2R).
  const auto mirror = Lines(plot.canvas, kGrey, 2);
  ASSERT_EQ(mirror.size(), 201u);
  for (int i = -100; i <= 100; i += 20) {
    const double y = i * 50.0 / 100;
    EXPECT_NEAR(mirror[static_cast<size_t>(i + 100)].x2, 150 + y * y / -1600, 1e-12);
  }
  // Nothing joins a mirror to its neighbours.
  EXPECT_EQ(Lines(plot.canvas, kTeal).size(), 201u);
  // The axis runs back to the left edge.
  const auto axis = Lines(plot.canvas, kGrey, 1);
  ASSERT_EQ(axis.size(), 3u);
  EXPECT_NEAR(axis[2].x2, -1.42 * 240, 1e-9);
  EXPECT_NEAR(axis[2].y2, 0, 1e-12);
}

TEST(DrawSection, TiltedFoldMirrorTurnsTheAxisUp) {
  // A window, a plane mirror tilted 45 degrees 50 further on, and an image plane 30 above.
  Plot plot(100);
  SectionInput in;
  in.rows = {Row(1, "Flat", "AIR", 20, 0, 0, 1), Row(2, "Flat", "MIRROR", 30, 0, 50, -1, 45),
             Row(3, "Flat", "AIR", 20, 0, -30, 1)};
  in.xo = -40;
  in.plotSpan = 100;
  in.axisAngle[2] = -kHalfPi;  // the trace's axis after the fold (light going up, Direction -1)
  in.axisAngle[3] = -kHalfPi;
  in.marker.curSurf = 1;
  const Walk w = RunWalk(plot.canvas, nullptr, in);
  EXPECT_DOUBLE_EQ(w.state.VertexX[2], 10);
  EXPECT_DOUBLE_EQ(w.state.VertexY[2], 0);
  EXPECT_NEAR(w.state.VertexX[3], 10, 1e-12);
  EXPECT_NEAR(w.state.VertexY[3], 30, 1e-12);
  EXPECT_EQ(w.direction[3], -1);
  EXPECT_EQ(w.result.tiltedRefractor, 0);

  // The mirror's outline runs at 45 degrees through its vertex, from lower left to upper right.
  const auto mirror = Lines(plot.canvas, kGrey, 2);
  ASSERT_EQ(mirror.size(), 201u);
  const double h = 15 / std::sqrt(2.0);
  EXPECT_NEAR(mirror.front().x2, 10 - h, 1e-12);
  EXPECT_NEAR(mirror.front().y2, -h, 1e-12);
  EXPECT_NEAR(mirror.back().x2, 10 + h, 1e-12);
  EXPECT_NEAR(mirror.back().y2, h, 1e-12);
  // The image plane lies across the turned axis: horizontal through (10, 30).
  const auto teal = Lines(plot.canvas, kTeal);
  ASSERT_EQ(teal.size(), 402u);
  EXPECT_NEAR(teal[201].x2, 10 - 10, 1e-12);
  EXPECT_NEAR(teal[201].y2, 30, 1e-12);
  EXPECT_NEAR(teal.back().x2, 10 + 10, 1e-12);
  EXPECT_NEAR(teal.back().y2, 30, 1e-12);
  // The axis ends straight up at the top edge.
  const auto axis = Lines(plot.canvas, kGrey, 1);
  ASSERT_EQ(axis.size(), 4u);
  EXPECT_NEAR(axis[3].x2, 10, 1e-12);
  EXPECT_NEAR(axis[3].y2, 50, 1e-12);
}

TEST(DrawSection, IrisDrawsOnlyItsBlades) {
  Plot plot(20);
  SectionInput in;
  in.rows = {Row(1, "Iris", "AIR", 10, 0, 0, 1), Row(2, "Flat", "N-BK7", 10, 0, 5, 1.5),
             Row(3, "Flat", "AIR", 10, 0, 2, 1)};
  in.plotSpan = 20;
  in.marker.curSurf = 1;
  RunWalk(plot.canvas, nullptr, in);
  const auto iris = Lines(plot.canvas, kDarkOrange);
  ASSERT_EQ(iris.size(), 52u);  // samples -125..-100 and 100..125
  for (const auto& seg : iris) {
    EXPECT_EQ(seg.width, 2);
    EXPECT_GE(std::abs(seg.y2), 5 - 1e-12);
    EXPECT_LE(std::abs(seg.y2), 6.25 + 1e-12);
  }
  // The plate behind the iris keeps its edges; none joins the iris.
  EXPECT_EQ(Lines(plot.canvas, kTeal).size(), 201u + 201u + 2u);
}

TEST(DrawSection, EdgesOnlyInsideGlass) {
  // Surface 1 into glass, 2 into air, 3 into glass, 4 a TIR face, 5 into air.
  Plot plot(40);
  SectionInput in;
  in.rows = {Row(1, "Sphere", "N-BK7", 10, 40, 0, 1.5), Row(2, "Flat", "AIR", 10, 0, 2, 1),
             Row(3, "Flat", "N-BK7", 10, 0, 2, 1.5), Row(4, "Flat", "TIR", 10, 0, 3, -1),
             Row(5, "Flat", "AIR", 10, 0, -3, 1)};
  in.plotSpan = 40;
  in.marker.curSurf = 1;
  RunWalk(plot.canvas, nullptr, in);
  const auto solid = [&] {
    std::vector<DrawnItem> out;
    for (const auto& it : Lines(plot.canvas, kTeal))
      if (it.style == vbSolid) out.push_back(it);
    return out;
  }();
  // Edges 2-1, 4-3 (a face followed by a TIR face keeps its edges) and 5-4.
  ASSERT_EQ(solid.size(), 6u);
  EXPECT_NEAR(solid[0].x1, 2, 1e-12);
  EXPECT_NEAR(solid[2].x1, 7, 1e-12);
  EXPECT_NEAR(solid[2].x2, 4, 1e-12);
  EXPECT_NEAR(solid[4].x1, 4, 1e-12);
  EXPECT_NEAR(solid[4].x2, 7, 1e-12);
}

TEST(DrawSection, OutlineEndingEarlyGetsNoEdgesAndNoMarker) {
  // Surface 2 (R 4) is smaller than its aperture (diameter 10): nothing of it is drawn, and
  // neither the glass in front nor the face behind is joined to it, nor to the origin.
  Plot plot(40);
  SectionInput in;
  in.rows = {Row(1, "Flat", "N-BK7", 10, 0, 0, 1.5), Row(2, "Sphere", "N-BK7", 10, 4, 2, 1.5),
             Row(3, "Flat", "AIR", 10, 0, 2, 1)};
  in.plotSpan = 40;
  in.marker.curSurf = 2;
  RunWalk(plot.canvas, nullptr, in);
  EXPECT_EQ(Lines(plot.canvas, kTeal).size(), 402u);  // the two flats, no edge at all
  EXPECT_EQ(Lines(plot.canvas, kGrey).size(), 4u);     // the axis only: no marker
}

TEST(DrawSection, PrintedCopyIsUprightWithPagePens) {
  Plot plot(41.91);
  Canvas page(800, 800);
  page.Scale(-75, -42, 75, 155);
  SectionInput in = Singlet();
  in.marker.curSurf = 2;
  in.rows[1].Medium = "MIRROR";
  in.rows[1].N = -1.0;
  RunWalk(plot.canvas, &page, in);
  // Outline of surface 1 at page width 4, the mirror at 8, y negated; no marker on the page.
  const auto teal = Lines(page, kTeal);
  ASSERT_EQ(teal.size(), 201u);
  EXPECT_EQ(teal[0].width, 4);
  EXPECT_NEAR(teal[0].y2, -(1 - 12.7), 1e-12);
  const auto mirror = Lines(page, kGrey);
  ASSERT_EQ(mirror.size(), 201u);
  EXPECT_EQ(mirror[0].width, 8);
  const auto axis = Lines(page, vbBlack);
  ASSERT_EQ(axis.size(), 3u);
  EXPECT_DOUBLE_EQ(axis[0].y1, -1);
  EXPECT_EQ(axis[0].style, vbDot);
  EXPECT_EQ(axis[0].width, 1);
}

TEST(DrawSection, StopsWhereTheDriverMustStop) {
  struct Case {
    const char* name;
    SectionRow bad;
    WalkEnd end;
    int n;
  };
  SectionRow nullIndex = Row(2, "Flat", "FOO", 10, 0, 2, 1);
  nullIndex.N = Value::null();
  const Case cases[] = {
      {"row under construction", Row(2, "New", "AIR", 10, 0, 2, 1), WalkEnd::NewRow, 1},
      {"tilt above 89", Row(2, "Flat", "AIR", 10, 0, 2, 1, 90), WalkEnd::TiltLimit, 1},
      {"index missing", nullIndex, WalkEnd::NullIndex, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Plot plot(40);
    SectionInput in;
    in.rows = {Row(1, "Flat", "AIR", 10, 0, 0, 1), c.bad, Row(3, "Flat", "AIR", 10, 0, 2, 1)};
    in.plotSpan = 40;
    const Walk w = RunWalk(plot.canvas, nullptr, in);
    EXPECT_EQ(w.result.end, c.end);
    EXPECT_EQ(w.result.n, c.n);
    // Surface 1 and its axis segment stay; no final axis segment.
    EXPECT_EQ(Lines(plot.canvas, kTeal).size(), 201u);
    EXPECT_EQ(Lines(plot.canvas, kGrey).size(), 1u);
  }
  Plot plot(40);
  SectionInput in;
  in.rows = {Row(1, "Flat", "AIR", 10, 0, 0, 1, 2)};
  const Walk w = RunWalk(plot.canvas, nullptr, in);
  EXPECT_EQ(w.result.end, WalkEnd::TiltedFirst);
  EXPECT_TRUE(plot.canvas.drawn().empty());
}

TEST(DrawSection, RowsBeyond99EndTheWalk) {
  Plot plot(40);
  SectionInput in;
  for (int s = 1; s <= 101; ++s) in.rows.push_back(Row(s, "Flat", "AIR", 1, 0, s == 1 ? 0 : 0.1, 1));
  in.plotSpan = 40;
  const Walk w = RunWalk(plot.canvas, nullptr, in);
  EXPECT_EQ(w.result.end, WalkEnd::Rows);
  EXPECT_TRUE(w.result.beyond99);
  EXPECT_EQ(w.result.n, 99);
  EXPECT_EQ(Lines(plot.canvas, kTeal).size(), 99u * 201u);
  EXPECT_NEAR(w.state.VertexX[99], 9.8, 1e-9);
  EXPECT_EQ(Lines(plot.canvas, kGrey).size(), 100u);  // 99 segments and the final one
}

TEST(DrawSection, RestoreTiltBehindATiltedPlate) {
  // A plate of index 1.5 whose first face is tilted 10 degrees and whose second is not.
  const double t = 10.0 * std::atan(1.0) / 45.0;
  const double expected = std::round(std::asin(std::sin(t) / 1.5) * 180 / M_PI * 1000) / 1000;
  struct Case {
    double secondTilt;
    bool flag;
  };
  for (const Case c : {Case{0, true}, Case{expected, false}}) {
    SCOPED_TRACE(c.secondTilt);
    Plot plot(40);
    SectionInput in;
    in.rows = {Row(1, "Flat", "AIR", 10, 0, 0, 1), Row(2, "Flat", "N-BK7", 10, 0, 5, 1.5, 10),
               Row(3, "Flat", "AIR", 10, 0, 3, 1, c.secondTilt)};
    in.plotSpan = 40;
    const Walk w = RunWalk(plot.canvas, nullptr, in);
    EXPECT_EQ(w.result.restoreFlag, c.flag);
    EXPECT_EQ(w.result.tiltedRefractor, -1);
    EXPECT_DOUBLE_EQ(w.state.RestoreTiltDeg[3].number(), expected);
    // The thickness is along the normal of the tilted face: the axis path is longer.
    EXPECT_NEAR(w.state.VertexX[3] - w.state.VertexX[2],
                3 / std::cos(std::asin(std::sin(t) / 1.5)), 1e-12);
  }
}

TEST(PlotSpanFor, FromTheScaleFactorInInches) {
  EXPECT_FLOAT_EQ(PlotSpanFor(1.65, false), static_cast<float>(1.65 * 25.4));
  EXPECT_FLOAT_EQ(PlotSpanFor(3, true), 3.0f);
  EXPECT_FLOAT_EQ(PlotSpanFor(0, true), 4.0f);
  EXPECT_FLOAT_EQ(PlotSpanFor(0, false), 10.0f);
  EXPECT_DOUBLE_EQ(SFactorFromDiameter(25.4, false), 2.0);
  EXPECT_DOUBLE_EQ(SFactorFromDiameter(1.5, true), 3.0);
}

TEST(FinalAxisEnd, ToTheEdgeOfThePlot) {
  const double span = 10, aspect = 1.5;
  // Forward, slanting: along the axis to the right edge.
  QPointF e = FinalAxisEnd(0.1, 1, QPointF(1, 2), 0, aspect, span);
  EXPECT_DOUBLE_EQ(e.x(), 15);
  EXPECT_NEAR(e.y(), 2 + 14 * std::tan(0.1), 1e-12);
  // Light returning after a mirror: to the left edge.
  e = FinalAxisEnd(0, -1, QPointF(1, 2), 0, aspect, span);
  EXPECT_DOUBLE_EQ(e.x(), -15);
  EXPECT_DOUBLE_EQ(e.y(), 2);
  // Beyond a right angle the sense turns again.
  e = FinalAxisEnd(3.0, 1, QPointF(0, 0), 0, aspect, span);
  EXPECT_DOUBLE_EQ(e.x(), -15);
  // Exactly vertical: straight to the top or bottom edge.
  e = FinalAxisEnd(kHalfPi, 1, QPointF(3, 1), -0.2, aspect, span);
  EXPECT_DOUBLE_EQ(e.x(), 3);
  EXPECT_DOUBLE_EQ(e.y(), -5);
  // Nearly vertical: clamped.
  e = FinalAxisEnd(kHalfPi - 1e-12, 1, QPointF(0, 0), 0, aspect, span);
  EXPECT_DOUBLE_EQ(e.y(), 1e7);
}

}  // namespace
}  // namespace vm::display
