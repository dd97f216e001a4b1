// Speed of the extended-object image (imaging::XSpot) on the library's Cooke triplet in blue,
// red and design light, 81 rays for every pixel of a fully bright map, against the yardstick of
// the skew benchmark (spot_cases.h) timed in the same run:
//   Yardstick     the plain structure-of-arrays loop on the triplet's polychromatic spot
//   Yardstick/T   the same loop on T threads at once, each with its own rays: how far this
//                 machine's cores scale for work that shares nothing, XSpot's ceiling
//   XSpot/T       a 128 x 128 map on T threads (1, 2, 4 and every core)
//   XSpot256/T    a 256 x 256 map on every core: the time of one image
//   XSpot41/T     the editor's 41 x 41 map on every core: the time of the usual image
// Each is timed by the wall clock and by the CPU time of the whole process (all its threads),
// and reports ray-surfaces (rays started times surfaces) per second of each. On a machine that
// others share, the wall clock of the threaded runs depends on the cores left free; the CPU
// time does not. The table at the end gives the goals' ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "imaging/xspot.h"
#include "spot_cases.h"

namespace {

using namespace vm;
using bench::SpotCase;

struct Figures {
  double wall = 0;  // ray-surfaces per second of the wall clock
  double cpu = 0;   // ray-surfaces per second of CPU time, all threads together
  double wallPerRun = 0, cpuPerRun = 0;  // seconds
};
std::map<std::string, Figures> figures;

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Times run() (which returns the ray-surfaces it traced) on both clocks.
template <class Run>
void Timed(benchmark::State& state, const std::string& name, Run run) {
  double wall = 0, cpu = 0, done = 0, runs = 0;
  for (auto _ : state) {
    const double w0 = WallSeconds(), c0 = CpuSeconds();
    done += run();
    cpu += CpuSeconds() - c0;
    wall += WallSeconds() - w0;
    ++runs;
  }
  figures[name] = {done / wall, done / cpu, wall / runs, cpu / runs};
  state.counters["wall ray-surf/s"] = done / wall;
  state.counters["cpu ray-surf/s"] = done / cpu;
}

void YardstickRun(benchmark::State& state, const SpotCase& c) {
  const bench::Spot& s = bench::SpotOf(c);
  bench::PlainRays rays;
  const double perSpot = 3.0 * static_cast<double>(s.grid.size()) * s.surfaces;
  Timed(state, "Yardstick", [&] {
    bench::YardstickSpot(s, rays);
    return perSpot;
  });
}

void YardstickThreadsRun(benchmark::State& state, const SpotCase& c) {
  const int threads = static_cast<int>(state.range(0));
  const bench::Spot& s = bench::SpotOf(c);
  const double perSpot = 3.0 * static_cast<double>(s.grid.size()) * s.surfaces;
  constexpr int kSpotsPerThread = 50;
  std::vector<bench::PlainRays> rays(static_cast<std::size_t>(threads));
  Timed(state, "Yardstick/" + std::to_string(threads), [&] {
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
      pool.emplace_back([&s, &rays, t] {
        for (int k = 0; k < kSpotsPerThread; ++k) bench::YardstickSpot(s, rays[static_cast<std::size_t>(t)]);
      });
    for (std::thread& th : pool) th.join();
    return perSpot * kSpotsPerThread * threads;
  });
}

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

void XSpotRun(benchmark::State& state, const SpotCase& c, int side, const std::string& name) {
  const int threads = static_cast<int>(state.range(0));
  const imaging::XSpotInputs in = Inputs(c, side, threads);
  const std::atomic<bool> cancel{false};
  imaging::XSpotResult last;
  Timed(state, name + "/" + std::to_string(threads), [&] {
    last = imaging::XSpot(in, cancel);
    return static_cast<double>(last.rays.traced) * static_cast<double>(c.rows.size());
  });
  if (last.status != imaging::XSpotStatus::Done) state.SkipWithError("the image did not run");
  state.counters["rays"] = static_cast<double>(last.rays.traced);
  state.counters["threads"] = last.threadsUsed;
}

}  // namespace

int main(int argc, char** argv) {
  const SpotCase triplet = bench::LibraryTriplet();
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::vector<int> threads = {1, 2, 4, cores};
  threads.erase(std::unique(threads.begin(), threads.end()), threads.end());

  benchmark::RegisterBenchmark("Yardstick", YardstickRun, triplet);
  for (int t : threads)
    benchmark::RegisterBenchmark("Yardstick", YardstickThreadsRun, triplet)->Arg(t)->UseRealTime()->Unit(benchmark::kMillisecond);
  for (int t : threads)
    benchmark::RegisterBenchmark("XSpot", XSpotRun, triplet, 128, "XSpot")->Arg(t)->UseRealTime()->Unit(benchmark::kMillisecond);
  for (int side : {256, 41})
    benchmark::RegisterBenchmark(("XSpot" + std::to_string(side)).c_str(), XSpotRun, triplet, side,
                                 "XSpot" + std::to_string(side))
        ->Arg(cores)->UseRealTime()->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();

  const Figures yd = figures["Yardstick"], one = figures["XSpot/1"];
  std::printf("\nCooke triplet, 3 colours, 81 rays a pixel of a 128 x 128 map; ray-surfaces per second\n");
  std::printf("%-18s %12s %12s %18s %16s %14s %20s\n", "", "wall clock", "CPU time", "per core/yardstick",
              "wall/(T x one)", "CPU(T)/CPU(1)", "yardstick's own");
  std::printf("%-18s %12.4g %12.4g\n", "yardstick", yd.wall, yd.cpu);
  for (int t : threads) {
    const Figures f = figures["XSpot/" + std::to_string(t)];
    if (f.cpu <= 0 || yd.cpu <= 0 || one.wall <= 0) continue;
    // The yardstick's own wall/(T x one): what the machine allows work that shares nothing.
    const Figures y = figures["Yardstick/" + std::to_string(t)], y1 = figures["Yardstick/1"];
    const double own = y1.wall > 0 ? y.wall / (t * y1.wall) : 0;
    std::printf("XSpot, %2d thread%s %12.4g %12.4g %18.2f %16.2f %14.2f %20.2f\n", t, t == 1 ? " " : "s", f.wall, f.cpu,
                f.cpu / yd.cpu, f.wall / (t * one.wall), f.cpu / one.cpu, own);
  }
  std::printf("(goals: per core 0.5 of the yardstick or better; T threads 0.7 x T x one thread or better)\n");
  for (int side : {256, 41}) {
    const Figures f = figures["XSpot" + std::to_string(side) + "/" + std::to_string(cores)];
    if (f.wall > 0)
      std::printf("%d x %d map, 3 colours, %d threads: %.1f ms per image (CPU %.1f ms)\n", side, side, cores,
                  1000 * f.wallPerRun, 1000 * f.cpuPerRun);
  }
  benchmark::Shutdown();
  return 0;
}
