#pragma once
// The surfaces of a prescription made ready for skew rays at one wavelength: every number a
// skew ray needs at a surface, computed once per pass so that the ray loops only multiply.
//
// Frames (the meridional trace's, surface_math.h, with a sagittal coordinate added):
//   - z along the arriving axis (the meridional X), x up in the drawing plane (the meridional
//     Y), y sagittal; origin at the surface's vertex.
//   - Surface frame: the arriving frame turned by the tilt T about the y axis, as the
//     meridional trace turns it: a surface point (zs, xs) lies at z = zs cos T + xs sin T,
//     x = -zs sin T + xs cos T.
//   - Leaving frame: the arriving frame turned by the axis turn A after the surface (the
//     direction of the ray along the axis); the next vertex lies `dist` along its z axis.
//     Without tilts every frame is the same and A = 0.
//   - After a reflection the ray is described by its line, as in the meridional trace: the
//     direction kept is the reverse of the way the light travels (so it stays near +z along
//     the axis) and the distances that follow are negative. Snell's law with n' = -n does
//     exactly this, so mirrors need no path of their own.
//
//     surface s-1 (leaving frame)         surface s
//        +--- dist --->+ vertex  --tilt T--> surface frame --T + A--> leaving frame of s
#include <array>
#include <cstdint>
#include <span>

#include "optics/engine/trace_engine.h"

namespace vm::engine {

// How a surface is met. Every shape is the one surface the meridional trace uses for the row:
// the conic of R and e (e = 1 for Parabola and General) plus B rho^4 + C rho^6 + D rho^8,
// intersected and refracted as that same surface.
enum class SkewShape : uint8_t {
  Plane,    // Flat, Iris, and any other surface of radius 0 without aspheric terms
  Sphere,   // Sphere (its B, C, D play no part, as in the meridional trace): closed form
  Conic,    // Ellipse, Hyperbola, Parabola, General without B, C, D: closed form
  Asphere,  // any of these with B, C or D (on a flat base when R = 0): the root search
};

// Which indices a pass refracts with.
enum class SkewPass : uint8_t { Design = 1, Red = 2, Blue = 3 };

struct SkewSurface {
  int16_t surf = 0;  // surface number
  SkewShape shape = SkewShape::Plane;
  bool turned = false;  // T or A not 0: the ray changes frames at this surface
  double dist = 0;      // from the previous vertex along the previous leaving axis
  double cosT = 1, sinT = 0;      // arriving -> surface frame (T)
  double cosOut = 1, sinOut = 0;  // surface -> leaving frame (T + A)
  double cosA = 1, sinA = 0;      // arriving -> leaving frame (A)
  double r = 0;                   // vertex radius; the centre of curvature at z = +r
  double invR = 0;                // 1 / r (sphere)
  double sigma = 1;               // sign of r
  double kappa = 1;               // 1 - e^2 (conic)
  double b = 0, c = 0, d = 0;     // coefficients of rho^4, rho^6, rho^8 (asphere)
  double mu = 1, mu2 = 1;         // n / n' and its square; n' < 0 reflects
  double aperture2 = 0;           // (Diameter / 2)^2, against x^2 + y^2 in the surface frame
  // The light runs along the kept direction (+1) or against it (-1, after an odd number of
  // reflections) as it arrives: the order in which it meets the roots of an asphere.
  double travel = 1;
  // Root search (Asphere), skew_step.h: the disc searched (rho^2 up to a hair beyond the clear
  // aperture), bounds over it of the sag's slope |dz/drho| and of its curvature term
  // 4 rho^2 |z_uu| + 2 |z_u| (u = rho^2), and the step at which Newton's method has converged
  // (1e-12 of the diameter).
  double search2 = 0;
  double slopeBound = 0, curvatureBound = 0;
  double tolerance = 0;
};

// Why a system could not be prepared.
enum class SkewSetup : uint8_t {
  Ok,
  NoSurfaces,
  NewRow,        // a row under construction ("New") or a row that could not be read (its
                 // Type names no surface type, its Surf or Diameter is no number)
  MissingIndex,  // the pass's index of a surface (or the object-space index) is missing
};

struct SkewSystem {
  std::array<SkewSurface, kMaxSurf> surfaces{};
  int count = 0;
  SkewSetup setup = SkewSetup::NoSurfaces;
  int16_t failedSurf = 0;  // the surface of NewRow or MissingIndex (0: object space)
};

// Fills sys from the rows (ascending Surf, at most kMaxSurf) for one pass. The object-space
// index is rows.front().no for every pass; an index of 0 acts as 1; "MIRROR", "TIR" and an
// index of -1 reflect. The vertex distances and the axis turns follow the design index, so
// the surfaces stand where the meridional trace puts them whatever the pass. axisTurn, when
// given, is indexed by surface number (as TraceResults::axisTurn, the turns the meridional
// trace found); otherwise each turn is that of the ray along the arriving axis. Returns
// sys.setup.
SkewSetup PrepareSkewSystem(std::span<const SurfaceRow> rows, SkewPass pass, SkewSystem& sys,
                            std::span<const double> axisTurn = {});

}  // namespace vm::engine
