// Speed of the spot trace's work for a polychromatic 2000-ray spot diagram (the pupil grid of
// half-size 25, 1961 rays, in blue, red and design light) of the library's Cooke triplet and of
// a 40-surface system:
//   SpotTrace  what TraceSpot runs per pass (imaging/spot_grid.h): the system prepared for the
//              wavelength, the grid written as a structure of arrays, the batch kernel, the
//              hits landed on the paraxial plane and centred;
//   Yardstick  the plain structure-of-arrays loop of skew_yardstick.h over the same rays and
//              surfaces, in the same binary and run.
// Each reports ray-surfaces per second; the table at the end gives the ratio of the run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "imaging/spot_grid.h"
#include "spot_cases.h"

namespace {

using namespace vm::bench;
using vm::imaging::SpotHits;
using vm::imaging::SpotObject;
using vm::imaging::SpotWork;

void SpotTrace(benchmark::State& state, const SpotCase& c) {
  const Spot& s = SpotOf(c);
  const SpotObject object{true, -c.angleDeg * kQuarterPi / 45, 0, 0};
  const double plane = s.imageZ;
  SpotWork work;
  work.rows = c.rows;
  work.grid = {25, s.pupilDia};
  work.objects = {&object, 1};
  work.zPlanes = {&plane, 1};
  SpotHits hits;
  hits.reserve(vm::imaging::GridPointsInPupil(25));
  double reached = 0;
  for (auto _ : state) {
    reached = 0;
    for (SkewPass pass : {SkewPass::Blue, SkewPass::Red, SkewPass::Design}) {
      hits.startPass(1);
      hits.IncidentRays = 0;
      if (vm::imaging::TraceSpotPass(pass, work, hits) != SkewSetup::Ok) state.SkipWithError("setup");
      hits.centre();
      reached += hits.SpotCount;
      benchmark::DoNotOptimize(hits.x[0].data());
    }
  }
  if (hits.IncidentRays != static_cast<int>(s.grid.size())) state.SkipWithError("not the yardstick's grid");
  Count(state, s, reached / 3);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<SpotCase> cases = {LibraryTriplet(), Forty()};
  for (const SpotCase& c : cases) {
    benchmark::RegisterBenchmark(("Spot/" + c.name + "/SpotTrace").c_str(), SpotTrace, c);
    benchmark::RegisterBenchmark(("Spot/" + c.name + "/Yardstick").c_str(), Yardstick, c);
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%-14s %16s %16s %12s\n", "system", "spot trace", "yardstick", "spot/yd");
  for (const SpotCase& c : cases) {
    const std::string base = "Spot/" + c.name + "/";
    const double t = reporter.rate[base + "SpotTrace"], y = reporter.rate[base + "Yardstick"];
    if (y <= 0) continue;
    std::printf("%-14s %16.4g %16.4g %12.2f\n", c.name.c_str(), t, y, t / y);
  }
  std::printf("(ray-surfaces per second; 3 passes of %d rays, the goal is spot/yd >= 0.5)\n",
              static_cast<int>(SpotOf(cases.front()).grid.size()));
  benchmark::Shutdown();
  return 0;
}
