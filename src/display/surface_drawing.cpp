#include "display/surface_drawing.h"

#include "optics/special_medium_text.h"

namespace vm::display {

SurfaceStyle StyleFor(const QString& medium, SurfaceType type) {
  constexpr SurfaceStyle kOutline{1, 4, kTeal};
  // The medium first: each special medium has its case, so that a new one is styled on purpose.
  if (const std::optional<SpecialMedium> special = optics::SpecialMediumOf(medium)) {
    switch (*special) {
      case SpecialMedium::Mirror: return {2, 8, kGrey};
      case SpecialMedium::Tir: return {1, 4, kTeal};
      case SpecialMedium::Air: break;  // by the type
    }
  }
  switch (type) {
    case SurfaceType::Iris: return {2, 6, kDarkOrange};
    case SurfaceType::Sphere:
    case SurfaceType::Flat:
    case SurfaceType::Ellipse:
    case SurfaceType::Parabola:
    case SurfaceType::Hyperbola:
    case SurfaceType::General:
    case SurfaceType::New: return kOutline;
  }
  return kOutline;
}

namespace {

void PageLine(Surface* page, QPointF a, QPointF b, OleColor colour) {
  if (page) page->Line(a.x(), -a.y(), b.x(), -b.y(), colour);
}

void DrawArrowhead(Surface& plot, const Arrowhead& h) {
  plot.Line(h[0].x(), h[0].y(), h[1].x(), h[1].y(), kGrey);
  plot.LineTo(h[2].x(), h[2].y(), kGrey);
  plot.LineTo(h[0].x(), h[0].y(), kGrey);
}

}  // namespace

void DrawSurface(Surface& plot, Surface* page, const SurfaceToDraw& surf, double plotSpan,
                 const MarkerContext& marker, OutlineRims& rims) {
  const SurfaceStyle style = StyleFor(surf.medium, surf.type);
  // The line style stays as the driver left it (dotted): a pen wider than 1 draws solid
  // anyway, and a width-1 outline is drawn dotted segment by segment.
  plot.setDrawMode(vbCopyPen);
  plot.setDrawWidth(style.plotWidth);
  if (page) {
    page->setDrawMode(vbCopyPen);
    page->setDrawWidth(style.pageWidth);
  }

  OutlineInput in;
  in.type = surf.type;
  in.r = surf.r;
  in.ecc = surf.ecc;
  in.b = surf.b;
  in.c = surf.c;
  in.d = surf.d;
  in.diameter = surf.diameter;
  in.yDist = surf.yDist;
  in.vertex = surf.vertex;
  in.phi = surf.phi;
  in.plotSpan = plotSpan;
  const Outline outline = ComputeOutline(in);

  // The polyline starts at its first point: its first segment is that point alone.
  QPointF prev = outline.points.empty() ? QPointF() : outline.points.front();
  for (size_t k = 0; k < outline.points.size(); ++k) {
    const QPointF p = outline.points[k];
    if (outline.segmentDrawn(outline.firstIndex + static_cast<int>(k))) {
      plot.Line(prev.x(), prev.y(), p.x(), p.y(), style.colour);
      PageLine(page, prev, p, style.colour);
    }
    prev = p;
  }

  plot.setDrawStyle(vbSolid);
  plot.setDrawWidth(1);
  if (page) {
    page->setDrawStyle(vbSolid);
    page->setDrawWidth(4);
  }

  const int s = surf.s;
  const bool inRange = s >= 1 && s <= engine::kMaxSurf;
  if (inRange) {
    rims.start[static_cast<size_t>(s)] = outline.start();
    rims.end[static_cast<size_t>(s)] = outline.end();
  }

  // Element edges: inside glass (or a glass followed by a TIR face), never at a mirror or an
  // iris, and only between two outlines that reach both rims.
  const bool edges = inRange && s > 1 && !optics::MediumIs(surf.prevMedium, SpecialMedium::Air) &&
                     !optics::MediumIs(surf.prevMedium, SpecialMedium::Mirror) &&
                     !optics::MediumIs(surf.medium, SpecialMedium::Mirror) &&
                     surf.type != SurfaceType::Iris && surf.prevType != SurfaceType::Iris;
  if (edges) {
    const auto& s0 = rims.start[static_cast<size_t>(s)];
    const auto& s1 = rims.start[static_cast<size_t>(s - 1)];
    const auto& e0 = rims.end[static_cast<size_t>(s)];
    const auto& e1 = rims.end[static_cast<size_t>(s - 1)];
    if (s0 && s1 && e0 && e1) {
      plot.Line(s0->x(), s0->y(), s1->x(), s1->y(), style.colour);
      plot.Line(e0->x(), e0->y(), e1->x(), e1->y(), style.colour);
      PageLine(page, *s0, *s1, style.colour);
      PageLine(page, *e0, *e1, style.colour);
    }
  }

  // The current-surface marker, on the screen only.
  const bool markerWanted = s == marker.curSurf && !marker.plotBlack && !marker.moveArmed &&
                            marker.curSurf > 1 && surf.type != SurfaceType::New;
  if (markerWanted && outline.complete && outline.lower && outline.upper) {
    plot.setDrawWidth(1);
    plot.setDrawStyle(vbSolid);
    DrawArrowhead(plot, *outline.upper);
    DrawArrowhead(plot, *outline.lower);
  }
}

}  // namespace vm::display
