// Speed of the spot trace's work for a polychromatic 2000-ray spot diagram (the pupil grid of
// half-size 25, 1961 rays, in blue, red and design light) of the library's Cooke triplet and of
// a 40-surface system:
//   SpotTrace  what TraceSpot runs per pass (imaging/spot_grid.h): the system prepared for the
//              wavelength, the grid written as a structure of arrays, the batch kernel, the
//              hits landed on the paraxial plane and centred;
//   Yardstick  the plain structure-of-arrays loop of skew_yardstick.h over the same rays and
//              surfaces, with the same clear apertures, in the same binary and run.
// The cases are taken in turns over several rounds (rounds.h); each reports ray-surfaces per
// second of its fastest and its median round. The spot's hits (count and sums, before they are
// centred; single precision) must be the yardstick's image points: the run fails otherwise.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "imaging/spot_grid.h"
#include "spot_cases.h"

namespace {

using namespace vm::bench;
using vm::imaging::SpotHits;
using vm::imaging::SpotObject;
using vm::imaging::SpotWork;

struct SpotTrace {
  SpotObject object;
  double plane = 0;
  SpotWork work;
  SpotHits hits;
  explicit SpotTrace(const SpotCase& c) {
    const Spot& s = SpotOf(c);
    object = {true, -c.angleDeg * kQuarterPi / 45, 0, 0};
    plane = s.imageZ;
    work.rows = c.rows;
    work.grid = {25, s.pupilDia};
    work.objects = {&object, 1};
    work.zPlanes = {&plane, 1};
    hits.reserve(vm::imaging::GridPointsInPupil(25));
  }
  Checksum run() {
    Checksum sum;
    for (SkewPass pass : {SkewPass::Blue, SkewPass::Red, SkewPass::Design}) {
      hits.startPass(1);
      hits.IncidentRays = 0;
      if (vm::imaging::TraceSpotPass(pass, work, hits) != SkewSetup::Ok) return {};
      for (int h = 0; h < hits.SpotCount; ++h) sum.add(hits.xAt(0, h), hits.yAt(0, h));
      hits.centre();
      benchmark::DoNotOptimize(hits.x[0].data());
    }
    return sum;
  }
};

}  // namespace

int main() {
  const std::vector<SpotCase> systems = {LibraryTriplet(), Forty()};
  std::vector<std::unique_ptr<SpotTrace>> traces;
  std::vector<Checksum> spot(systems.size()), yardstick(systems.size());
  PlainRays rays;
  std::vector<TimedCase> cases;
  for (std::size_t k = 0; k < systems.size(); ++k) {
    traces.push_back(std::make_unique<SpotTrace>(systems[k]));
    const double work = SpotRaySurfaces(SpotOf(systems[k]));
    const std::string base = "Spot/" + systems[k].name + "/";
    cases.push_back({base + "SpotTrace", [&, k] { spot[k] = traces[k]->run(); }, work});
    cases.push_back({base + "Yardstick", [&, k] { yardstick[k] = YardstickSpot(SpotOf(systems[k]), rays); }, work});
  }
  const int rounds = Rounds(15);
  const std::vector<Samples> t = RunInRounds(cases, rounds, SampleSeconds(0.05));

  std::printf("%d rounds, the cases in turns; ray-surfaces per second (fastest/median round)\n", rounds);
  std::printf("%-14s %22s %22s %12s\n", "system", "spot trace", "yardstick", "spot/yd");
  for (std::size_t k = 0; k < systems.size(); ++k) {
    const Samples &p = t[2 * k], &y = t[2 * k + 1];
    const double w = cases[2 * k].work;
    std::printf("%-14s %10.4g/%10.4g %10.4g/%10.4g %5.2f/%5.2f\n", systems[k].name.c_str(), w / p.fastest(),
                w / p.median(), w / y.fastest(), w / y.median(), y.fastest() / p.fastest(), y.median() / p.median());
  }
  std::printf("(3 passes of %d rays, the goal is spot/yd >= 0.5)\n\n",
              static_cast<int>(SpotOf(systems.front()).grid.size()));
  bool same = true;
  for (std::size_t k = 0; k < systems.size(); ++k) {
    bool all = traces[k]->hits.IncidentRays == static_cast<int>(SpotOf(systems[k]).grid.size());
    if (!all) std::printf("%s: the spot trace's grid is not the yardstick's\n", systems[k].name.c_str());
    // Single-precision hits: each rounded to 24 bits.
    same = CheckPoints(systems[k].name + ", spot trace", spot[k], yardstick[k], 1e-7) && all && same;
  }
  return same ? 0 : 1;
}
