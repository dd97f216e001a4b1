#include "optics/engine/skew_system.h"

#include <algorithm>
#include <cmath>

namespace vm::engine {

namespace {

bool Missing(double index) { return index == kNullIndex || index == -2; }

// The index after a surface as the skew trace uses it: 0 acts as 1, a mirror is -n.
double IndexAfter(double stored, bool reflecting, double nBefore) {
  if (reflecting || (stored < 0 && !Missing(stored))) return -nBefore;
  return stored == 0 ? 1.0 : stored;
}

double PassIndex(const SurfaceRow& row, SkewPass pass) {
  switch (pass) {
    case SkewPass::Red: return row.nred;
    case SkewPass::Blue: return row.nblue;
    default: return row.n;
  }
}

SkewShape ShapeOf(const SurfaceRow& row) {
  const bool aspheric = row.b != 0 || row.c != 0 || row.d != 0;
  switch (row.type) {
    case SurfaceType::Flat:
    case SurfaceType::Iris: return SkewShape::Plane;
    case SurfaceType::Sphere: return row.radius == 0 ? SkewShape::Plane : SkewShape::Sphere;
    case SurfaceType::Parabola:
    case SurfaceType::General:
      // The parabola-based asphere; only a pure parabola has a closed form.
      if (aspheric) return SkewShape::Asphere;
      return row.radius == 0 ? SkewShape::Plane : SkewShape::Conic;
    default:  // "Ellipse", "Hyperbola": the conic of the row's eccentricity
      return row.radius == 0 ? SkewShape::Plane : SkewShape::Conic;
  }
}

}  // namespace

SkewSetup PrepareSkewSystem(std::span<const SurfaceRow> rows, SkewPass pass, SkewSystem& sys,
                            std::span<const double> axisTurn) {
  sys.count = 0;
  sys.failedSurf = 0;
  sys.setup = SkewSetup::NoSurfaces;
  if (rows.empty()) return sys.setup;

  const double objectIndex = rows.front().no == 0 ? 1.0 : rows.front().no;
  if (Missing(objectIndex) || objectIndex < 0) return sys.setup = SkewSetup::MissingIndex;
  const double dia1 = rows.front().diameter;
  double nPass = objectIndex, nDesign = objectIndex;  // the index before the surface
  double prevTilt = 0, prevDesignOut = 0;

  const int count = std::min<int>(static_cast<int>(rows.size()), kMaxSurf);
  for (int k = 0; k < count; ++k) {
    const SurfaceRow& row = rows[static_cast<std::size_t>(k)];
    SkewSurface& sf = sys.surfaces[static_cast<std::size_t>(k)];
    sf = SkewSurface{};
    sf.surf = row.surf;
    if (row.readFailed || row.type == SurfaceType::New) {
      sys.failedSurf = row.surf;
      return sys.setup = SkewSetup::NewRow;
    }
    const double passStored = PassIndex(row, pass);
    if ((!row.reflecting && (Missing(passStored) || Missing(row.n)))) {
      sys.failedSurf = row.surf;
      return sys.setup = SkewSetup::MissingIndex;
    }
    const double nPassOut = IndexAfter(passStored, row.reflecting, nPass);
    const double nDesignOut = IndexAfter(row.n, row.reflecting, nDesign);

    sf.shape = ShapeOf(row);
    sf.r = row.radius;
    sf.invR = row.radius != 0 ? 1 / row.radius : 0;
    sf.sigma = row.radius < 0 ? -1 : 1;
    const bool parabolic = row.type == SurfaceType::Parabola || row.type == SurfaceType::General;
    sf.kappa = parabolic ? 0 : 1 - row.ecc * row.ecc;
    sf.b = row.b;
    sf.c = row.c;
    sf.d = row.d;
    sf.mu = nPass / nPassOut;
    sf.mu2 = sf.mu * sf.mu;
    const double half = 0.5 * row.diameter;
    sf.aperture2 = half * half;
    sf.bracket = dia1 > 0 ? dia1 : row.diameter;

    // The vertex distance, with the meridional trace's rule after a tilted refracting surface
    // (the gap measured along the refracted axis).
    if (k > 0) {
      sf.dist = row.xdist;
      if (prevTilt != 0 && prevDesignOut > 1)
        sf.dist = row.xdist / std::cos(std::asin(std::sin(prevTilt) / prevDesignOut));
    }
    const double tilt = kQuarterPi * row.tiltDeg / 45;
    double turn;
    if (row.surf >= 0 && static_cast<std::size_t>(row.surf) < axisTurn.size()) {
      turn = axisTurn[static_cast<std::size_t>(row.surf)];
    } else {
      // The ray along the arriving axis meets the vertex, where the normal is the surface's
      // own axis: incidence T, and it leaves at I' - T (a mirror: -2T).
      const double s = std::clamp(nDesign * std::sin(tilt) / nDesignOut, -1.0, 1.0);
      turn = std::asin(s) - tilt;
    }
    sf.turned = tilt != 0 || turn != 0;
    sf.cosT = std::cos(tilt);
    sf.sinT = std::sin(tilt);
    sf.cosA = std::cos(turn);
    sf.sinA = std::sin(turn);
    sf.cosOut = std::cos(tilt + turn);
    sf.sinOut = std::sin(tilt + turn);

    nPass = std::abs(nPassOut);
    nDesign = std::abs(nDesignOut);
    prevTilt = tilt;
    prevDesignOut = nDesignOut;
    sys.count = k + 1;
  }
  return sys.setup = SkewSetup::Ok;
}

}  // namespace vm::engine
