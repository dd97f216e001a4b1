#pragma once
// The yardstick of the skew-ray benchmark: the plainest structure-of-arrays loop that carries
// skew rays through centred surfaces by their direction cosines (planes; spheres and conics in
// curvature form, the near root of the quadratic; the vector form of Snell's law) and stops
// the rays outside a clear aperture. No tilts and no record of where or why a ray was lost:
// only the arithmetic every skew trace must do.
#include <cmath>
#include <cstddef>
#include <vector>

namespace vm::bench {

struct PlainSurface {
  double dist = 0;  // from the previous vertex
  double c = 0;     // curvature 1 / R; 0 for a plane
  double k = 1;     // 1 - e^2
  double mu = 1;    // n / n'
  double aperture2 = INFINITY;  // (clear diameter / 2)^2
};

struct PlainRays {
  std::vector<double> x, y, z, l, m, n;
  std::vector<double> alive;  // 1 while the ray is within every aperture, else 0
};

// Traces every ray through the surfaces and onto the plane zImage of the last vertex, leaving
// the image point in x, y; a ray that passed outside an aperture has alive 0, one that missed
// a surface or was totally reflected a point that is not finite.
void YardstickTrace(const std::vector<PlainSurface>& surfaces, double zImage, PlainRays& rays);

}  // namespace vm::bench
