#pragma once
// An independent skew-ray trace for the tests: surfaces placed in one global frame by their
// vertex and axes, the intersection found by bisection on the sag (to the last bit, from the
// crossing of the vertex plane outwards), the normal from the sag's derivative, and physical
// directions (the way the light goes; a mirror reflects d - 2 (d.N) N). It shares no code and
// no closed form with the engine's skew trace.
#include <cmath>
#include <optional>
#include <vector>

namespace vm::test {

struct Vec3 {
  double x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(double s, Vec3 a) { return {s * a.x, s * a.y, s * a.z}; }
inline double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Unit(Vec3 a) { return (1 / std::sqrt(Dot(a, a))) * a; }

// Local axes of a frame turned by angle a in the z-x plane: its z axis at (x sin a, z cos a).
struct Axes {
  Vec3 ex{1, 0, 0}, ey{0, 1, 0}, ez{0, 0, 1};
  static Axes Turned(double a) {
    return {{std::cos(a), 0, -std::sin(a)}, {0, 1, 0}, {std::sin(a), 0, std::cos(a)}};
  }
  Vec3 toGlobal(Vec3 v) const { return v.x * ex + v.y * ey + v.z * ez; }
  Vec3 toLocal(Vec3 v) const { return {Dot(v, ex), Dot(v, ey), Dot(v, ez)}; }
};

struct GlobalSurface {
  Vec3 vertex;
  Axes axes;  // the surface's own axes; its sag is along axes.ez
  double r = 0, ecc = 0, b = 0, c = 0, d = 0;
  double nAfter = 1;  // index after the surface
  bool mirror = false;

  // z(rho) of the vertex branch: rho^2 / (R (1 + S)) + B rho^4 + C rho^6 + D rho^8.
  double sag(double rho2) const {
    double z = rho2 * rho2 * (b + rho2 * (c + rho2 * d));
    if (r != 0) z += rho2 / (r * (1 + std::sqrt(1 - (1 - ecc * ecc) * rho2 / (r * r))));
    return z;
  }
  // dz/drho divided by rho.
  double slopeOverRho(double rho2) const {
    double s = rho2 * (4 * b + rho2 * (6 * c + rho2 * 8 * d));
    if (r != 0) s += 1 / (r * std::sqrt(1 - (1 - ecc * ecc) * rho2 / (r * r)));
    return s;
  }
};

struct GlobalRay {
  Vec3 p, d;  // point, and the unit direction the light travels
};

// The residual of the sag along the ray, local coordinates.
inline double SagResidual(const GlobalSurface& s, Vec3 p, Vec3 d, double t) {
  const Vec3 q = p + t * d;
  const double rho2 = q.x * q.x + q.y * q.y;
  return q.z - s.sag(rho2);
}

// Carries the ray through one surface; nullopt when it does not meet it or is totally
// reflected.
inline std::optional<GlobalRay> Through(const GlobalSurface& s, const GlobalRay& in, double nBefore) {
  const Vec3 p = s.axes.toLocal(in.p - s.vertex), d = s.axes.toLocal(in.d);
  // Scan out from the vertex-plane crossing for the nearest sign change, then bisect it.
  const double t0 = -p.z / d.z;
  const double step = 1e-3;
  double lo = 0, hi = 0;
  bool found = false;
  for (int k = 0; k < 200000 && !found; ++k) {
    for (double sgn : {1.0, -1.0}) {
      const double a = t0 + sgn * k * step, b = t0 + sgn * (k + 1) * step;
      const double fa = SagResidual(s, p, d, a), fb = SagResidual(s, p, d, b);
      if (std::isfinite(fa) && std::isfinite(fb) && (fa == 0 || fa * fb < 0)) {
        lo = a, hi = b, found = true;
        break;
      }
    }
  }
  if (!found) return std::nullopt;
  for (int k = 0; k < 200; ++k) {
    const double m = 0.5 * (lo + hi);
    if (m == lo || m == hi) break;
    (SagResidual(s, p, d, lo) * SagResidual(s, p, d, m) <= 0 ? hi : lo) = m;
  }
  const double t = 0.5 * (lo + hi);
  const Vec3 q = p + t * d;
  const double k = s.slopeOverRho(q.x * q.x + q.y * q.y);
  Vec3 n = Unit({-k * q.x, -k * q.y, 1});
  if (Dot(n, d) < 0) n = -1 * n;
  Vec3 out;
  if (s.mirror) {
    out = d - 2 * Dot(d, n) * n;
  } else {
    // The tangential part scales by n / n'; the normal part makes the direction a unit vector.
    const Vec3 tangential = (nBefore / s.nAfter) * (d - Dot(d, n) * n);
    const double across = 1 - Dot(tangential, tangential);
    if (across <= 0) return std::nullopt;
    out = tangential + std::sqrt(across) * n;
  }
  return GlobalRay{s.vertex + s.axes.toGlobal(q), s.axes.toGlobal(out)};
}

// Through every surface; nullopt when the ray is lost anywhere. The first surface is met
// from nFirst.
inline std::optional<GlobalRay> TraceGlobal(const std::vector<GlobalSurface>& surfaces,
                                            GlobalRay ray, double nFirst = 1) {
  double n = nFirst;
  for (const GlobalSurface& s : surfaces) {
    const auto next = Through(s, ray, n);
    if (!next) return std::nullopt;
    ray = *next;
    if (!s.mirror) n = s.nAfter;
  }
  return ray;
}

}  // namespace vm::test
