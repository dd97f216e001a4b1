#include "editing/move_math.h"

#include <cmath>

#include "platform/vb.h"

namespace vm::editing {

double SurfaceShift(double x, double y, double dist, double c) {
  if (std::abs(c) < kVerticalAxisCos) return y * Sgn(dist) - dist;
  // With x / c and dist of one sign the new distance is exactly x / c; the signs keep the
  // distance's own sign for a click on the other side of the vertex before it.
  return (x / c - dist) * Sgn(dist) * Sgn(c) * Sgn(x);
}

double TrainDistance(double x, double y, double dist, double c) {
  if (std::abs(c) < kVerticalAxisCos) return y * Sgn(dist);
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
