#pragma once
// The drawing of one surface on the lens drawing, as the drawing driver runs it for every
// surface after placing its vertex: the outline in the style of its kind, the element edges
// that join it to the surface in front inside glass, and the current-surface marker. While a
// printer page is given, everything but the marker is drawn on it too, with y negated.
#include <QPointF>
#include <QString>
#include <array>
#include <optional>

#include "display/drawing_state.h"
#include "display/lens_outline.h"
#include "platform/canvas.h"
#include "platform/colors.h"

namespace vm::display {

// The lens drawing's colours, from the program's palette.
using vm::kDarkOrange;
using vm::kGrey;
using vm::kTeal;

// Pen widths and colour of a surface, chosen by the first case that applies, the medium
// before the type: "MIRROR" 2 / 8 grey; "TIR" 1 / 4 teal; type Iris 2 / 6 dark orange;
// every other surface 1 / 4 teal.
struct SurfaceStyle {
  int plotWidth = 1;
  int pageWidth = 4;
  OleColor colour = kTeal;
};
SurfaceStyle StyleFor(const QString& medium, SurfaceType type);

// One surface as the driver hands it over.
struct SurfaceToDraw {
  int s = 1;  // Surf, 1 to 99
  SurfaceType type = SurfaceType::Sphere;  // never New: a row under construction is not drawn
  QString medium;
  double r = 0, ecc = 0, b = 0, c = 0, d = 0, diameter = 0, yDist = 0;
  QPointF vertex;
  double phi = 0;
  QString prevMedium;  // of surface s - 1
  std::optional<SurfaceType> prevType;  // of surface s - 1; none in front of surface 1
};

// When the current surface gets its marker: the drawing is on a white plot, no move of a
// surface, element or train is armed, and it is not surface 1.
struct MarkerContext {
  int curSurf = 1;
  bool plotBlack = false;
  bool moveArmed = false;
};

// The rims of the outlines drawn so far in one drawing, for the element edges of the next
// surface. A rim is kept only for an outline that reached both of its ends.
struct OutlineRims {
  std::array<std::optional<QPointF>, engine::kMaxSurf + 1> start{}, end{};
  void clear() { start.fill(std::nullopt); end.fill(std::nullopt); }
};

// Draws surface s on plot, and on page when it is not null (y negated). Leaves plot solid
// with pen width 1 and page solid with pen width 4, in the surface's colour.
//
// An outline that ends early (its conic does not reach the rim) keeps no rims, so no element
// edge joins it or the next surface (an edge to a rim never reached would run to the plot's
// origin), and it gets no marker (there is no rim to put one on).
void DrawSurface(Surface& plot, Surface* page, const SurfaceToDraw& surf, double plotSpan,
                 const MarkerContext& marker, OutlineRims& rims);

}  // namespace vm::display
