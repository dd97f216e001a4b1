#pragma once
// The yardstick of the skew-ray benchmark: the plainest structure-of-arrays loop that carries
// skew rays through centred surfaces by their direction cosines (planes; spheres and conics in
// curvature form, the near root of the quadratic; the vector form of Snell's law). No tilts,
// no clear apertures, no record of lost rays: only the arithmetic every skew trace must do.
#include <cstddef>
#include <vector>

namespace vm::bench {

struct PlainSurface {
  double dist = 0;  // from the previous vertex
  double c = 0;     // curvature 1 / R; 0 for a plane
  double k = 1;     // 1 - e^2
  double mu = 1;    // n / n'
};

struct PlainRays {
  std::vector<double> x, y, z, l, m, n;
};

// Traces every ray through the surfaces and onto the plane zImage of the last vertex, leaving
// the image point in x, y.
void YardstickTrace(const std::vector<PlainSurface>& surfaces, double zImage, PlainRays& rays);

}  // namespace vm::bench
