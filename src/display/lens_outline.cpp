/*
 * Samples one surface's section along its own axis and places it on the lens drawing.
 * ComputeOutline takes the decentre in per cent from DecentrePercent and asks OutlineSag for each
 * sample's sag. PlaceOnDrawing turns each point about the vertex. Sampling stops at the first
 * height the conic misses; that outline stays incomplete, so start() and end() return nothing.
 */
#include "display/lens_outline.h"

#include <cmath>

namespace vm::display {

std::optional<double> OutlineSag(SurfaceType type, double r, double ecc, double b, double c,
                                 double d, double y) {
  const double y2 = y * y;
  // The aspheric terms b y^4 + c y^6 + d y^8, built from y^2 so that y is squared only once.
  const double poly = b * y2 * y2 + c * y2 * y2 * y2 + d * y2 * y2 * y2 * y2;
  if (r != 0) {
    const double k1 = 1.0 - ecc * ecc;  // 1 + k
    if (r * r < k1 * y2) return std::nullopt;
    // The max keeps rounding from handing sqrt a tiny negative value after the range test has
    // passed.
    const double q = std::sqrt(std::max(0.0, 1.0 - k1 * y2 / (r * r)));
    double z = y2 / ((1.0 + q) * r);
    if (type != SurfaceType::Sphere) z += poly;
    return z;
  }
  if (engine::IsPlane(type)) return 0.0;
  return poly;
}

int DecentrePercent(double yDist, double diameter) {
  if (diameter == 0 || !std::isfinite(yDist) || !std::isfinite(diameter)) return 0;
  // For example, yDist 1 and diameter 8 give floor(200 / 8) = 25, a quarter of the semi-diameter
  // of 4.
  const double pct = std::floor(200.0 * yDist / diameter);
  // A decentre of millions of semi-diameters is no drawing; keep the sample loop bounded.
  if (pct > 1e6) return 1000000;
  if (pct < -1e6) return -1000000;
  return static_cast<int>(pct);
}

QPointF PlaceOnDrawing(QPointF vertex, double cosPhi, double sinPhi, double z, double y) {
  return {vertex.x() + cosPhi * z - sinPhi * y, vertex.y() + sinPhi * z + cosPhi * y};
}

std::optional<QPointF> Outline::start() const {
  if (!complete || points.empty()) return std::nullopt;
  return points.front();
}

std::optional<QPointF> Outline::end() const {
  if (!complete || points.empty()) return std::nullopt;
  return points.back();
}

bool Outline::segmentDrawn(int i) const {
  // With off 0, an iris draws only the segments ending at i <= -100 or i >= 100, leaving its
  // opening empty.
  return !(isIris && off - 100 < i && i < off + 100);
}

Outline ComputeOutline(const OutlineInput& in) {
  Outline out;
  out.isIris = in.type == SurfaceType::Iris;
  out.a = out.isIris ? 125 : 100;
  out.off = DecentrePercent(in.yDist, in.diameter);
  out.firstIndex = out.off - out.a;
  out.lastIndex = out.off + out.a;
  out.points.reserve(static_cast<size_t>(2 * out.a + 1));

  const double semi = in.diameter / 2.0;
  const double cosPhi = std::cos(in.phi), sinPhi = std::sin(in.phi);
  const double span = in.plotSpan;
  // Arrowhead in the surface's frame: the tip 1.16 times the sample's height from the axis,
  // the barbs 0.03 of the plot further out and 0.01 of it to either side.
  auto arrow = [&](double z, double y, double outward) {
    const double tipY = 1.16 * y;
    return Arrowhead{PlaceOnDrawing(in.vertex, cosPhi, sinPhi, z, tipY),
                     PlaceOnDrawing(in.vertex, cosPhi, sinPhi, z + 0.01 * span,
                                    tipY + outward * 0.03 * span),
                     PlaceOnDrawing(in.vertex, cosPhi, sinPhi, z - 0.01 * span,
                                    tipY + outward * 0.03 * span)};
  };

  for (int i = out.firstIndex; i <= out.lastIndex; ++i) {
    // With semi 5, i = -125 gives y = -6.25, the iris blade beyond the rim.
    const double y = i * semi / 100.0;
    const auto z = OutlineSag(in.type, in.r, in.ecc, in.b, in.c, in.d, y);
    if (!z) return out;  // the conic ends below this height: so does the outline
    out.points.push_back(PlaceOnDrawing(in.vertex, cosPhi, sinPhi, *z, y));
    // The lower arrowhead exists whenever the first sample has a point. The upper one exists only
    // if sampling reaches lastIndex.
    if (i == out.firstIndex) out.lower = arrow(*z, y, -1.0);
    if (i == out.lastIndex) out.upper = arrow(*z, y, +1.0);
  }
  out.complete = true;
  return out;
}

}  // namespace vm::display
