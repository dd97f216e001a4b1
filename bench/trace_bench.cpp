// Speed of the real-ray trace engine: full traces (codes 0 to 13) of a Cooke triplet and of a
// 40-surface system, and a 101-point XY-plot sweep. Each reports traces per second.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_systems.h"
#include "optics/engine/trace_engine.h"

namespace {

using namespace vm::engine;
using vm::bench::FortySurfaces;
using vm::bench::Row;

// A Cooke triplet, f about 50, f/5, 20 degrees half field; the Iris between lens 2 and 3.
std::vector<SurfaceRow> Triplet() {
  return {Row(1, SurfaceType::Sphere, 22.01359, 20, 0, 1.6204),
          Row(2, SurfaceType::Sphere, -435.76044, 20, 3.25896, 1.0),
          Row(3, SurfaceType::Sphere, -22.21328, 16, 6.00755, 1.6200),
          Row(4, SurfaceType::Sphere, 20.29192, 16, 0.99997, 1.0),
          Row(5, SurfaceType::Iris, 0, 10, 4.75041, 1.0),
          Row(6, SurfaceType::Sphere, 79.68360, 20, 2.0, 1.6204),
          Row(7, SurfaceType::Sphere, -18.39533, 20, 2.95208, 1.0)};
}

TraceInputs Inputs() {
  TraceInputs in;
  in.dia1 = 10;
  in.designNm = 587.6f;
  in.objectDistance = ObjectDistance::infinite();
  in.objectAngleDeg = 5;
  in.zone = 0.707f;
  in.sweepSurf = 1;
  in.obliqueTopPct = 20;
  in.obliqueBotPct = 80;
  in.chiefPct = 51;
  in.xCurrent = 22.01359f;
  return in;
}

struct QuietSink : TraceSink {
  void message(const TraceMessage&) override {}
};

void FullTrace(benchmark::State& state, const std::vector<SurfaceRow>& rows) {
  Tracer tracer;
  QuietSink sink;
  const TraceInputs in = Inputs();
  for (auto _ : state) {
    TraceCall call;
    call.firstRay = 0;
    call.lastRay = 13;
    tracer.trace(rows, in, call, sink);
    benchmark::DoNotOptimize(tracer.results().efl);
  }
  state.counters["traces/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["retries"] = tracer.results().marginalRetries;
}

void BM_FullTraceTriplet(benchmark::State& state) { FullTrace(state, Triplet()); }
void BM_FullTrace40Surfaces(benchmark::State& state) { FullTrace(state, FortySurfaces()); }

// One XY-plot sweep: 101 points of the radius of surface 1, +/- 5 %.
void BM_Sweep101Points(benchmark::State& state) {
  const auto rows = Triplet();
  Tracer tracer;
  QuietSink sink;
  TraceInputs in = Inputs();
  TraceCall plain;
  plain.firstRay = 0;
  plain.lastRay = 13;
  tracer.trace(rows, in, plain, sink);  // saves the pupil the sweep points use
  for (auto _ : state) {
    for (int k = 1; k <= 101; ++k) {
      TraceCall call;
      call.firstRay = 0;
      call.lastRay = 13;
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

BENCHMARK(BM_FullTraceTriplet);
BENCHMARK(BM_FullTrace40Surfaces);
BENCHMARK(BM_Sweep101Points)->Unit(benchmark::kMillisecond);

}  // namespace
