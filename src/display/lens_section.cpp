#include "display/lens_section.h"

#include <cmath>

#include "optics/engine/surface_math.h"
#include "optics/engine/trace_status.h"
#include "optics/special_medium_text.h"
#include "platform/vb.h"

namespace vm::display {

namespace {

// The program takes pi from the arctangent of 1.
const double kPi = 4.0 * std::atan(1.0);

// Assigns the field's number to out; a Null or non-numeric field leaves out as it was (the
// walk carries on with the value of the row before).
void Take(const Value& v, double& out) {
  bool ok = false;
  const double d = v.toDouble(&ok);
  if (ok && std::isfinite(d)) out = d;
}

double Num(const Value& v, double fallback = 0) {
  double d = fallback;
  Take(v, d);
  return d;
}

// The arc sine of the drawing, which traces no ray: |x| >= 1 gives -101, as for every ray but
// the stop-imaging and pupil-scan rays.
double DrawingArcSin(double x) {
  int16_t status = 0;
  return engine::ArcSin(x, RayCode::Paraxial, status);
}

}  // namespace

float PlotSpanFor(double sFactor, bool unitsInch) {
  float span = unitsInch ? static_cast<float>(sFactor) : static_cast<float>(sFactor * 25.4);
  if (span == 0.0f) span = unitsInch ? 4.0f : 10.0f;
  return span;
}

double SFactorFromDiameter(double diameter, bool unitsInch) {
  return unitsInch ? diameter * 2.0 : diameter / 12.7;
}

double AxisDistance(double xDist, double prevTilt, double prevN) {
  if (prevTilt != 0 && prevN > 1) {
    return xDist / std::cos(DrawingArcSin(std::sin(prevTilt) / prevN));
  }
  return xDist;
}

std::optional<double> RestoreTilt(double surfN, double prevTilt, double prevN) {
  if (!(prevN > 1)) return std::nullopt;
  const double x = surfN * std::sin(prevTilt) / prevN;
  if (!(std::abs(x) < 1)) return std::nullopt;
  const double deg = DrawingArcSin(x) * 45.0 / std::atan(1.0);
  return Round(deg, 3);
}

double ElementRestoringTilt(double deviation, double nIn, double nOut) {
  const double a = std::atan(nOut * std::sin(deviation) / (nOut * std::cos(deviation) - nIn));
  return Round(a * 45.0 / std::atan(1.0), 3);
}

QPointF FinalAxisEnd(double axisAngle, int direction, QPointF lastVertex, double lastPhi,
                     double plotAspect, double plotSpan) {
  const double halfPi = 2.0 * std::atan(1.0);
  double xEnd = 0, yEnd = 0;
  const double a = std::abs(axisAngle);
  if (a == halfPi) {
    xEnd = lastVertex.x();
    yEnd = direction * plotSpan / 2.0 * Sgn(lastPhi);
  } else {
    xEnd = (a < halfPi ? direction : -direction) * plotAspect * plotSpan;
    yEnd = (xEnd - lastVertex.x()) * std::tan(axisAngle) + lastVertex.y();
  }
  if (!(yEnd >= -1e7)) yEnd = -1e7;  // also NaN
  if (yEnd > 1e7) yEnd = 1e7;
  return {xEnd, yEnd};
}

namespace {

// The shape, the distance and the tilt of the row into cur and d; a cell that holds no number
// keeps the value before. A tilt beyond the limit ends the walk, and so does a tilted surface 1
// (surface 1 is drawn untilted).
std::optional<WalkEnd> ReadShape(const SectionRow& row, int s, CurrentSurfaceValues& cur, double& d) {
  Take(row.R_of_C, cur.SurfR);
  Take(row.Ecc, cur.SurfEcc);
  Take(row.BVal, cur.SurfB);
  Take(row.CVal, cur.SurfC);
  Take(row.DVal, cur.SurfD);
  Take(row.XDist, d);
  Take(row.Diameter, cur.SurfDia);
  const double tiltDeg = Num(row.mAxis);
  if (std::abs(tiltDeg) > engine::kMaxTiltDeg) return WalkEnd::TiltLimit;
  cur.SurfTilt = tiltDeg * kPi / 180.0;
  if (s == 1 && cur.SurfTilt != 0) return WalkEnd::TiltedFirst;
  return std::nullopt;
}

// The index after the surface into cur: a reflection turns the object-space index round. False
// for a refracting surface without its index, which ends the walk.
bool ReadIndex(const SectionRow& row, bool reflecting, double objIndex, CurrentSurfaceValues& cur) {
  if (reflecting) {
    cur.SurfN = -objIndex;
    return true;
  }
  bool ok = false;
  const double n = row.N.toDouble(&ok);
  if (row.N.isNull() || row.N.isEmpty() || !ok) return false;
  cur.SurfN = n;
  return true;
}

// A dotted piece of the axis from the pen to `to`, grey on the plot and black on the page (which
// is upside down).
void AxisSegment(Surface& plot, Surface* page, QPointF from, QPointF to) {
  plot.setDrawStyle(vbDot);
  plot.Line(from.x(), from.y(), to.x(), to.y(), kGrey);
  if (page) {
    page->setDrawStyle(vbDot);
    page->setDrawWidth(1);
    page->Line(from.x(), -from.y(), to.x(), -to.y(), vbBlack);
  }
}

// The axis on from the pen to the edge of the plot at `end`.
void AxisToEdge(Surface& plot, Surface* page, QPointF end) {
  plot.setDrawStyle(vbDot);
  plot.LineTo(end.x(), end.y(), kGrey);
  if (page) {
    page->setDrawStyle(vbDot);
    page->setDrawWidth(1);
    page->LineTo(end.x(), -end.y(), vbBlack);
  }
}

}  // namespace

SectionResult DrawSection(Surface& plot, Surface* page, const SectionInput& in,
                          DrawingState& state, std::array<int16_t, engine::kMaxSurf + 1>& direction,
                          CurrentSurfaceValues& cur) {
  SectionResult res;
  const double span = in.plotSpan;

  state.VertexX[0] = in.xo;
  state.VertexY[0] = in.yo;
  direction[0] = 1;
  double prevTilt = 0, prevN = 0;  // no index in front of surface 1: compares as not above 1
  // The index in front of the previous surface, and the element whose tilted face turned the axis
  // inside glass (the first one that meets the restore test), until its end is met.
  double frontN = 0;
  struct TurnedElement {
    int from = 0;            // the tilted surface; 0: none
    double frontN = 0;       // the index in front of it
    double axisBefore = 0;   // the axis's direction in front of it
  } turned;
  // An element whose end is not met (it holds a mirror, or it runs to the image): the hint names
  // the surface behind the tilted one, with its restore tilt.
  const auto nameNextSurface = [&](int from) {
    const Value& deg = state.RestoreTiltDeg[static_cast<size_t>(from + 1)];
    if (!deg.isNumber()) return;
    res.restoreFrom = from;
    res.restoreAt = from + 1;
    res.restoreDeg = deg.number();
  };
  QString prevMedium;
  std::optional<SurfaceType> prevType;

  plot.setDrawWidth(1);
  plot.setDrawStyle(vbDot);
  QPointF axisPen(-in.plotAspect * span, state.VertexY[0]);

  OutlineRims rims;
  double d = 0, yDist = 0;
  for (const SectionRow& row : in.rows) {
    // The surface number and type; a row under construction ends everything.
    double sNum = 0;
    Take(row.Surf, sNum);
    if (row.Type.isText()) cur.SurfType = row.Type.toString();
    // A type that names no surface (none read yet, or a text that is no type) is drawn as
    // none: the drawing ends there, as the trace does.
    const std::optional<SurfaceType> type = optics::SurfaceTypeOf(cur.SurfType);
    if (!type || *type == SurfaceType::New) {
      res.end = WalkEnd::NewRow;
      return res;
    }
    if (sNum > engine::kMaxSurf) {
      res.beyond99 = true;
      break;
    }
    if (sNum < 1) continue;  // no surface number to draw it under
    const int s = static_cast<int>(sNum);

    if (const std::optional<WalkEnd> end = ReadShape(row, s, cur, d)) {
      res.end = *end;
      return res;
    }
    yDist = Num(row.YDist);
    const QString medium = row.Medium.isText() ? row.Medium.toString() : QString();
    const bool reflecting = optics::IsReflectingMedium(medium);
    if (!ReadIndex(row, reflecting, in.objIndex, cur)) {
      res.end = WalkEnd::NullIndex;
      return res;
    }

    // A tilted surface between glasses marks a tilted refractor; the last tilted surface that
    // meets one of the tests decides.
    if (cur.SurfTilt != 0 && (prevN > 1 || cur.SurfN > 1)) res.tiltedRefractor = -1;
    if (cur.SurfTilt != 0 && cur.SurfN == -1) res.tiltedRefractor = 0;

    // The distance along the axis, as the tilt and the index in front of the surface leave it.
    const double dist = AxisDistance(d, prevTilt, prevN);

    // The pupil: surface 1's diameter.
    if (s == 1) {
      res.hasDia1 = true;
      res.dia1 = cur.SurfDia;
    }

    // The direction of travel, the tilt that would restore the path, the vertex, and the surface.
    const auto si = static_cast<size_t>(s);
    direction[si] = static_cast<int16_t>(reflecting ? -direction[si - 1] : direction[si - 1]);
    const double ownDeg = CDbl(Value(CStr(cur.SurfTilt * 45.0 / std::atan(1.0))));
    if (const auto restore = RestoreTilt(cur.SurfN, prevTilt, prevN)) {
      state.RestoreTiltDeg[si] = *restore;
      if (*restore != 0 && *restore != ownDeg) {
        res.restoreFlag = true;
        if (turned.from == 0 && res.restoreAt == 0 && s >= 2)
          turned = TurnedElement{s - 1, frontN, in.axisAngle[si - 2]};
      }
    }
    // The hint names the surface that ends the turned element (its medium behind is the one in
    // front of the element) with the tilt that restores the axis there; an element that holds a
    // mirror is not followed.
    if (turned.from != 0 && s > turned.from) {
      if (reflecting) {
        nameNextSurface(turned.from);
        turned = {};
      } else if (cur.SurfN == turned.frontN) {
        const double a = ElementRestoringTilt(in.axisAngle[si - 1] - turned.axisBefore, prevN, cur.SurfN);
        if (a != 0 && a != ownDeg) {
          res.restoreFrom = turned.from;
          res.restoreAt = s;
          res.restoreDeg = a;
        }
        turned = {};
      }
    }
    const double phi = in.axisAngle[si - 1] - cur.SurfTilt;
    state.VertexX[si] = state.VertexX[si - 1] + std::cos(in.axisAngle[si - 1]) * dist;
    state.VertexY[si] = state.VertexY[si - 1] + std::sin(in.axisAngle[si - 1]) * dist;
    const QPointF vertex(state.VertexX[si], state.VertexY[si]);

    const SurfaceToDraw surf{.s = s, .type = *type, .medium = medium, .r = cur.SurfR, .ecc = cur.SurfEcc,
                             .b = cur.SurfB, .c = cur.SurfC, .d = cur.SurfD, .diameter = cur.SurfDia,
                             .yDist = yDist, .vertex = vertex, .phi = phi, .prevMedium = prevMedium,
                             .prevType = prevType};
    DrawSurface(plot, page, surf, span, in.marker, rims);

    // The axis segment to this vertex.
    prevTilt = cur.SurfTilt;
    frontN = prevN;
    prevN = cur.SurfN;
    prevMedium = medium;
    prevType = type;
    AxisSegment(plot, page, axisPen, vertex);
    axisPen = vertex;
    res.n = s;
    res.lastPhi = phi;
  }

  if (turned.from != 0) nameNextSurface(turned.from);

  // The axis on from the last vertex to the edge of the plot.
  const auto n = static_cast<size_t>(res.n);
  const QPointF end = FinalAxisEnd(in.axisAngle[n], direction[n],
                                   QPointF(state.VertexX[n], state.VertexY[n]), res.lastPhi,
                                   in.plotAspect, span);
  AxisToEdge(plot, page, end);
  return res;
}

}  // namespace vm::display
