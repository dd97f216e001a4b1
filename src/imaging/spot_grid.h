#pragma once
// The pupil grid of a spot diagram traced as one batch per wavelength: the grid's rays are
// written into a structure of arrays (engine::SkewBatch), carried through every surface by the
// batch kernel, and the rays that got through are landed on up to three image planes as the
// pass's hits. The results are those of tracing the rays one by one (TraceSkewRay and
// RayOnPlane), in grid order.
//
//   SpotWork work;                           // buffers, made once per trace
//   hits.reserve(GridPointsInPupil(N));
//   TraceSpotPass(pass, work, hits);         // per wavelength
#include <cstddef>
#include <span>

#include "imaging/spot_hits.h"
#include "optics/engine/skew_batch.h"

namespace vm::imaging {

// One object point of the grid.
struct SpotObject {
  bool atInfinity = true;
  double fieldAngle = 0;  // a, radians: the rays run along (-sin a, 0, cos a)
  // A finite object: the point (-height, 0, distance), z from the vertex of surface 1.
  double distance = 0, height = 0;
};

// The grid: points (k, j), k and j from -halfSize to halfSize, starting at
// (pupilDia k / 2N, pupilDia j / 2N, 0) when pupilDia^2 / 4 >= x0^2 + y0^2.
struct SpotGrid {
  int halfSize = 10;
  double pupilDia = 0;
};

// The grid points that lie inside the pupil (the rays of one object point).
std::size_t SpotGridRays(const SpotGrid& grid);

// Writes the rays of one object point into batch from index `first`, k outer and j inner, and
// returns how many it wrote. A ray of a finite object whose start is the object point itself
// has no direction: it is written as lost before the trace (it still counts as incident).
std::size_t FillSpotGrid(const SpotGrid& grid, const SpotObject& object, engine::SkewBatch& batch,
                         std::size_t first);

// Adds to hits every ray of the traced batch that reached the last surface, in batch order,
// with its x and y on the planes z = zPlanes[p] of the last surface's frame (hits.planes() of
// them). A ray that runs parallel to a plane never meets it and is no hit.
void LandSpotHits(const engine::SkewBatch& batch, std::span<const double> zPlanes, SpotHits& hits);

// What one pass reads, and the buffers it works in.
struct SpotWork {
  std::span<const engine::SurfaceRow> rows;  // the prescription, ascending Surf
  std::span<const double> axisTurn;          // by surface number; empty: the axial ray's turns
  SpotGrid grid;
  std::span<const SpotObject> objects;  // one, or two for the resolution test
  std::span<const double> zPlanes;      // hits.planes() distances from the last vertex
  engine::SkewSystem sys;
  engine::SkewBatch batch;  // sized by the first pass to the rays of all objects
};

// One wavelength pass: the system prepared for `pass`, the grid of every object point written
// one after the other, traced, and landed on the planes. hits must be started (startPass) and
// reserved; IncidentRays counts the grid rays. Returns the preparation's outcome; nothing is
// traced unless it is Ok.
engine::SkewSetup TraceSpotPass(engine::SkewPass pass, SpotWork& work, SpotHits& hits);

}  // namespace vm::imaging
