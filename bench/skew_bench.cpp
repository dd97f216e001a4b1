// Speed of the skew-ray trace on the spot diagram's work: the 2000-ray pupil grid (1961 rays)
// traced in blue, red and design light to the paraxial image plane, for the library's Cooke
// triplet and for a 40-surface system. Three ways over the same rays and surfaces:
//   Batch      the engine's structure-of-arrays kernel (TraceSkewBatch),
//   PerRay     the engine's ray-by-ray trace (TraceSkewRay),
//   Yardstick  a plain structure-of-arrays loop written here (skew_yardstick.h), with the same
//              clear apertures.
// The cases are taken in turns over several rounds (rounds.h); each reports ray-surfaces per
// second of its fastest and its median round, with the ratios to the yardstick. Each way's
// image points (count and sums) must be the yardstick's: the run fails otherwise.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "optics/engine/skew_batch.h"
#include "spot_cases.h"

namespace {

using namespace vm::engine;
using namespace vm::bench;

Checksum Batch(const Spot& s, SkewBatch& batch) {
  Checksum sum;
  for (const SkewSystem& sys : s.passes) {
    for (std::size_t i = 0; i < s.grid.size(); ++i) batch.set(i, s.grid[i]);
    TraceSkewBatch(sys, batch);
    for (std::size_t i = 0; i < batch.size(); ++i) {
      double x, y;
      if (batch.reached(i) && RayOnPlane(batch.ray(i), s.imageZ, x, y)) sum.add(x, y);
    }
  }
  benchmark::DoNotOptimize(sum);
  return sum;
}

Checksum PerRay(const Spot& s) {
  Checksum sum;
  for (const SkewSystem& sys : s.passes)
    for (const SkewRay& start : s.grid) {
      SkewRay ray = start;
      double x, y;
      if (TraceSkewRay(sys, ray).reached() && RayOnPlane(ray, s.imageZ, x, y)) sum.add(x, y);
    }
  benchmark::DoNotOptimize(sum);
  return sum;
}

struct Ways {
  Checksum batch, perRay, yardstick;
};

}  // namespace

int main() {
  const std::vector<SpotCase> systems = {LibraryTriplet(), Forty()};
  std::vector<Ways> sums(systems.size());
  std::vector<SkewBatch> batches(systems.size());
  PlainRays rays;
  std::vector<TimedCase> cases;
  for (std::size_t k = 0; k < systems.size(); ++k) {
    const Spot& s = SpotOf(systems[k]);
    batches[k].resize(s.grid.size());
    const std::string base = "Spot/" + systems[k].name + "/";
    cases.push_back({base + "Batch", [&, k] { sums[k].batch = Batch(SpotOf(systems[k]), batches[k]); }, SpotRaySurfaces(s)});
    cases.push_back({base + "PerRay", [&, k] { sums[k].perRay = PerRay(SpotOf(systems[k])); }, SpotRaySurfaces(s)});
    cases.push_back({base + "Yardstick", [&, k] { sums[k].yardstick = YardstickSpot(SpotOf(systems[k]), rays); },
                     SpotRaySurfaces(s)});
  }
  const int rounds = Rounds(15);
  const std::vector<Samples> t = RunInRounds(cases, rounds, SampleSeconds(0.05));

  std::printf("%d rounds, the cases in turns; ray-surfaces per second (fastest/median round)\n", rounds);
  std::printf("%-14s %22s %22s %22s %12s %12s\n", "system", "batch", "per ray", "yardstick", "batch/yd",
              "ray/yd");
  for (std::size_t k = 0; k < systems.size(); ++k) {
    const Samples &b = t[3 * k], &p = t[3 * k + 1], &y = t[3 * k + 2];
    const double w = cases[3 * k].work;
    std::printf("%-14s %10.4g/%10.4g %10.4g/%10.4g %10.4g/%10.4g %5.2f/%5.2f %5.2f/%5.2f\n",
                systems[k].name.c_str(), w / b.fastest(), w / b.median(), w / p.fastest(), w / p.median(),
                w / y.fastest(), w / y.median(), y.fastest() / b.fastest(), y.median() / b.median(),
                y.fastest() / p.fastest(), y.median() / p.median());
  }
  std::printf("(3 passes of %d rays; a ratio above 1 is faster than the yardstick)\n\n",
              static_cast<int>(SpotOf(systems.front()).grid.size()));
  bool same = true;
  for (std::size_t k = 0; k < systems.size(); ++k) {
    same = CheckPoints(systems[k].name + ", batch", sums[k].batch, sums[k].yardstick, 1e-9) && same;
    same = CheckPoints(systems[k].name + ", per ray", sums[k].perRay, sums[k].yardstick, 1e-9) && same;
  }
  return same ? 0 : 1;
}
