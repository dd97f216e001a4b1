#pragma once
// Root search along a skew ray for the surfaces that have no closed-form intersection with
// one: "Parabola" and "General", the parabola-based asphere
//     z = rho^2 / (2 R) + B rho^4 + C rho^6 + D rho^8     (z along the optical axis).
// A caller fills a RootProblem with the ray and the surface, then asks FindRoot for the ray
// parameter t of the intersection
//     (RayX0 + RayL t, RayY0 + RayM t, RayZ0 + RayN t).
// Its answer is good to a residual of 1e-8 only, from a bracket the caller chooses; the skew
// trace meets its aspheres with its own bracketed Newton search instead, converged to a
// double's precision within the clear aperture (skew_step.h).
// Plain computation: no allocation, no state outside the RootProblem the caller passes.
#include <cstdint>

namespace vm::engine {

// The ray and surface of one search. The program kept these in module-level variables that
// the caller set before each search; here the caller owns them and passes them in.
struct RootProblem {
  double RayX0 = 0, RayY0 = 0, RayZ0 = 0;  // start point of the ray
  double RayL = 0, RayM = 0, RayN = 0;     // direction components along x, y, z
  double RootR = 0;                        // base radius of curvature; 0 = plane base
  double SurfB = 0, SurfC = 0, SurfD = 0;  // coefficients of rho^4, rho^6, rho^8
  double RootHalfC = 0;                    // 0.5 / RootR (0 for a plane base); SkewSurfFn sets it
  // Inputs of the meridional residual (form 0) only: meridional start point, slope angle of
  // the ray (radians) and the conic square root at the current height. No tracer uses that
  // form today; it is kept so that a form flag of 0 selects a defined residual.
  double RootZ0 = 0, RayU = 0, SagRoot = 0;
};

// Tolerance on |F| at the root (never on the width of the bracket).
inline constexpr double kRootTolerance = 1e-08;
// Bisection gives up after this many halvings. A double bracket stops shrinking long before
// this in any practical case; the limit only guards against a residual that changes sign
// without ever coming within the tolerance (a jump, or a very steep residual).
inline constexpr int kMaxHalvings = 200;

// A Single turned into the Double its decimal text denotes (7 significant digits): 0.1f
// becomes 0.1, not 0.100000001490116.
double SngToDbl(float x);

// F(t) of the skew ray against the parabola-based asphere; sets p.RootHalfC first.
double SkewSurfFn(RootProblem& p, double t);
// The meridional residual in z: y = (RootZ0 - z) tan(RayU); -z + y^2 / ((1 + SagRoot) R),
// or -z for a plane base or SagRoot = -1.
double MeridSurfFn(const RootProblem& p, double z);

// Halves [a, b] (fa and fb of opposite sign) until |F(m)| < tol: root = m, found = -1.
// Ends with found = 0 and root unchanged when the midpoint can no longer differ from an end
// or after kMaxHalvings halvings. form: 0 meridional, otherwise skew.
void Bisect(RootProblem& p, double& a, double& b, double& fa, double& fb, double& root,
            double tol, int16_t& found, int16_t form);

// Looks for a root of the residual chosen by form in the bracket [lo, hi]: either end, a
// sign change over the whole bracket, or the first sign change on a dyadic scan of 255
// points (coarse to fine) followed by bisection from lo. found = -1 and root set on success;
// found = 0 and root unchanged otherwise.
void FindRoot(RootProblem& p, float lo, float hi, double& root, int16_t& found, int16_t form);

}  // namespace vm::engine
