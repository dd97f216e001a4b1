// Speed of the real-ray trace engine against a yardstick run in the same binary and the same
// run: a plain direction-cosine scalar loop, written here, that carries the same real rays
// through the same Cooke triplet (20 degrees half field, 587.6 nm). Both report ray-surfaces
// per second counted the same way (the real rays of the full trace, codes +/-1 to +/-5 and 9
// to 13, times the surfaces); the engine does more in that time (its paraxial rays, the
// bookkeeping of every ray and surface and the reduction). The ratio engine / yardstick is
// printed at the end: from the medians of the two benchmarks run one after the other, and from
// the two taken in turns batch by batch (BM_EngineAgainstYardstick), which a shared machine's
// load disturbs less.
//
// Also: a 40-surface system and a 101-point XY-plot sweep (traces per second).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_systems.h"
#include "brief_run.h"
#include "optics/engine/trace_engine.h"

namespace {

using namespace vm::engine;
using vm::bench::FortySurfaces;
using vm::bench::QuietSink;
using vm::bench::Row;

// A Cooke triplet, f about 50, f/5; the Iris between lens 2 and 3.
std::vector<SurfaceRow> Triplet() {
  return {Row(1, SurfaceType::Sphere, 22.01359, 20, 0, 1.6204),
          Row(2, SurfaceType::Sphere, -435.76044, 20, 3.25896, 1.0),
          Row(3, SurfaceType::Sphere, -22.21328, 16, 6.00755, 1.6200),
          Row(4, SurfaceType::Sphere, 20.29192, 16, 0.99997, 1.0),
          Row(5, SurfaceType::Iris, 0, 10, 4.75041, 1.0),
          Row(6, SurfaceType::Sphere, 79.68360, 20, 2.0, 1.6204),
          Row(7, SurfaceType::Sphere, -18.39533, 20, 2.95208, 1.0)};
}

TraceInputs Inputs(double fieldDeg) {
  TraceInputs in;
  in.dia1 = 10;
  in.designNm = 587.6f;
  in.objectDistance = ObjectDistance::infinite();
  in.objectAngleDeg = fieldDeg;
  in.zone = 0.707f;
  in.sweepSurf = 1;
  in.obliqueTopPct = 20;
  in.obliqueBotPct = 80;
  in.chiefPct = 51;
  in.xCurrent = 22.01359f;
  return in;
}

constexpr double kTripletField = 20;
// The real rays of a full trace: the pairs of codes 1 to 5 and the codes 9 to 13.
using enum RayCode;
const RayCode kRealCodes[] = {Parabasal, ParabasalBottom, Marginal, MarginalBottom, Zonal, ZonalBottom, Red, RedBottom,
                              Blue, BlueBottom, ObliqueTop, ObliqueBottom, Chief, ChiefRed, ChiefBlue};
constexpr int kRealRays = sizeof(kRealCodes) / sizeof(kRealCodes[0]);

// ---- The yardstick: a meridional direction-cosine trace of spheres and planes ----
// A ray is a point (z along the axis, y up) and its direction cosines (L, M), carried from
// vertex to vertex. Sphere of curvature c: with F = c (y^2 + z^2) - 2z and
// G = L - c (z L + y M), the distance to the surface is F / (G + sqrt(G^2 - c F)) and cos I is
// the root (Welford, Aberrations of Optical Systems, ch. 4); refraction with mu = n / n':
// cos I' = sqrt(1 - mu^2 (1 - cos^2 I)), D' = mu D + (cos I' - mu cos I) N.
struct YardSurface {
  double c = 0;      // curvature, 0 for a plane
  double d = 0;      // distance from the previous vertex
  double mu[3] = {}; // n / n' for the design, red and blue indices
};
struct YardRay {
  double z, y, L, M;
  int colour;  // 0 design, 1 red, 2 blue
};

void Yardstick(const std::vector<YardSurface>& surfaces, const std::vector<YardRay>& rays,
               double* lastY) {
  const size_t ns = surfaces.size();
  for (size_t k = 0; k < rays.size(); ++k) {
    double z = rays[k].z, y = rays[k].y, L = rays[k].L, M = rays[k].M;
    const int colour = rays[k].colour;
    for (size_t j = 0; j < ns; ++j) {
      const YardSurface& s = surfaces[j];
      z -= s.d;
      double cosI, nz = 1, ny = 0;
      if (s.c == 0) {
        const double t = -z / L;
        z = 0;
        y += t * M;
        cosI = L;
      } else {
        const double F = s.c * (y * y + z * z) - 2 * z;
        const double G = L - s.c * (z * L + y * M);
        cosI = std::sqrt(G * G - s.c * F);
        const double t = F / (G + cosI);
        z += t * L;
        y += t * M;
        nz = 1 - s.c * z;
        ny = -s.c * y;
      }
      const double mu = s.mu[colour];
      const double cosR = std::sqrt(1 - mu * mu * (1 - cosI * cosI));
      const double g = cosR - mu * cosI;
      L = mu * L + g * nz;
      M = mu * M + g * ny;
    }
    lastY[k] = y;
  }
}

// The yardstick's surfaces and rays, made from the same rows and inputs the engine traces.
struct YardSet {
  std::vector<YardSurface> surfaces;
  std::vector<YardRay> rays;
};

YardSet MakeYardSet(const std::vector<SurfaceRow>& rows, const TraceInputs& in) {
  YardSet set;
  double before[3] = {1, 1, 1};  // object space: air
  for (const SurfaceRow& row : rows) {
    YardSurface s;
    s.c = row.radius == 0 ? 0 : 1 / row.radius;
    s.d = row.xdist;
    const double after[3] = {row.n, row.nred, row.nblue};
    for (int k = 0; k < 3; ++k) s.mu[k] = before[k] / after[k];
    std::copy(after, after + 3, before);
    set.surfaces.push_back(s);
  }
  const double field = std::atan(1.0) * in.objectAngleDeg / 45;
  const double r1 = rows.front().radius;
  for (RayCode code : kRealCodes) {
    const RayCode top = TopOf(code);
    const double sign = IsPairTop(top) && code != top ? -1 : 1;
    double h, u = 0;
    if (top == Parabasal) {
      h = sign * 0.0001 * in.dia1 / 2;
    } else if (top == Marginal) {
      h = sign * in.dia1 / 2;
    } else if (IsPairTop(top)) {
      h = sign * static_cast<double>(in.zone) * in.dia1 / 2;
    } else {
      const int pct = code == ObliqueTop ? in.obliqueTopPct : code == ObliqueBottom ? in.obliqueBotPct : in.chiefPct;
      h = in.dia1 * ((1 - pct) / 100.0 + 0.5);
      u = field;
    }
    // The start point on the first sphere at the start height, as the trace starts its rays.
    const double sag = r1 == 0 ? 0 : r1 - std::copysign(std::sqrt(r1 * r1 - h * h), r1);
    const int colour = LightOf(code) == RayLight::Red ? 1 : LightOf(code) == RayLight::Blue ? 2 : 0;
    set.rays.push_back({sag, h, std::cos(u), std::sin(u), colour});
  }
  return set;
}

// Ray-surfaces of one pass of the real rays through the design.
double RaySurfaces(const std::vector<SurfaceRow>& rows) {
  return static_cast<double>(kRealRays) * static_cast<double>(rows.size());
}

void SetRate(benchmark::State& state, double perIteration) {
  state.counters["ray-surfaces/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * perIteration, benchmark::Counter::kIsRate);
}

void BM_YardstickTriplet(benchmark::State& state) {
  const auto rows = Triplet();
  const TraceInputs in = Inputs(kTripletField);
  const YardSet set = MakeYardSet(rows, in);
  std::vector<double> lastY(set.rays.size());
  for (auto _ : state) {
    Yardstick(set.surfaces, set.rays, lastY.data());
    benchmark::DoNotOptimize(lastY.data());
    benchmark::ClobberMemory();
  }
  SetRate(state, RaySurfaces(rows));
  // The yardstick traces the engine's rays: the heights at the last surface agree.
  Tracer tracer;
  QuietSink sink;
  TraceCall call;
  call.firstRay = RayCode::Paraxial;
  call.lastRay = RayCode::ChiefBlue;
  tracer.trace(rows, in, call, sink);
  double worst = 0;
  for (int k = 0; k < kRealRays; ++k) {
    const double y = tracer.results().y(kRealCodes[k], static_cast<int>(rows.size()));
    worst = std::max(worst, std::abs(y - lastY[static_cast<size_t>(k)]));
  }
  state.counters["max |dY|"] = worst;
}

void FullTrace(benchmark::State& state, const std::vector<SurfaceRow>& rows, double fieldDeg) {
  const TraceInputs in = Inputs(fieldDeg);
  Tracer tracer;
  QuietSink sink;
  for (auto _ : state) {
    TraceCall call;
    call.firstRay = RayCode::Paraxial;
    call.lastRay = RayCode::ChiefBlue;
    tracer.trace(rows, in, call, sink);
    benchmark::DoNotOptimize(tracer.results().efl);
  }
  SetRate(state, RaySurfaces(rows));
  state.counters["traces/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FullTraceTriplet(benchmark::State& state) { FullTrace(state, Triplet(), kTripletField); }
void BM_FullTrace40Surfaces(benchmark::State& state) { FullTrace(state, FortySurfaces(), 5); }

// One XY-plot sweep: 101 points of the radius of surface 1, +/- 5 %.
void BM_Sweep101Points(benchmark::State& state) {
  const auto rows = Triplet();
  Tracer tracer;
  QuietSink sink;
  TraceInputs in = Inputs(kTripletField);
  TraceCall plain;
  plain.firstRay = RayCode::Paraxial;
  plain.lastRay = RayCode::ChiefBlue;
  tracer.trace(rows, in, plain, sink);  // saves the pupil the sweep points use
  for (auto _ : state) {
    for (int k = 1; k <= 101; ++k) {
      TraceCall call;
      call.firstRay = RayCode::Paraxial;
      call.lastRay = RayCode::ChiefBlue;
      call.xParam = Sweep::R;
      call.xRangeFrac = 0.05f;
      call.pointIdx = static_cast<Integer>(k);
      tracer.trace(rows, in, call, sink);
      benchmark::DoNotOptimize(tracer.results().marginalSpherical[k]);
    }
  }
  state.counters["traces/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * 101, benchmark::Counter::kIsRate);
}

// The two in turns, batch by batch, so that both see the same load on a shared machine: the
// ratio is taken from the fastest batch of each (the one least disturbed), and from the
// medians.
struct Alternating {
  std::vector<double> yard, engine;  // seconds per pass, one entry per batch
};
Alternating gAlternating;

void BM_EngineAgainstYardstick(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const auto rows = Triplet();
  const TraceInputs in = Inputs(kTripletField);
  const YardSet set = MakeYardSet(rows, in);
  std::vector<double> lastY(set.rays.size());
  Tracer tracer;
  QuietSink sink;
  constexpr int kBatch = 16;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int k = 0; k < kBatch; ++k) {
      Yardstick(set.surfaces, set.rays, lastY.data());
      benchmark::DoNotOptimize(lastY.data());
      benchmark::ClobberMemory();
    }
    const auto t1 = Clock::now();
    for (int k = 0; k < kBatch; ++k) {
      TraceCall call;
      call.firstRay = RayCode::Paraxial;
      call.lastRay = RayCode::ChiefBlue;
      tracer.trace(rows, in, call, sink);
      benchmark::DoNotOptimize(tracer.results().efl);
    }
    const auto t2 = Clock::now();
    const double ty = std::chrono::duration<double>(t1 - t0).count() / kBatch;
    const double te = std::chrono::duration<double>(t2 - t1).count() / kBatch;
    gAlternating.yard.push_back(ty);
    gAlternating.engine.push_back(te);
    state.SetIterationTime(ty + te);
  }
}

BENCHMARK(BM_EngineAgainstYardstick)->UseManualTime()->Iterations(vm::bench::Iterations(20000));
BENCHMARK(BM_YardstickTriplet)->Repetitions(vm::bench::Repetitions(7));
BENCHMARK(BM_FullTraceTriplet)->Repetitions(vm::bench::Repetitions(7));
BENCHMARK(BM_FullTrace40Surfaces)->MinTime(vm::bench::MinTime(0.5));
BENCHMARK(BM_Sweep101Points)->MinTime(vm::bench::MinTime(0.5))->Unit(benchmark::kMillisecond);

// Keeps the median ray-surface rates and prints the engine's ratio to the yardstick.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.aggregate_name != "median") continue;
      const auto it = run.counters.find("ray-surfaces/s");
      if (it != run.counters.end()) rates_[run.run_name.function_name] = it->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatio() const {
    const double perPass = RaySurfaces(Triplet());
    const auto e = rates_.find("BM_FullTraceTriplet"), y = rates_.find("BM_YardstickTriplet");
    if (e != rates_.end() && y != rates_.end() && y->second != 0) {
      std::printf(
          "\nCooke triplet, 20 degrees, full trace 0..13, each benchmark alone (medians):\n"
          "  yardstick      %12.0f ray-surfaces/s\n"
          "  engine         %12.0f ray-surfaces/s\n"
          "  engine / yardstick = %.3f\n",
          y->second, e->second, e->second / y->second);
    }
    Alternating a = gAlternating;
    if (a.yard.empty()) return;
    std::sort(a.yard.begin(), a.yard.end());
    std::sort(a.engine.begin(), a.engine.end());
    const size_t mid = a.yard.size() / 2;
    std::printf(
        "Taken in turns, %zu batches (fastest batch / median batch):\n"
        "  yardstick      %12.0f / %12.0f ray-surfaces/s\n"
        "  engine         %12.0f / %12.0f ray-surfaces/s\n"
        "  engine / yardstick = %.3f / %.3f\n",
        a.yard.size(), perPass / a.yard.front(), perPass / a.yard[mid],
        perPass / a.engine.front(), perPass / a.engine[mid], a.yard.front() / a.engine.front(),
        a.yard[mid] / a.engine[mid]);
  }

 private:
  std::map<std::string, double> rates_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio();
  benchmark::Shutdown();
  return 0;
}
