#pragma once
// The section of one surface on the lens drawing: its exact sag profile sampled in whole per
// cent of the semi-diameter, turned about the vertex by the angle of the surface's own axis,
// and the two arrowheads that mark the current surface. Plain geometry: the drawing of it is
// in surface_drawing.h.
//
// Frame of a surface: z along its own axis (the sag), y across it (the height), origin at the
// vertex. A point (z, y) lies on the drawing at
//   X = Vx + cos(phi) z - sin(phi) y,   Y = Vy + sin(phi) z + cos(phi) y,
// phi being the direction of the surface's axis (the axis angle in front of it less its tilt).
#include <QPointF>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "optics/surface_type_text.h"

namespace vm::display {

// The sag of a surface at height y, or nothing where a conic has no point at that height
// (R^2 < (1 - e^2) y^2). The conic in its rationalised form, which keeps its digits on nearly
// flat surfaces and holds for the parabola (e = 1) too,
//   z = y^2 / (R (1 + sqrt(1 - (1 - e^2) y^2 / R^2)))
// (the usual sag of a conic of curvature 1/R and conic constant k = -e^2; see W. T. Welford,
// Aberrations of Optical Systems, ch. 2), plus
// B y^4 + C y^6 + D y^8 for every type but Sphere. A plane (R = 0) is the polynomial alone,
// or the vertex plane for a plane type (Iris, Flat).
std::optional<double> OutlineSag(SurfaceType type, double r, double ecc, double b, double c,
                                 double d, double y);

// The decentre in whole per cent of the semi-diameter, Int(200 YDist / D). A surface of
// diameter 0 has no per-cent scale: its decentre counts as 0, so that it is a point at its
// vertex (the division would fail).
int DecentrePercent(double yDist, double diameter);

// What describes one surface for its outline.
struct OutlineInput {
  SurfaceType type = SurfaceType::Sphere;  // never New: a row under construction is not drawn
  double r = 0, ecc = 0, b = 0, c = 0, d = 0;
  double diameter = 0;
  double yDist = 0;  // the decentre
  QPointF vertex;    // (VertexX(s), VertexY(s))
  double phi = 0;    // direction of the surface's own axis, radians
  double plotSpan = 4;
};

// A tip and two barbs.
using Arrowhead = std::array<QPointF, 3>;

struct Outline {
  // The samples that have a point, in order from the lower rim (i = off - a) up; each one's
  // sample index is firstIndex + its position.
  std::vector<QPointF> points;
  int firstIndex = 0;  // off - a
  int lastIndex = 0;   // off + a: the last sample asked for
  int off = 0;         // the decentre in per cent
  int a = 100;         // 125 for an iris, whose blades reach beyond the opening
  // The outline reached its last sample (false when the conic ended before it, and when it
  // has no point at all).
  bool complete = false;
  // Arrowheads at the first and the last sample, when those have points.
  std::optional<Arrowhead> lower, upper;

  // The drawn rims: the first and the last sample, only for a complete outline.
  std::optional<QPointF> start() const;
  std::optional<QPointF> end() const;
  // Whether the segment that ends at sample index i is drawn: an iris leaves its opening
  // (off - 100 < i < off + 100) empty.
  bool segmentDrawn(int i) const;
  bool isIris = false;
};

// The outline of one surface: samples y = i semi / 100 for i from off - a to off + a, each
// with its sag, placed on the drawing; it stops at the first height the conic does not reach.
Outline ComputeOutline(const OutlineInput& in);

// A point of the surface's frame placed on the drawing.
QPointF PlaceOnDrawing(QPointF vertex, double cosPhi, double sinPhi, double z, double y);

}  // namespace vm::display
