// Speed of TraceRx over the program database: a plain full trace (which reads the working copy)
// and a 101-point sweep (which reads it once for the series), on a Cooke triplet.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "app/data_setup.h"
#include "app/program_db.h"
#include "optics/trace_rx.h"
#include "platform/scripted_dialogs.h"

namespace {

using namespace vm;

struct Triplet {
  QTemporaryDir dir;
  ScriptedDialogs dialogs;
  AppState state{dialogs};
  optics::TraceControls controls{"-INF", "5", "0", "0.707", "1"};

  Triplet() {
    app::CreateDataFolder(dir.path(), QStringLiteral(VELMORA_DATA_DIR));
    state.app.DbFile = dir.path() + "/" + app::kProgramDbName;
    app::OpenProgramDb(state);
    app::AttachDataFile(*state.app.ProgramDb, dir.path() + "/" + app::kDataFileName);
    app::RunSQL(state, "DELETE FROM [Rx Detail Temp]");
    app::RunSQL(state, "INSERT OR REPLACE INTO [Rx] (RxName, [Dia(1)], Units, [Design nm]) "
                       "VALUES ('Bench Triplet', 10, 'mm', 587.6)");
    struct R { const char* type; double r, dia, x, n; };
    const R rows[] = {{"Sphere", 22.01359, 20, 0, 1.6204},    {"Sphere", -435.76044, 20, 3.25896, 1},
                      {"Sphere", -22.21328, 16, 6.00755, 1.62}, {"Sphere", 20.29192, 16, 0.99997, 1},
                      {"Iris", 0, 10, 4.75041, 1},             {"Sphere", 79.6836, 20, 2, 1.6204},
                      {"Sphere", -18.39533, 20, 2.95208, 1}};
    int surf = 1;
    for (const R& r : rows) {
      app::RunSQL(state,
                  "INSERT INTO [Rx Detail Temp] (RxName, Surf, Type, Medium, Diameter, R_of_C, "
                  "Ecc, BVal, CVal, DVal, mAxis, XDist, YDist, N, No, Nred, Nblue) VALUES "
                  "('Bench Triplet', ?, ?, 'G', ?, ?, 0, 0, 0, 0, 0, ?, 0, ?, 1, ?, ?)",
                  {surf++, r.type, r.dia, r.r, r.x, r.n, r.n - 0.005, r.n + 0.01});
    }
    state.trace.ObliqueTopPct = 20;
    state.trace.ObliqueBotPct = 80;
    state.trace.ChiefPct = 51;
    state.trace.PlotData.redim(0, 101, 0, 13);
    state.trace.HTanUData.redim(-5, 13, 0, 101);
    state.trace.PupilScanL.assign(102, 0.0);
  }
};

void BM_TraceRxFullTriplet(benchmark::State& state) {
  Triplet t;
  for (auto _ : state) {
    int16_t point = 0;
    optics::TraceRxWith(t.state, t.controls, 0, 13, QString(), 0, 0, 0, point, 0);
  }
  state.counters["traces/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_TraceRxSweep101(benchmark::State& state) {
  Triplet t;
  optics::TraceRx(t.state, 0, 13);
  t.state.trace.XCurrent = 22.01359f;
  for (auto _ : state) {
    for (int16_t k = 1; k <= 101; ++k) {
      int16_t point = k;
      optics::TraceRxWith(t.state, t.controls, 0, 13, QStringLiteral("R"), 0.05f, 0, 0, point, 0);
    }
  }
  state.counters["traces/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * 101, benchmark::Counter::kIsRate);
  state.counters["reads"] = t.state.trace.workingCopy.reads;
}

BENCHMARK(BM_TraceRxFullTriplet);
BENCHMARK(BM_TraceRxSweep101)->Unit(benchmark::kMillisecond);

}  // namespace
