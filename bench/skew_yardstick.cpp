#include "skew_yardstick.h"

#include <cmath>

namespace vm::bench {

namespace {

// One surface for all rays. Sphere and conic after G. H. Spencer and M. V. R. K. Murty,
// JOSA 52, 672 (1962): F = c (rho^2 + k z^2) - 2 z, the root nearer the vertex, the normal
// (-c x, -c y, 1 - c k z), of unit length on a sphere. Inlined into each instruction-set
// clone of the caller; ivdep because the arrays, parameters of an inlined function, no longer
// say that they do not overlap.
[[gnu::always_inline]] inline void Surface(const PlainSurface& s, double* __restrict x, double* __restrict y,
             double* __restrict z, double* __restrict l, double* __restrict m,
             double* __restrict n, double* __restrict alive, std::size_t count) {
  const double mu = s.mu, c = s.c, k = s.k, dist = s.dist, a2 = s.aperture2;
  if (c == 0) {
#pragma GCC ivdep
    for (std::size_t i = 0; i < count; ++i) {
      const double t = -(z[i] - dist) / n[i];
      x[i] += l[i] * t;
      y[i] += m[i] * t;
      z[i] = 0;
      alive[i] = x[i] * x[i] + y[i] * y[i] <= a2 ? alive[i] : 0.0;
      l[i] *= mu;
      m[i] *= mu;
      n[i] = std::sqrt(1 - l[i] * l[i] - m[i] * m[i]);
    }
    return;
  }
  const bool sphere = k == 1;
#pragma GCC ivdep
  for (std::size_t i = 0; i < count; ++i) {
    const double z0 = z[i] - dist;
    const double a = c * (l[i] * l[i] + m[i] * m[i] + k * n[i] * n[i]);
    const double b = c * (x[i] * l[i] + y[i] * m[i] + k * z0 * n[i]) - n[i];
    const double f = c * (x[i] * x[i] + y[i] * y[i] + k * z0 * z0) - 2 * z0;
    const double t = f / (-b + std::sqrt(b * b - a * f));
    const double px = x[i] + l[i] * t, py = y[i] + m[i] * t, pz = z0 + n[i] * t;
    double nx = -c * px, ny = -c * py, nz = 1 - c * k * pz;
    if (!sphere) {
      const double inv = 1 / std::sqrt(nx * nx + ny * ny + nz * nz);
      nx *= inv, ny *= inv, nz *= inv;
    }
    const double cosI = nx * l[i] + ny * m[i] + nz * n[i];
    const double g = std::sqrt(1 - mu * mu * (1 - cosI * cosI)) - mu * cosI;
    x[i] = px;
    y[i] = py;
    z[i] = pz;
    alive[i] = px * px + py * py <= a2 ? alive[i] : 0.0;
    l[i] = mu * l[i] + g * nx;
    m[i] = mu * m[i] + g * ny;
    n[i] = mu * n[i] + g * nz;
  }
}

}  // namespace

// The same instruction sets as the engine's batch kernel, so that the ratio compares code,
// not vector width.
__attribute__((target_clones("default", "arch=x86-64-v3", "arch=x86-64-v4")))
void YardstickTrace(const std::vector<PlainSurface>& surfaces, double zImage, PlainRays& rays) {
  const std::size_t count = rays.x.size();
  for (const PlainSurface& s : surfaces)
    Surface(s, rays.x.data(), rays.y.data(), rays.z.data(), rays.l.data(), rays.m.data(),
            rays.n.data(), rays.alive.data(), count);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = (zImage - rays.z[i]) / rays.n[i];
    rays.x[i] += rays.l[i] * t;
    rays.y[i] += rays.m[i] * t;
  }
}

}  // namespace vm::bench
