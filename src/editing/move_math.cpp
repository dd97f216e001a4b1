#include "editing/move_math.h"

#include <cmath>

#include "platform/vb.h"

namespace vm::editing {

namespace {

// The clicked height measured along a vertical axis: the drawing lays a distance u out as
// u * sin(axis) upwards, so a click at height y is the distance y on an axis that runs up and
// -y on one that runs down.
double AlongVerticalAxis(double y, double axis) { return y * Sgn(std::sin(axis)); }

}  // namespace

double SurfaceShift(double x, double y, double dist, double axis) {
  const double c = std::cos(axis);
  if (std::abs(c) < kVerticalAxisCos) return dist == 0 ? 0.0 : AlongVerticalAxis(y, axis) - dist;
  // With x / c and dist of one sign the new distance is exactly x / c; the signs keep the
  // distance's own sign for a click on the other side of the vertex before it.
  return (x / c - dist) * Sgn(dist) * Sgn(c) * Sgn(x);
}

double TrainDistance(double x, double y, double dist, double axis) {
  const double c = std::cos(axis);
  if (std::abs(c) < kVerticalAxisCos) return AlongVerticalAxis(y, axis);
  if (dist != 0) return Sgn(dist) * std::abs(x) / std::abs(c);
  return x / std::abs(c);
}

QString MeasureText(double distance, const QString& units) {
  return QStringLiteral("Distance = ") + CStr(Round(distance, 3)) + QStringLiteral(" ") + units;
}

NewRxView NewRxViewFor(double diameter, bool inch) {
  NewRxView v;
  if (inch) {
    v.sFactor = diameter * 2;
    v.plotSpan = v.sFactor;
  } else {
    v.sFactor = diameter / 12.7;
    v.plotSpan = v.sFactor * 25.4;
  }
  return v;
}

}  // namespace vm::editing
