// The ray drawing over the lens drawing, checked on the canvas's list of what was drawn. One
// drawing of the reference lens goes to a PNG to look at.
#include <gtest/gtest.h>

#include <cmath>

#include "app/object_boxes.h"
#include "app/program_db.h"
#include "app/trace_menu_items.h"
#include "display/lens_section.h"
#include "display/ray_drawing.h"
#include "optics/trace_rx.h"
#include "optics/trace_state.h"
#include "optics/wavelength_color.h"
#include "platform/canvas.h"
#include "platform/scripted_dialogs.h"
#include "support/read_outs.h"
#include "support/main_window.h"
#include "support/temp_folder.h"

namespace vm::test {
namespace {

using display::DrawRays;
using optics::WavelengthRGB;

// What the tests set of the main window: the Trace > Draw items and the object row.
struct DrawnWindow : app::TraceMenuItems, app::ObjectBoxes {
  explicit DrawnWindow(MainForm& f) : TraceMenuItems(f), ObjectBoxes(f) {}
};

// The plano-convex reference lens (R 50, n 1.5, 5 thick, 20 mm pupil, f = 100) drawn on a
// plot 80 mm high with its first vertex 50 mm left of the centre.
class RayDrawingTest : public testing::Test {
 protected:
  static constexpr double kSpan = 80, kAspect = 1.42, kX1 = -50;

  void SetUp() override {
    w_.show(ReferencePlanoConvex());
    state_.app.PlotAspect = static_cast<float>(kAspect);
    state_.drawing.PlotSpan = static_cast<float>(kSpan);
    form_.MenuTraceDrawMarginal.setChecked(true);
    form_.MenuTraceDrawZonal.setChecked(false);
    form_.MenuTraceDrawChromatic.setChecked(false);
    form_.MenuTraceDrawOblique.setChecked(false);
    form_.MenuTraceDrawParaxial.setChecked(false);
    canvas_.Scale(-kAspect * kSpan, kSpan / 2, kAspect * kSpan, -kSpan / 2);
    state_.drawing.VertexX[1] = kX1;
    state_.drawing.VertexX[2] = kX1 + 5;
  }

  std::vector<DrawnItem> items(const Surface& s, DrawnItem::Kind kind, OleColor colour) const {
    std::vector<DrawnItem> out;
    for (const auto& it : s.drawn())
      if (it.kind == kind && it.colour == colour) out.push_back(it);
    return out;
  }

  MainWindow w_;
  AppState& state_ = w_.state;
  ScriptedDialogs& dialogs_ = w_.dialogs;
  DrawnWindow form_{w_.form};
  Canvas& canvas_ = w_.plot;
};

TEST_F(RayDrawingTest, MarginalPairMeetsInItsImagePoint) {
  optics::TraceRx(state_, RayCode::Paraxial, RayCode::ChiefBlue);  // draws at the end of the pass
  const OleColor d = WavelengthRGB(587.6f);
  const auto lines = items(canvas_, DrawnItem::Kind::Line, d);
  ASSERT_EQ(lines.size(), 6u);  // two rays: object side, through the glass, to the image
  const double sag = 50 - std::sqrt(50.0 * 50 - 10.0 * 10);
  // From the left edge, parallel to the axis, to the pupil's edge on surface 1.
  EXPECT_NEAR(lines[0].x1, -kAspect * kSpan, 1e-4);  // PlotAspect is a Single
  EXPECT_NEAR(lines[0].y1, 10, 1e-6);
  EXPECT_NEAR(lines[0].x2, kX1 + sag, 1e-5);
  EXPECT_NEAR(lines[0].y2, 10, 1e-6);
  EXPECT_NEAR(lines[3].y1, -10, 1e-6);
  // Both rays end in the marginal image point on the axis, L' = 95.495765 behind the flat.
  const double imageX = kX1 + 5 + 95.495765;
  EXPECT_NEAR(lines[2].x2, imageX, 1e-4);
  EXPECT_NEAR(lines[2].y2, 0, 1e-6);
  EXPECT_DOUBLE_EQ(lines[5].x2, lines[2].x2);
  EXPECT_DOUBLE_EQ(lines[5].y2, lines[2].y2);
  EXPECT_EQ(state_.rays.RayColor, d);
  for (const auto& l : lines) EXPECT_EQ(l.width, 1);
}

TEST_F(RayDrawingTest, ReferenceLensToPng) {
  // The lens itself, as the drawing driver draws it, then the rays over it.
  display::SectionInput in;
  auto row = [](int surf, const char* type, const char* medium, double r, double x, double n) {
    display::SectionRow s;
    s.Surf = surf;
    s.Type = QString::fromLatin1(type);
    s.Medium = QString::fromLatin1(medium);
    s.Diameter = 25.0;
    s.R_of_C = r;
    s.Ecc = 0.0;
    s.BVal = 0.0;
    s.CVal = 0.0;
    s.DVal = 0.0;
    s.mAxis = 0.0;
    s.XDist = x;
    s.YDist = 0.0;
    s.N = n;
    return s;
  };
  in.rows = {row(1, "Sphere", "N-BK7", 50, 0, 1.5), row(2, "Flat", "AIR", 0, 5, 1.0)};
  in.xo = kX1;
  in.plotAspect = kAspect;
  in.plotSpan = kSpan;
  std::array<int16_t, engine::kMaxSurf + 1> direction{};
  display::CurrentSurfaceValues cur;
  display::DrawSection(canvas_, nullptr, in, state_.drawing, direction, cur);
  ASSERT_NEAR(state_.drawing.VertexX[2] - state_.drawing.VertexX[1], 5, 1e-9);

  form_.MenuTraceDrawZonal.setChecked(true);
  form_.MenuTraceDrawParaxial.setChecked(true);
  optics::TraceRx(state_, RayCode::Paraxial, RayCode::ChiefBlue);

  // The paraxial mark: 17 points across the axis at l' = 96.666667 behind the flat.
  const auto marks = items(canvas_, DrawnItem::Kind::Point, RGB(255, 0, 255));
  ASSERT_EQ(marks.size(), 17u);
  EXPECT_NEAR(marks[8].x1, state_.drawing.VertexX[2] + 96.666667, 1e-5);
  EXPECT_NEAR(marks[0].y1, -8 * kSpan / 80, 1e-9);
  EXPECT_NEAR(marks[16].y1, 8 * kSpan / 80, 1e-9);
  EXPECT_EQ(items(canvas_, DrawnItem::Kind::Line, WavelengthRGB(587.6f)).size(), 12u);

  const QString png = outputDir() + "/ray_drawing_plano_convex.png";
  ASSERT_TRUE(canvas_.image().save(png));
}

TEST_F(RayDrawingTest, SpotDiagramOnShowDrawsNothing) {
  optics::TraceRx(state_, RayCode::Paraxial, RayCode::ChiefBlue);
  display::ScreenState& screen = state_.drawing.Screen;
  for (const char* plane : {"@ 95.5 mm", "Parax", "DLC", "Midpoint"}) {
    SCOPED_TRACE(plane);
    canvas_.clearDrawn();
    screen.setTopY(display::ScreenShows::SpotDiagram, plane);  // as the spot diagram leaves it
    DrawRays(state_, *optics::CurrentWorkingCopy(state_));
    EXPECT_TRUE(canvas_.drawn().empty());
  }
  // No plot, or an XY plot's top limit in the box.
  for (const display::ScreenShows topY : {display::ScreenShows::Lens, display::ScreenShows::XYPlot}) {
    SCOPED_TRACE(static_cast<int>(topY));
    canvas_.clearDrawn();
    screen.setTopY(topY);
    DrawRays(state_, *optics::CurrentWorkingCopy(state_));
    EXPECT_FALSE(canvas_.drawn().empty());
  }
}

TEST_F(RayDrawingTest, ReadOutWithoutANumberIsNoRealImage) {
  optics::TraceRx(state_, RayCode::Paraxial, RayCode::ChiefBlue);
  for (const char* text : {"", "INF"}) {
    SCOPED_TRACE(text);
    test::ShowReadOut(state_, ReadOut::MarginalL, text);
    canvas_.clearDrawn();
    DrawRays(state_, *optics::CurrentWorkingCopy(state_));
    const auto lines = items(canvas_, DrawnItem::Kind::Line, WavelengthRGB(587.6f));
    ASSERT_EQ(lines.size(), 6u);
    // Drawn on along the exit slope to the right edge, not to an image point.
    EXPECT_NEAR(lines[2].x2, kAspect * kSpan, 1e-4);
    EXPECT_NEAR(lines[5].x2, kAspect * kSpan, 1e-4);
    EXPECT_LT(lines[2].y2, 0);  // the top ray has crossed the axis
    EXPECT_GT(lines[5].y2, 0);
  }
}

TEST_F(RayDrawingTest, PrintedCopyIsMirroredInY) {
  TempFolder tmp;
  state_.app.printer = std::make_unique<Printer>();
  Printer& printer = *state_.app.printer;
  printer.setOutputFile(tmp.file("rays.pdf"));
  state_.trace.Printing = -1;
  optics::TraceRx(state_, RayCode::Paraxial, RayCode::ChiefBlue);
  const OleColor d = WavelengthRGB(587.6f);
  const auto screen = items(canvas_, DrawnItem::Kind::Line, d);
  const auto paper = items(printer, DrawnItem::Kind::Line, d);
  ASSERT_EQ(paper.size(), screen.size());
  for (size_t k = 0; k < paper.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_DOUBLE_EQ(paper[k].x1, screen[k].x1);
    EXPECT_DOUBLE_EQ(paper[k].y1, -screen[k].y1);
    EXPECT_DOUBLE_EQ(paper[k].y2, -screen[k].y2);
    EXPECT_EQ(paper[k].width, 3);
  }
  EXPECT_EQ(printer.DrawWidth(), 4);  // the size of the mark's printed points
  printer.EndDoc();
}

TEST_F(RayDrawingTest, FiniteObjectWithHeightDrawsTheObjectPinButNoImagePinWithoutOblique) {
  form_.MenuTraceDrawMarginal.setChecked(false);  // an object height draws the pair anyway
  form_.TextObjectDistance.setText("-150");
  form_.TextObjectHeight.setText("5");
  optics::TraceRx(state_, RayCode::Paraxial, RayCode::ChiefBlue);
  ASSERT_NE(state_.trace.results().objHeight, 0);
  const auto rays = items(canvas_, DrawnItem::Kind::Line, WavelengthRGB(587.6f));
  ASSERT_EQ(rays.size(), 6u);
  // The axial rays start at the axial object point 150 left of the first vertex.
  EXPECT_NEAR(rays[0].x1, kX1 - 150, 1e-4);
  EXPECT_NEAR(rays[0].y1, 0, 1e-6);
  const auto stick = items(canvas_, DrawnItem::Kind::Line, RGB(192, 192, 192));
  const auto ball = items(canvas_, DrawnItem::Kind::Circle, RGB(192, 192, 192));
  // The field curvature read-out is smaller than the image height: the object pin, 0.7 h
  // high with a ball of 0.15 h on its end; no oblique image B, so no image pin.
  ASSERT_EQ(stick.size(), 1u);
  EXPECT_NEAR(stick[0].x1, kX1 - 150, 1e-9);
  EXPECT_NEAR(stick[0].y2, 3.5, 1e-9);
  ASSERT_EQ(ball.size(), 1u);
  EXPECT_NEAR(ball[0].y1, 4.25, 1e-9);
  EXPECT_NEAR(ball[0].radius, 0.75, 1e-9);
}

}  // namespace
}  // namespace vm::test
