// The arithmetic of the moves on the drawing, against cases worked by hand: a surface whose
// distance D was 2 clicked 3 ahead of the vertex before it comes to distance 3 (d = 1); clicked
// 1 behind it, the distance keeps its sign and grows by 3; a vertical axis takes the clicked
// height.
#include <gtest/gtest.h>

#include "editing/move_math.h"

namespace vm::editing {
namespace {

struct ShiftCase {
  const char* what;
  double x, y, dist, c, expected;
};

TEST(MoveMath, SurfaceShift) {
  const ShiftCase cases[] = {
      {"ahead of the vertex", 3, 0, 2, 1, 1},
      {"behind the vertex", -1, 0, 2, 1, 3},
      {"no distance", 3, 0, 0, 1, 0},
      {"no x on a slanted axis", 0, 1, 2, 0.5, 0},
      // x / c = 6, so the new distance is 6: d = 4.
      {"slanted axis", 3, 0, 2, 0.5, 4},
      // Light running back (D < 0, c = -1): x = 5 is -5 along the axis, the new distance.
      {"reversed axis", 5, 0, -2, -1, -3},
      // |c| < 0.01: the distance becomes y x sgn(D) = 2.5.
      {"vertical axis", 7, 2.5, 1, 0.005, 1.5},
      {"vertical axis, no distance", 7, 2.5, 0, 0, 0},
  };
  for (const ShiftCase& k : cases) EXPECT_DOUBLE_EQ(SurfaceShift(k.x, k.y, k.dist, k.c), k.expected) << k.what;
}

TEST(MoveMath, TrainDistance) {
  const ShiftCase cases[] = {
      {"after a mirror, clicked behind", -6, 0, -4, 1, -6},
      {"after a mirror, clicked ahead", 6, 0, -4, 1, -6},
      {"no distance, reversed slanted axis", 2, 0, 0, -0.5, 4},
      {"forward, slanted axis", -3, 0, 5, 0.5, 6},
      {"vertical axis", 9, -1.5, -2, 0.001, 1.5},
  };
  for (const ShiftCase& k : cases) EXPECT_DOUBLE_EQ(TrainDistance(k.x, k.y, k.dist, k.c), k.expected) << k.what;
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
