#pragma once
// The hits of one wavelength pass of the spot trace: where every ray of the pupil grid that got
// through the prescription meets the image plane, or up to three image planes for encircled
// energy. The spot trace fills them (TraceSpot), the spot diagram and the encircled-energy plot
// draw them.
//
// Planes: 0 is the plane of the diagram (for encircled energy the paraxial or typed plane),
// 1 the DLC plane and 2 the midpoint plane; only encircled energy asks for all three. x is the
// meridional coordinate (along the object height or angle), y the sagittal one, in lens units on
// the plane, held in single precision. After a pass the trace centres x on each plane on the
// mean of its hits; y keeps its place.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vm::imaging {

inline constexpr int kMaxSpotPlanes = 3;

// The most rays one object point of a grid of half-size N can give: the integer points (k, j)
// with k^2 + j^2 <= N^2. The ray counts 300, 700, 1250 and 2000 use N = 10, 15, 20 and 25.
int GridPointsInPupil(int halfSize);

struct SpotHits {
  // Room for `rows` hits (this allocates: do it before the grid is traced), and no hits.
  void reserve(int rows);
  int capacity() const { return static_cast<int>(x[0].size()); }

  // A new pass on 1 or 3 planes (LastColumn 3 or 5 of the trace): no hits, nothing counted.
  void startPass(int planeCount);
  int planes() const { return planeCount; }

  // One ray that reached the planes: its x and y on each plane of the pass. Stored in single
  // precision; the sum of x that centring takes goes on in double precision. False, with
  // nothing stored, when the room is used up.
  bool add(const double* xOnPlanes, const double* yOnPlanes);

  // Each plane's x moved by the mean x of the pass's hits on that plane.
  void centre();

  float xAt(int plane, int hit) const { return x[static_cast<std::size_t>(plane)][static_cast<std::size_t>(hit)]; }
  float yAt(int plane, int hit) const { return y[static_cast<std::size_t>(plane)][static_cast<std::size_t>(hit)]; }

  // The rays of the pass that reached the plane(s), and the grid points of the pass that lay in
  // the pupil (both object points of a resolution test); the latter is 100 % of the energy.
  int16_t SpotCount = 0;
  int16_t IncidentRays = 0;

  std::array<std::vector<float>, kMaxSpotPlanes> x, y;  // [plane][hit], hits 0..SpotCount-1
  std::array<double, kMaxSpotPlanes> sumX{};
  int planeCount = 1;
};

}  // namespace vm::imaging
