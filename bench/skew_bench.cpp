// Speed of the skew-ray trace on the spot diagram's work: the 2000-ray pupil grid (1961 rays)
// traced in blue, red and design light to the paraxial image plane, for the library's Cooke
// triplet and for a 40-surface system. Three ways over the same rays and surfaces:
//   Batch      the engine's structure-of-arrays kernel (TraceSkewBatch),
//   PerRay     the engine's ray-by-ray trace (TraceSkewRay),
//   Yardstick  a plain structure-of-arrays loop written here (skew_yardstick.h).
// Each reports ray-surfaces per second; the table at the end gives the ratios to the
// yardstick of the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "optics/engine/skew_batch.h"
#include "spot_cases.h"

namespace {

using namespace vm::engine;
using namespace vm::bench;

// ---- The three ways ---------------------------------------------------------------------

void Batch(benchmark::State& state, const SpotCase& c) {
  const Spot& s = SpotOf(c);
  SkewBatch batch;
  batch.resize(s.grid.size());
  double reached = 0;
  for (auto _ : state) {
    reached = 0;
    for (const SkewSystem& sys : s.passes) {
      for (std::size_t i = 0; i < s.grid.size(); ++i) batch.set(i, s.grid[i]);
      TraceSkewBatch(sys, batch);
      double sumX = 0;
      for (std::size_t i = 0; i < batch.size(); ++i) {
        double x, y;
        if (batch.reached(i) && RayOnPlane(batch.ray(i), s.imageZ, x, y)) sumX += x, ++reached;
      }
      benchmark::DoNotOptimize(sumX);
    }
  }
  Count(state, s, reached / 3);
}

void PerRay(benchmark::State& state, const SpotCase& c) {
  const Spot& s = SpotOf(c);
  double reached = 0;
  for (auto _ : state) {
    reached = 0;
    for (const SkewSystem& sys : s.passes) {
      double sumX = 0;
      for (const SkewRay& start : s.grid) {
        SkewRay ray = start;
        double x, y;
        if (TraceSkewRay(sys, ray).reached() && RayOnPlane(ray, s.imageZ, x, y)) sumX += x, ++reached;
      }
      benchmark::DoNotOptimize(sumX);
    }
  }
  Count(state, s, reached / 3);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<SpotCase> cases = {LibraryTriplet(), Forty()};
  for (const SpotCase& c : cases) {
    benchmark::RegisterBenchmark(("Spot/" + c.name + "/Batch").c_str(), Batch, c);
    benchmark::RegisterBenchmark(("Spot/" + c.name + "/PerRay").c_str(), PerRay, c);
    benchmark::RegisterBenchmark(("Spot/" + c.name + "/Yardstick").c_str(), Yardstick, c);
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%-14s %16s %16s %16s %10s %10s\n", "system", "batch", "per ray", "yardstick",
              "batch/yd", "ray/yd");
  for (const SpotCase& c : cases) {
    const std::string base = "Spot/" + c.name + "/";
    const double b = reporter.rate[base + "Batch"], p = reporter.rate[base + "PerRay"],
                 y = reporter.rate[base + "Yardstick"];
    if (y <= 0) continue;
    std::printf("%-14s %16.4g %16.4g %16.4g %10.2f %10.2f\n", c.name.c_str(), b, p, y, b / y, p / y);
  }
  std::printf("(ray-surfaces per second; 3 passes of %d rays)\n",
              static_cast<int>(SpotOf(cases.front()).grid.size()));
  benchmark::Shutdown();
  return 0;
}
