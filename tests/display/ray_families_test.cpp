// Each ray family the drawing draws, drawn from its own rays: every drawn ray of the Cooke
// triplet at 20 degrees goes through the points the trace found for its code at every surface,
// ends where the trace put the code's image point, and has its line's colour. The trace's own
// numbers (RayX, RayY, EndLocalZ, EndLocalY of the code) are the expectation: a family drawn
// from another family's ray columns goes through points of other rays.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/main_form.h"
#include "app/main_grids.h"
#include "app/object_boxes.h"
#include "app/trace_menu_items.h"
#include "display/draw_rx.h"
#include "display/drawing_state.h"
#include "display/ray_drawing.h"
#include "optics/trace_rx.h"
#include "optics/trace_state.h"
#include "optics/wavelength_color.h"
#include "platform/canvas.h"
#include "support/main_window.h"

namespace vm::test {
namespace {

using engine::RayCode;

// What the test sets and reads of the main window.
struct FamilyWindow : app::TraceMenuItems, app::ObjectBoxes, app::MainGrids {
  explicit FamilyWindow(MainForm& f) : TraceMenuItems(f), ObjectBoxes(f), MainGrids(f) {}
};

struct Point {
  double x, y;
};

// A point given in the frame arriving at surface s (turned by the axis angle before s), on the
// drawing: the vertex of s plus the point turned by that angle.
Point Placed(const AppState& state, int s, int frameSurf, double z, double y) {
  const double g = state.trace.results().axisAngle[static_cast<size_t>(frameSurf)];
  return {state.drawing.VertexX[static_cast<size_t>(s)] + std::cos(g) * z - std::sin(g) * y,
          state.drawing.VertexY[static_cast<size_t>(s)] + std::sin(g) * z + std::cos(g) * y};
}

// One drawn ray: its code and the light whose colour it is drawn in.
struct DrawnRay {
  RayCode code;
  engine::RayLight light;
};

// A family: the Trace > Draw item that asks for it and its rays in the order they are drawn.
struct Family {
  const char* name;
  forms::MenuItem& (*item)(FamilyWindow&);
  std::vector<DrawnRay> rays;
};

TEST(RayFamilies, EachDrawnRayGoesThroughTheTracedPointsOfItsCode) {
  MainWindow w;
  w.showStored("Cooke Triplet f/4 50mm");
  AppState& state = w.state;
  FamilyWindow form(w.form);
  ASSERT_EQ(form.TextObjectAngle.text(), "20");
  ASSERT_TRUE(w.form.ComboDesignNM.text().trimmed().startsWith("587.6"));
  // The oblique rays' pupil points, as the pupil scan of Trace > Axial & Oblique finds them.
  state.trace.ObliqueTopPct = 20;
  state.trace.ObliqueBotPct = 80;
  state.trace.ChiefPct = 51;
  int16_t cur = 1;
  display::DrawRx(state, w.form, cur);
  optics::TraceRx(state, RayCode::Paraxial, RayCode::ChiefBlue);
  ASSERT_EQ(state.trace.TraceStatus(), engine::kTraceOk);
  ASSERT_TRUE(state.skippedSteps.empty());
  const engine::TraceResults& r = state.trace.results();
  const std::shared_ptr<optics::WorkingCopy> copy = optics::CurrentWorkingCopy(state);
  const int rows = static_cast<int>(copy->rows.size());
  ASSERT_EQ(rows, 7);

  auto colourOf = [&](engine::RayLight light) {
    switch (light) {
      case engine::RayLight::Design: return optics::WavelengthRGB(587.6f);
      case engine::RayLight::Red: return optics::WavelengthRGB(static_cast<float>(form.listing(RxField::RedNm).value().toDouble()));
      case engine::RayLight::Blue: return optics::WavelengthRGB(static_cast<float>(form.listing(RxField::BlueNm).value().toDouble()));
    }
    return OleColor{};
  };
  ASSERT_NE(colourOf(engine::RayLight::Red), colourOf(engine::RayLight::Blue));

  using enum RayCode;
  using L = engine::RayLight;
  const Family families[] = {
      {"marginal", [](FamilyWindow& f) -> forms::MenuItem& { return f.MenuTraceDrawMarginal; },
       {{Marginal, L::Design}, {MarginalBottom, L::Design}}},
      {"zonal", [](FamilyWindow& f) -> forms::MenuItem& { return f.MenuTraceDrawZonal; },
       {{Zonal, L::Design}, {ZonalBottom, L::Design}}},
      {"red and blue", [](FamilyWindow& f) -> forms::MenuItem& { return f.MenuTraceDrawChromatic; },
       {{Red, L::Red}, {RedBottom, L::Red}, {Blue, L::Blue}, {BlueBottom, L::Blue}}},
      {"oblique", [](FamilyWindow& f) -> forms::MenuItem& { return f.MenuTraceDrawOblique; },
       {{ObliqueTop, L::Design}, {ObliqueBottom, L::Design}, {Chief, L::Design}}},
  };
  for (const Family& family : families) {
    SCOPED_TRACE(family.name);
    for (forms::MenuItem* item : {&form.MenuTraceDrawMarginal, &form.MenuTraceDrawZonal, &form.MenuTraceDrawChromatic,
                                  &form.MenuTraceDrawOblique, &form.MenuTraceDrawParaxial})
      item->setChecked(false);
    family.item(form).setChecked(true);
    w.plot.clearDrawn();
    display::DrawRays(state, *copy);

    // Every line drawn is a ray's: a line from the start to surface 1, one from each surface
    // to the next, and one to the image.
    std::vector<DrawnItem> lines;
    for (const DrawnItem& d : w.plot.drawn())
      if (d.kind == DrawnItem::Kind::Line) lines.push_back(d);
    const size_t perRay = static_cast<size_t>(rows) + 1;
    ASSERT_EQ(lines.size(), family.rays.size() * perRay);

    for (size_t k = 0; k < family.rays.size(); ++k) {
      const RayCode code = family.rays[k].code;
      SCOPED_TRACE(engine::RowOf(code).name);
      const DrawnItem* ray = &lines[k * perRay];
      for (size_t j = 0; j < perRay; ++j) EXPECT_EQ(ray[j].colour, colourOf(family.rays[k].light)) << "line " << j;
      // The start: from the left edge of the plot, at the height the ray reaches surface 1
      // (an oblique ray down its slope from there).
      const double left = -state.app.PlotAspect * state.drawing.PlotSpan;
      EXPECT_NEAR(ray[0].x1, left, 1e-4);  // PlotAspect and PlotSpan are Singles
      const double y1 = state.drawing.VertexY[1] + r.y(code, 1);
      const double expectedY = engine::IsOblique(code)
                                   ? y1 - (state.drawing.VertexX[1] - left) * std::tan(r.objAngle)
                                   : y1;
      EXPECT_NEAR(ray[0].y1, expectedY, 1e-4);
      // Through the trace's point of the code at every surface.
      for (int s = 1; s <= rows; ++s) {
        SCOPED_TRACE(testing::Message() << "surface " << s);
        const Point p = Placed(state, s, s - 1, r.x(code, s), r.y(code, s));
        const DrawnItem& to = ray[s - 1];
        EXPECT_NEAR(to.x2, p.x, 1e-9);
        EXPECT_NEAR(to.y2, p.y, 1e-9);
        EXPECT_NEAR(ray[s].x1, p.x, 1e-4);  // the pen goes on from there (a Single)
        EXPECT_NEAR(ray[s].y1, p.y, 1e-4);
      }
      // To the image point the trace found for its code (a pair's bottom ray to its top ray's):
      // every image of the triplet is real.
      const RayCode imaged = engine::TopOf(code) == ObliqueBottom ? ObliqueTop : engine::TopOf(code);
      const int frame = engine::IsOblique(code) ? rows : rows - 1;
      const Point e = Placed(state, rows, frame, r.endLocalZ[imaged], r.endLocalY[imaged]);
      EXPECT_NEAR(ray[rows].x2, e.x, 1e-9);
      EXPECT_NEAR(ray[rows].y2, e.y, 1e-9);
    }
  }
  EXPECT_TRUE(state.skippedSteps.empty());
}

}  // namespace
}  // namespace vm::test
