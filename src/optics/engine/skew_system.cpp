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

// A radius so large that the sag over the clear aperture (D^2 / 8R) is below a double's
// resolution of the aperture: the surface is its vertex plane to every digit, while the closed
// forms would square the radius past the largest double and meet nothing.
bool PlaneToTheDigit(const SurfaceRow& row) {
  if (row.radius == 0 || !std::isfinite(row.radius)) return true;
  return row.diameter != 0 && std::abs(row.radius) > 1e15 * std::abs(row.diameter);
}

SkewShape ShapeOf(const SurfaceRow& row) {
  const bool aspheric = row.b != 0 || row.c != 0 || row.d != 0;
  switch (row.type) {
    case SurfaceType::Flat:
    case SurfaceType::Iris: return SkewShape::Plane;
    case SurfaceType::Sphere: return PlaneToTheDigit(row) ? SkewShape::Plane : SkewShape::Sphere;
    case SurfaceType::Ellipse:
    case SurfaceType::Hyperbola:
    case SurfaceType::Parabola:
    case SurfaceType::General:
    case SurfaceType::New:  // never shaped: a New row ends the setup before
      // Ellipse, Hyperbola, Parabola, General: the conic with its aspheric terms; only
      // the bare conic has a closed form. With R = 0 the conic term is the vertex plane.
      if (aspheric) return SkewShape::Asphere;
      return PlaneToTheDigit(row) ? SkewShape::Plane : SkewShape::Conic;
  }
  return SkewShape::Plane;
}

// What the root search of an asphere needs (skew_step.h, MeetAsphere): the disc it searches
// and, over that disc, bounds of the sag's slope and curvature. With u = rho^2 and the sag
// z(u) = u / (R (1 + S)) + B u^2 + C u^3 + D u^4, S = sqrt(1 - kappa u / R^2):
//   |dz/drho| = 2 rho |z_u|            <= rho / (|R| S) + 4|B| rho^3 + 6|C| rho^5 + 8|D| rho^7
//   4 u |z_uu| + 2 |z_u|               <= |kappa| u / (|R|^3 S^3) + 1 / (|R| S)
//                                          + 12|B| u + 30|C| u^2 + 56|D| u^3
// (z_u = 1 / (2 R S) + 2B u + 3C u^2 + 4D u^3, z_uu = kappa / (4 R^3 S^3) + 2B + 6C u + 12D u^2).
// Every term grows with rho, so its value at the rim of the disc bounds it, except
// kappa u / S^3 for kappa < 0, where S >= 1 gives u instead. A small margin covers the
// rounding of the bounds themselves.
void PrepareSearch(const SurfaceRow& row, SkewSurface& sf) {
  const double rim = 0.5 * std::abs(row.diameter) * (1 + 1e-9);
  double u = rim * rim;
  const double r = std::abs(row.radius);
  double slope = 0, curvature = 0;
  if (r != 0) {
    // A prolate ellipse reaches no further than rho = R / sqrt(kappa).
    if (sf.kappa > 0) u = std::min(u, (1 - 1e-12) * r * r / sf.kappa);
    const double s = std::sqrt(std::max(0.0, 1 - sf.kappa * u / (r * r)));
    slope = std::sqrt(u) / (r * s);
    curvature = 1 / (r * s) + (sf.kappa > 0 ? sf.kappa * u / (r * r * r * s * s * s)
                                            : -sf.kappa * u / (r * r * r));
  }
  const double b = std::abs(row.b), c = std::abs(row.c), d = std::abs(row.d);
  const double rho = std::sqrt(u);
  slope += rho * u * (4 * b + u * (6 * c + u * 8 * d));
  curvature += u * (12 * b + u * (30 * c + u * 56 * d));
  sf.search2 = u;
  sf.slopeBound = slope * (1 + 1e-6);
  sf.curvatureBound = curvature * (1 + 1e-6);
  sf.tolerance = 1e-12 * std::abs(row.diameter);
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
  double nPass = objectIndex, nDesign = objectIndex;  // the index before the surface
  double prevTilt = 0, prevDesignOut = 0;
  double travel = 1;  // +1 while the light runs along the kept direction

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
    sf.travel = travel;
    if (sf.shape == SkewShape::Asphere) PrepareSearch(row, sf);
    if (nPassOut < 0) travel = -travel;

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
