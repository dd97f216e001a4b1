// The arithmetic of the moves on the drawing, against cases worked by hand: a surface whose
// distance D was 2 clicked 3 ahead of the vertex before it comes to distance 3 (d = 1); clicked
// 1 behind it, the distance keeps its sign and grows by 3; a vertical axis takes the clicked
// height along the axis, up or down.
#include <gtest/gtest.h>

#include <numbers>

#include "editing/move_math.h"

namespace vm::editing {
namespace {

// The axis direction in degrees (0 runs right, 90 up, -90 down); the drawing lays a distance u
// out from the vertex before as u (cos a, sin a).
struct ShiftCase {
  const char* what;
  double x, y, dist, axisDeg, expected;
};

double Radians(double deg) { return deg * std::numbers::pi / 180; }

TEST(MoveMath, SurfaceShift) {
  const ShiftCase cases[] = {
      {"ahead of the vertex", 3, 0, 2, 0, 1},
      {"behind the vertex", -1, 0, 2, 0, 3},
      {"no distance", 3, 0, 0, 0, 0},
      {"no x on a slanted axis", 0, 1, 2, 60, 0},
      // x / c = 6, so the new distance is 6: d = 4.
      {"slanted axis", 3, 0, 2, 60, 4},
      // Light running back (D < 0, c = -1): x = 5 is -5 along the axis, the new distance.
      {"reversed axis", 5, 0, -2, 180, -3},
      // |c| < 0.01 (cos 89.8 deg = 0.0035): the distance becomes the height clicked, 2.5.
      {"vertical axis up", 7, 2.5, 1, 89.8, 1.5},
      {"vertical axis, no distance", 7, 2.5, 0, 90, 0},
      // An axis running down (a 45-degree flat turns it): a click 149.751 below the vertex is
      // 149.751 along the axis; the distance 200 becomes 149.751.
      {"vertical axis down", 0.2, -149.751, 200, -90, 149.751 - 200},
      // Up, with the distance negative: the vertex at -2 (below); clicked at -1.5, it lands at
      // -1.5.
      {"vertical axis up, negative distance", 0, -1.5, -2, 90, 0.5},
  };
  for (const ShiftCase& k : cases)
    EXPECT_NEAR(SurfaceShift(k.x, k.y, k.dist, Radians(k.axisDeg)), k.expected, 1e-12) << k.what;
}

TEST(MoveMath, TrainDistance) {
  const ShiftCase cases[] = {
      {"after a mirror, clicked behind", -6, 0, -4, 0, -6},
      {"after a mirror, clicked ahead", 6, 0, -4, 0, -6},
      {"no distance, reversed slanted axis", 2, 0, 0, 120, 4},
      {"forward, slanted axis", -3, 0, 5, 60, 6},
      // The clicked height along the axis, whichever way the axis runs and whatever sign the
      // distance had: the train's first vertex lands at the click.
      {"vertical axis up", 9, -1.5, -2, 89.95, -1.5},
      {"vertical axis down", 9, -1.5, -2, -90, 1.5},
      {"vertical axis down, positive distance", 0, -149.751, 200, -90, 149.751},
  };
  for (const ShiftCase& k : cases)
    EXPECT_NEAR(TrainDistance(k.x, k.y, k.dist, Radians(k.axisDeg)), k.expected, 1e-12) << k.what;
}

TEST(MoveMath, MeasureTextRoundsHalvesToEvenWithoutTrailingZeros) {
  EXPECT_EQ(MeasureText(5, "mm"), "Distance = 5 mm");
  EXPECT_EQ(MeasureText(1.5, "in"), "Distance = 1.5 in");
  EXPECT_EQ(MeasureText(0.0625, "in"), "Distance = 0.062 in");  // 1/16: the half goes to 2
  EXPECT_EQ(MeasureText(0.1875, "in"), "Distance = 0.188 in");  // 3/16: the half goes to 8
  EXPECT_EQ(MeasureText(12.34567, "mm"), "Distance = 12.346 mm");
}

TEST(MoveMath, NewRxViewIsTwiceTheFirstDiameterHigh) {
  const NewRxView inch = NewRxViewFor(1.5, true);
  EXPECT_DOUBLE_EQ(inch.sFactor, 3);
  EXPECT_DOUBLE_EQ(inch.plotSpan, 3);
  const NewRxView mm = NewRxViewFor(50.8, false);  // 50.8 mm is 2 in
  EXPECT_NEAR(mm.sFactor, 4, 1e-12);
  EXPECT_NEAR(mm.plotSpan, 101.6, 1e-12);
}

}  // namespace
}  // namespace vm::editing
