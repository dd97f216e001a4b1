#include "optics/engine/root_finder.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vm::engine {

double SngToDbl(float x) {
  // Seven significant digits is what the decimal text of a Single holds.
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(x));
  return std::strtod(text, nullptr);
}

double SkewSurfFn(RootProblem& p, double t) {
  p.RootHalfC = p.RootR != 0 ? 0.5 / p.RootR : 0.0;
  const double x = p.RayL * t + p.RayX0;
  const double y = p.RayM * t + p.RayY0;
  const double a = x * x + y * y;  // squared radial distance of the ray point
  return a * p.RootHalfC + p.SurfB * a * a + p.SurfC * a * a * a + p.SurfD * a * a * a * a -
         (p.RayN * t + p.RayZ0);
}

double MeridSurfFn(const RootProblem& p, double z) {
  const double y = (p.RootZ0 - z) * std::tan(p.RayU);
  if (p.RootR != 0 && p.SagRoot != -1) return -z + y * y / ((1 + p.SagRoot) * p.RootR);
  return -z;
}

namespace {
double Residual(RootProblem& p, double t, int16_t form) {
  return form == 0 ? MeridSurfFn(p, t) : SkewSurfFn(p, t);
}
}  // namespace

void Bisect(RootProblem& p, double& a, double& b, double& fa, double& fb, double& root,
            double tol, int16_t& found, int16_t form) {
  found = 0;
  for (int halving = 0; halving < kMaxHalvings; ++halving) {
    const double m = (a + b) / 2;
    // The bracket cannot shrink any further: the sign change lies between two neighbouring
    // doubles and |F| never came within the tolerance.
    if (m == a || m == b) return;
    const double fm = Residual(p, m, form);
    // A step whose arithmetic failed leaves the bracket as it was (and counts as a halving).
    if (!std::isfinite(fm)) continue;
    if (std::fabs(fm) < tol) {
      root = m;
      found = -1;
      return;
    }
    if (fm * fa > 0) {
      a = m;
      fa = fm;
    } else {
      b = m;
      fb = fm;
    }
  }
}

void FindRoot(RootProblem& p, float lo, float hi, double& root, int16_t& found, int16_t form) {
  found = 0;
  double a = SngToDbl(lo);
  double b = SngToDbl(hi);
  double fa = Residual(p, a, form);
  double fb = Residual(p, b, form);
  if (std::fabs(fa) < kRootTolerance) {
    root = a;
    found = -1;
    return;
  }
  if (std::fabs(fb) < kRootTolerance) {
    root = b;
    found = -1;
    return;
  }
  if (fa * fb < 0) {
    Bisect(p, a, b, fa, fb, root, kRootTolerance, found, form);
    return;
  }
  // No sign change over the whole bracket: scan the dyadic grid coarse to fine, each level
  // testing only the points the coarser levels did not (255 points down to n = 256).
  for (int n = 2; n <= 500; n *= 2) {
    const double step = (b - a) / n;
    for (int i = 1; i <= n / 2; ++i) {
      double pt = a + (2 * i - 1) * step;
      double fp = Residual(p, pt, form);
      if (fp * fa < 0) {
        Bisect(p, a, pt, fa, fp, root, kRootTolerance, found, form);
        return;
      }
    }
  }
}

}  // namespace vm::engine
