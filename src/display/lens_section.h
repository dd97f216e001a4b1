#pragma once
// The to-scale section of a prescription: the walk over the rows of the working copy that
// places every vertex along the (possibly folded and tilted) optical axis, draws each surface
// (surface_drawing.h) and the dotted axis through the vertices to the edge of the plot. The
// drawing driver DrawRx reads the rows, traces, and then runs this walk; it is apart from the
// database and the main window so that it can be checked on its own.
//
// Drawing coordinates: x along the object-to-image axis to the right, y up, in the
// prescription's unit; the plot spans x from -PlotAspect x PlotSpan to +PlotAspect x PlotSpan
// and y from PlotSpan/2 (top) to -PlotSpan/2. On the printed page (x, y) is drawn at (x, -y).
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "display/drawing_state.h"
#include "display/surface_drawing.h"
#include "optics/working_copy.h"
#include "platform/canvas.h"
#include "platform/value.h"

namespace vm::display {

// PlotSpan from the listing's SFactor (inches): SFactor in an inch prescription, SFactor x 25.4
// otherwise; a span of 0 becomes 4 ("in") or 10.
float PlotSpanFor(double sFactor, bool unitsInch);
// The SFactor given to a prescription without one: twice the diameter, in inches.
double SFactorFromDiameter(double diameter, bool unitsInch);

// The distance along the axis from the previous vertex: XDist, or, behind a tilted face of a
// glass (previous tilt not 0 and previous index above 1), XDist / cos(asin(sin(tilt) / n)),
// XDist being the thickness along the normal of that face.
double AxisDistance(double xDist, double prevTilt, double prevN);

// The tilt (degrees, rounded to 3 decimals, halves to even) that restores the direction of the
// axis behind the glass in front of a surface: asin(n' sin(previous tilt) / previous index).
// Nothing when the previous index is not above 1, and nothing when no tilt can restore the
// axis (the sine would be 1 or more in magnitude: no angle would mean anything there).
std::optional<double> RestoreTilt(double surfN, double prevTilt, double prevN);

// The tilt (degrees, rounded to 3 decimals, halves to even) of the surface that ends an element
// which makes the axis behind it run as it ran in front of the element: `deviation` is the axis's
// direction in the element's last medium less its direction in front of the element (radians),
// nIn that medium's index and nOut the index behind the surface. By Snell's law at the surface,
// whose normal is the axis turned back by the tilt a: nOut sin(a - deviation) = nIn sin(a), so
// tan(a) = nOut sin(deviation) / (nOut cos(deviation) - nIn). For a plate in air it is the
// angle of refraction at its tilted face, asin(sin(tilt) / n).
double ElementRestoringTilt(double deviation, double nIn, double nOut);

// The end of the axis beyond the last vertex, at the edge of the plot.
QPointF FinalAxisEnd(double axisAngle, int direction, QPointF lastVertex, double lastPhi,
                     double plotAspect, double plotSpan);

// One row of [Rx Detail Temp] as read (each field as the database gave it: a Null field
// leaves the value it would set as it was).
using SectionRow = optics::WorkingRow;

// The trace engine's current-surface values as the walk leaves them (those of the last
// surface read).
struct CurrentSurfaceValues {
  QString SurfType;
  double SurfDia = 0, SurfR = 0, SurfEcc = 0, SurfB = 0, SurfC = 0, SurfD = 0;
  double SurfTilt = 0, SurfN = 0;
};

struct SectionInput {
  std::vector<SectionRow> rows;  // in surface order
  // AxisAngle(s) after the trace of the codes 0 and 1 (radians), index = Surf.
  std::array<double, engine::kMaxSurf + 1> axisAngle{};
  double xo = 0, yo = 0;  // the reference point
  double objIndex = 1;
  double plotAspect = 1.42;
  double plotSpan = 4;
  MarkerContext marker;
};

enum class WalkEnd : uint8_t {
  Rows,         // every row drawn (or the walk stopped at a surface beyond 99)
  NewRow,       // a row under construction ("New"), or a Type that names no type: stop
  TiltLimit,    // |mAxis| > 89: stop without a message
  NullIndex,    // N is Null on a refracting surface: stop without a message
  TiltedFirst,  // surface 1 is tilted: the caller refuses it
};

struct SectionResult {
  WalkEnd end = WalkEnd::Rows;
  int n = 0;               // the last surface drawn
  bool beyond99 = false;   // rows beyond surface 99 were met
  bool restoreFlag = false;
  // The restore-tilt hint: the tilted surface that turned the axis inside glass, the surface
  // whose tilt restores it behind the element, and that tilt in degrees; 0 and 0 when no such
  // surface is to be named (none was tilted inside glass, or the axis is restored already).
  int restoreFrom = 0;
  int restoreAt = 0;
  double restoreDeg = 0;
  int16_t tiltedRefractor = 0;
  bool hasDia1 = false;    // surface 1 was read
  double dia1 = 0;         // its Diameter
  double lastPhi = 0;
};

// Steps the walk: the vertices into state.VertexX/VertexY (element 0 = (xo, yo)), the sense of
// propagation into direction (element 0 = +1), RestoreTiltDeg, the surfaces and the axis on
// plot (and on page, when given, y negated), and, when the rows ended, the final axis segment.
// cur receives the current-surface values of each row read.
SectionResult DrawSection(Surface& plot, Surface* page, const SectionInput& in,
                          DrawingState& state, std::array<int16_t, engine::kMaxSurf + 1>& direction,
                          CurrentSurfaceValues& cur);

}  // namespace vm::display
