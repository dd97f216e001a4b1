// Speed of the extended-object image (imaging::XSpot) on the library's Cooke triplet in blue,
// red and design light, 81 rays for every pixel of a fully bright map, against yardsticks in
// the same binary and run:
//   Yardstick        the plain structure-of-arrays loop of skew_yardstick.h on the triplet's
//                    polychromatic spot (the skew benchmark's)
//   Yardstick/T      the same loop on T threads at once, each with its own rays: how far this
//                    machine's cores scale for work that shares nothing, XSpot's ceiling
//   XSpotYardstick   the plain loop over XSpot's own rays (every bundle of the 128 x 128 map, the
//                    same clear apertures, the same image plane), one thread, in chunks of 1024
//   XSpot/T          a 128 x 128 map on T threads (1, 2, 4 and every core)
//   XSpot256/T       a 256 x 256 map on every core: the time of one image
//   XSpot41/T        the editor's 41 x 41 map on every core: the time of the usual image
// The cases are taken in turns over several rounds (rounds.h); each is timed by the wall clock
// and by the CPU time of the whole process (all its threads), fastest and median round, in
// ray-surfaces (rays started times surfaces) per second. On a machine that others share, the
// wall clock of the threaded runs depends on the cores left free; the CPU time does not.
// XSpot's image points (the rays that landed, and their sums) must be XSpotYardstick's: the run
// fails otherwise.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "imaging/xspot.h"
#include "imaging/xspot_reduction.h"
#include "spot_cases.h"

namespace {

using namespace vm;
using bench::Checksum;
using bench::SpotCase;

imaging::XSpotInputs Inputs(const SpotCase& c, int side, int threads) {
  const bench::Spot& s = bench::SpotOf(c);
  imaging::XSpotInputs in;
  in.map = imaging::ObjectMap(side, side);
  std::fill(in.map.levels.begin(), in.map.levels.end(), 200);
  in.rows = c.rows;
  in.objectAtInfinity = true;
  in.objectAngleDeg = c.angleDeg;
  in.plane = imaging::ImagePlane::Parax;
  in.paraxImageZ = s.imageZ;
  in.effectiveDiameter = c.dia1;
  in.pupilDia = s.pupilDia;
  in.raysPerPoint = 80;
  in.redAndBlue = true;
  in.autoscale = false;
  in.typedScale = 40;
  in.width = in.height = 512;
  in.threads = threads;
  return in;
}

// The plain loop over XSpot's rays: every source of the reduced map through every pupil point,
// pass by pass (blue, red, design, the spot's order and XSpot's), in chunks of about 1024 rays.
struct XSpotYardstick {
  std::vector<engine::BundleSource> sources;
  engine::PupilGrid pupil;
  double focusZ = 0;
  double rays = 0;  // rays started per run
  bench::PlainRays chunk;

  XSpotYardstick(const imaging::XSpotInputs& in, const imaging::XSpotResult& r) {
    sources = imaging::XSpotSources(in, r.reduced);
    pupil = engine::CirclePupilGrid(in.pupilDia, imaging::PupilHalfGrid(in.raysPerPoint));
    focusZ = r.focusZ;
    rays = 3.0 * static_cast<double>(sources.size() * pupil.size());
  }
  Checksum run(const bench::Spot& s) {
    Checksum sum;
    const std::size_t per = std::max<std::size_t>(1, 1024 / pupil.size());
    for (auto* v : {&chunk.x, &chunk.y, &chunk.z, &chunk.l, &chunk.m, &chunk.n, &chunk.alive})
      v->resize(per * pupil.size());
    for (const auto& surfaces : s.plain)
      for (std::size_t first = 0; first < sources.size(); first += per) {
        const std::size_t count = std::min(per, sources.size() - first) * pupil.size();
        for (auto* v : {&chunk.x, &chunk.y, &chunk.z, &chunk.l, &chunk.m, &chunk.n, &chunk.alive}) v->resize(count);
        for (std::size_t i = 0; i < count; ++i) {
          const engine::BundleSource& src = sources[first + i / pupil.size()];
          chunk.x[i] = pupil.x[i % pupil.size()], chunk.y[i] = pupil.y[i % pupil.size()], chunk.z[i] = 0;
          chunk.l[i] = src.l, chunk.m[i] = src.m, chunk.n[i] = src.n;
          chunk.alive[i] = 1;
        }
        bench::YardstickTrace(surfaces, focusZ, chunk);
        for (std::size_t i = 0; i < count; ++i)
          if (chunk.alive[i] != 0 && std::isfinite(chunk.x[i]) && std::isfinite(chunk.y[i]))
            sum.add(chunk.x[i], chunk.y[i]);
      }
    benchmark::DoNotOptimize(sum);
    return sum;
  }
};

}  // namespace

int main() {
  const SpotCase triplet = bench::LibraryTriplet();
  const bench::Spot& spot = bench::SpotOf(triplet);
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::vector<int> threads = {1, 2, 4, cores};
  threads.erase(std::unique(threads.begin(), threads.end()), threads.end());
  const std::atomic<bool> cancel{false};
  const double surfaces = static_cast<double>(triplet.rows.size());

  // One run of each map size for its inputs and result.
  std::map<int, imaging::XSpotInputs> inputs;
  std::map<int, imaging::XSpotResult> last;
  for (int side : {128, 256, 41}) {
    inputs[side] = Inputs(triplet, side, side == 128 ? 1 : cores);
    last[side] = imaging::XSpot(inputs[side], cancel);
    if (last[side].status != imaging::XSpotStatus::Done) {
      std::printf("the %d x %d image did not run\n", side, side);
      return 1;
    }
  }
  XSpotYardstick yardstick(inputs[128], last[128]);
  Checksum yardstickSum;
  bench::PlainRays spotRays;
  std::vector<bench::PlainRays> threadRays(static_cast<std::size_t>(cores));
  constexpr int kSpotsPerThread = 10;
  const double perSpot = bench::SpotRaySurfaces(spot);

  std::vector<bench::TimedCase> cases;
  cases.push_back({"Yardstick", [&] { bench::YardstickSpot(spot, spotRays); }, perSpot});
  for (int t : threads)
    cases.push_back({"Yardstick/" + std::to_string(t),
                     [&, t] {
                       std::vector<std::thread> pool;
                       for (int k = 0; k < t; ++k)
                         pool.emplace_back([&, k] {
                           for (int n = 0; n < kSpotsPerThread; ++n)
                             bench::YardstickSpot(spot, threadRays[static_cast<std::size_t>(k)]);
                         });
                       for (std::thread& th : pool) th.join();
                     },
                     perSpot * kSpotsPerThread * t});
  cases.push_back({"XSpotYardstick", [&] { yardstickSum = yardstick.run(spot); }, yardstick.rays * surfaces});
  const auto xspot = [&](int side, int t) {
    imaging::XSpotInputs in = inputs[side];
    in.threads = t;
    const double work = static_cast<double>(last[side].rays.traced) * surfaces;
    return bench::TimedCase{"XSpot" + (side == 128 ? std::string() : std::to_string(side)) + "/" + std::to_string(t),
                            [&, in, side] { last[side] = imaging::XSpot(in, cancel); }, work};
  };
  for (int t : threads) cases.push_back(xspot(128, t));
  cases.push_back(xspot(256, cores));
  cases.push_back(xspot(41, cores));

  const int rounds = bench::Rounds(7);
  const std::vector<bench::Samples> t = bench::RunInRounds(cases, rounds, bench::SampleSeconds(0.1));
  std::map<std::string, bench::Samples> by;
  std::map<std::string, double> work;
  for (std::size_t k = 0; k < cases.size(); ++k) by[cases[k].name] = t[k], work[cases[k].name] = cases[k].work;

  std::printf("Cooke triplet, 3 colours, 81 rays a pixel of a 128 x 128 map; %d rounds, the cases in turns\n", rounds);
  std::printf("ray-surfaces per second, fastest/median round\n");
  std::printf("%-18s %22s %22s\n", "", "wall clock", "CPU time");
  for (const bench::TimedCase& c : cases) {
    const bench::Samples& s = by[c.name];
    std::printf("%-18s %10.4g/%10.4g %10.4g/%10.4g\n", c.name.c_str(), c.work / s.fastest(), c.work / s.median(),
                c.work / s.fastestCpu(), c.work / s.medianCpu());
  }
  const auto rate = [&](const std::string& n, bool cpu, bool median) {
    const bench::Samples& s = by[n];
    return work[n] / (cpu ? (median ? s.medianCpu() : s.fastestCpu()) : (median ? s.median() : s.fastest()));
  };
  std::printf("\n%-18s %20s %20s %18s %18s %20s\n", "fastest/median", "CPU/XSpotYardstick", "CPU/spot yardstick",
              "wall/(T x one)", "CPU(T)/CPU(1)", "yardstick's own");
  for (int th : threads) {
    const std::string n = "XSpot/" + std::to_string(th), y = "Yardstick/" + std::to_string(th);
    double v[2][5];
    for (int m = 0; m < 2; ++m) {
      v[m][0] = rate(n, true, m) / rate("XSpotYardstick", true, m);
      v[m][1] = rate(n, true, m) / rate("Yardstick", true, m);
      v[m][2] = rate(n, false, m) / (th * rate("XSpot/1", false, m));
      v[m][3] = rate(n, true, m) / rate("XSpot/1", true, m);
      v[m][4] = rate(y, false, m) / (th * rate("Yardstick/1", false, m));
    }
    std::printf("XSpot, %2d thread%s %9.2f/%9.2f %9.2f/%9.2f %8.2f/%8.2f %8.2f/%8.2f %9.2f/%9.2f\n", th,
                th == 1 ? " " : "s", v[0][0], v[1][0], v[0][1], v[1][1], v[0][2], v[1][2], v[0][3], v[1][3], v[0][4],
                v[1][4]);
  }
  std::printf("(goals: per core 0.5 of the yardstick or better; T threads 0.7 x T x one thread or better)\n");
  for (int side : {256, 41}) {
    const bench::Samples& s = by["XSpot" + std::to_string(side) + "/" + std::to_string(cores)];
    std::printf("%d x %d map, 3 colours, %d threads: %.1f/%.1f ms per image (CPU %.1f/%.1f ms)\n", side, side, cores,
                1000 * s.fastest(), 1000 * s.median(), 1000 * s.fastestCpu(), 1000 * s.medianCpu());
  }
  std::printf("\n");
  Checksum program;
  const imaging::XSpotResult& r = last[128];
  program.count = static_cast<long>(r.rays.landed);
  program.sumX = r.pointSumX, program.sumY = r.pointSumY;
  program.size = yardstickSum.size;
  const bool same = bench::CheckPoints("XSpot 128 x 128, image points", program, yardstickSum, 1e-9) &&
                    r.rays.traced == static_cast<std::int64_t>(yardstick.rays);
  return same ? 0 : 1;
}
