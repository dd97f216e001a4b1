#pragma once
// The skew-ray trace: rays in three dimensions through the surfaces of a SkewSystem, with
// exact intersections (planes, spheres and conics in closed form, a conic with aspheric terms
// by a root search converged to a double's precision), refraction and reflection by the vector
// form of Snell's law, tilted surfaces and the clear apertures. Each surface is the one the
// meridional trace uses for its row, with every value as stored. Frames and signs:
// skew_system.h.
//
// Two ways to trace, with the same arithmetic and so the same results to the last bit:
//   - TraceSkewRay: one ray (extended-object bundles, single rays);
//   - TraceSkewBatch (skew_batch.h): many rays of one wavelength at once (the pupil grid of
//     a spot diagram), in structure-of-arrays form.
// A lost ray is a result (SkewLoss and the surface), never an exception; nothing allocates.
#include <array>
#include <cmath>
#include <cstdint>

#include "optics/engine/skew_system.h"

namespace vm::engine {

// A point and the direction cosines (l, m, n) along x, y and z.
struct SkewRay {
  double x = 0, y = 0, z = 0;
  double l = 0, m = 0, n = 1;
};

enum class SkewLoss : uint8_t {
  None,       // the ray passed every surface
  Missed,     // no real intersection (or a plane the ray runs along)
  NoRoot,     // an asphere the ray meets nowhere within its clear diameter (from the front)
  Tir,        // total internal reflection at a refracting surface (or a grazing mirror)
  Vignetted,  // outside the clear aperture; a point on the rim passes
};

struct SkewOutcome {
  SkewLoss loss = SkewLoss::None;
  int16_t surf = 0;  // the surface number where the ray was lost
  bool reached() const { return loss == SkewLoss::None; }
};

// Where a ray met each surface: the point and the direction after the surface, both in the
// surface's arriving frame (the meridional trace's X = z and Y = x).
struct SkewPath {
  std::array<SkewRay, kMaxSurf> atSurface{};
  int count = 0;  // surfaces met and passed
};

// Carries ray (the start point and unit direction in front of the first surface, z from the
// vertex plane of surface 1) through every surface of sys. When it is reached, ray holds the
// point on the last surface and the direction after it, in the last surface's leaving frame
// (z from its vertex): the frame of the image plane. A lost ray keeps the state it had after
// the last surface it passed. sys must be prepared (setup Ok).
SkewOutcome TraceSkewRay(const SkewSystem& sys, SkewRay& ray, SkewPath* path = nullptr);

// The point where a traced ray crosses the plane z = zPlane of the last surface's leaving
// frame (an image plane at that distance from the last vertex). False when the ray runs
// parallel to the plane.
inline bool RayOnPlane(const SkewRay& ray, double zPlane, double& x, double& y) {
  const double t = (zPlane - ray.z) / ray.n;
  x = ray.x + ray.l * t;
  y = ray.y + ray.m * t;
  return ray.n != 0 && std::isfinite(t);
}

}  // namespace vm::engine
