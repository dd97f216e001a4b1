#pragma once
// The arithmetic of the moves on the drawing, apart from the window: how far a click moves a
// surface, an element or a train along the optical axis, and the sizes the first click of a new
// prescription gives the drawing.
#include <QString>

namespace vm::editing {

// Below this |cos| of the axis direction the axis counts as vertical: a move then takes the
// clicked height instead of the horizontal offset.
inline constexpr double kVerticalAxisCos = 0.01;

// The shift d of a surface (or element) move: x, y the clicked point relative to the vertex of
// the surface before it, dist the moved surface's distance when the move was armed, axis the
// direction (radians) of the axis after the surface before it, along which the drawing lays a
// distance out. The surface's distance becomes dist + d. On a vertical axis the new distance is
// the clicked height along the axis, so the vertex lands at the click whether the axis runs up
// or down.
double SurfaceShift(double x, double y, double dist, double axis);

// The new distance of the first surface of a moved train (same inputs).
double TrainDistance(double x, double y, double dist, double axis);

// The text of the right-click measurement: the distance rounded to three decimals (halves to
// even), without trailing zeros, then the unit: "Distance = 5 mm".
QString MeasureText(double distance, const QString& units);

// The first click of a new prescription: the view is twice the diameter of surface 1 high.
// sFactor is the stored scale (in inches), plotSpan the view's height in the prescription's unit.
struct NewRxView {
  double sFactor = 0, plotSpan = 0;
};
NewRxView NewRxViewFor(double diameter, bool inch);

}  // namespace vm::editing
