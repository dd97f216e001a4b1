// Speed of the XY plot's sweep: 101 points of R(1) +/- 1 % of the library's Cooke triplet (20
// degrees off the axis, so every point traces codes 0 to 7 and 9 to 13), in the main window after
// Trace > Axial & Oblique, against a yardstick in the same binary and run: the engine alone
// tracing the same 101 points over the same rows and inputs (what the sweep cannot do without).
// Taken in turns, batch by batch, so that the machine's load falls on both alike. The yardstick's
// LA' at each of the 101 points must be the plot's (PlotData's MarginalSpherical column): the run
// fails otherwise.
//
//   sweep, 101 points       plots::SweepPlotData: 101 calls of TraceRx into PlotData
//   Plot command            XY Plot > Plot: the questions (answered No), the sweep and the
//                           drawing of LA' on the offscreen picture box
//
// The main window is the real one, offscreen, on a data folder of its own made from data/ on
// tmpfs (/dev/shm) when the machine has one.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/data_setup.h"
#include "app/main_form.h"
#include "app/object_boxes.h"
#include "app/program_db.h"
#include "catalogue/catalogue_state.h"
#include "display/axial_oblique.h"
#include "gui/form_window.h"
#include "optics/trace_rx.h"
#include "plots/xy_plot.h"
#include "platform/canvas.h"
#include "platform/screen_info.h"
#include "platform/scripted_dialogs.h"

#include "bench_systems.h"
#include "brief_run.h"
#include "loaded_window.h"

namespace {

using namespace vm;
using Clock = std::chrono::steady_clock;

using bench::Seconds;

// The main window after its load with the Cooke triplet chosen in the list and traced, the XY
// Plot menu opened with surface 1 current, R and 1 % ticked.
struct Window : bench::LoadedWindow {
  Window() {
    clickListRow(rowOf(QStringLiteral("Cooke Triplet f/4 50mm")));
    QApplication::processEvents();
    display::AxialObliqueTrace(state, *form);
    catalogue::SetCurrentSurface(*form, 1);
    form->MenuPlot_Click();
    form->MenuPlotXR_Click();
    form->MenuPlotRange1_Click();
    dialogs.queueMsgBox(vbNo);  // constant element curvature? No
    form->MenuPlotPlot_Click();  // sets up the sweep state the benchmarks repeat
    std::printf("Cooke triplet: %s, R(1) %g, %d points valid, LA' at point 51 %.6f\n",
                qPrintable(state.catalogue.CurRxName), state.trace.XCurrent, validPoints(),
                state.trace.PlotData.get(51, optics::PlotColumn::MarginalSpherical));
  }
  int validPoints() const {
    int n = 0;
    for (int p = 1; p <= 101; ++p) n += state.trace.PlotData.get(p, optics::PlotColumn::X) != 0;
    return n;
  }
};

std::unique_ptr<Window> gWindow;
// LA' of each point as the yardstick's last sweep found it.
std::array<float, 102> gYardstickLa{};
bool gLaSame = true;
Window& TheWindow() {
  if (!gWindow) gWindow = std::make_unique<Window>();
  return *gWindow;
}

// The yardstick: the engine given exactly the rows and inputs TraceRx gives it, 101 points.
struct EngineSweep {
  engine::Tracer tracer;
  bench::QuietSink sink;
  std::vector<engine::SurfaceRow> rows;
  engine::TraceInputs in;
  engine::Sweep code = engine::Sweep::R;
  float frac = 0;
  float sum = 0;

  explicit EngineSweep(Window& w) {
    const auto copy = optics::CurrentWorkingCopy(w.state);
    in = optics::TraceInputsFor(w.state, *copy, optics::ReadTraceControls(w.state));
    rows = optics::MeridionalRowsOf(w.state, *copy, in.unitsInch);
    frac = w.state.trace.XRangeFrac;
    engine::TraceCall plain;
    plain.firstRay = RayCode::Paraxial;
    plain.lastRay = RayCode::ChiefBlue;
    tracer.trace(rows, in, plain, sink);  // the pupil saved, as TraceRx's tracer has it
  }
  void sweep() {
    for (int16_t p = 1; p <= 101; ++p) {
      engine::TraceCall call;
      call.firstRay = RayCode::Paraxial;
      call.lastRay = RayCode::ChiefBlue;
      call.xParam = code;
      call.xRangeFrac = frac;
      call.pointIdx = p;
      tracer.trace(rows, in, call, sink);
      const float la = tracer.results().marginalSpherical[static_cast<size_t>(p)];
      gYardstickLa[static_cast<size_t>(p)] = la;
      sum += la;
    }
    benchmark::DoNotOptimize(sum);
  }
};

struct Turns {
  std::string name;
  std::vector<double> yardstick, measured;
};
std::vector<Turns> gTurns;

void InTurns(benchmark::State& state, const std::string& name, const std::function<void()>& yardstick,
             const std::function<void()>& measured) {
  // Google Benchmark runs a benchmark more than once while it picks the iteration count: the
  // batches of every run go to the same entry.
  auto found = std::find_if(gTurns.begin(), gTurns.end(), [&](const Turns& t) { return t.name == name; });
  if (found == gTurns.end()) {
    gTurns.push_back({name, {}, {}});
    found = gTurns.end() - 1;
  }
  Turns& t = *found;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    yardstick();
    const auto t1 = Clock::now();
    measured();
    const auto t2 = Clock::now();
    t.yardstick.push_back(Seconds(t0, t1));
    t.measured.push_back(Seconds(t1, t2));
    state.SetIterationTime(Seconds(t0, t2));
  }
}

void BM_Sweep101(benchmark::State& state) {
  Window& w = TheWindow();
  EngineSweep e(w);
  InTurns(state, "sweep, 101 points", [&] { e.sweep(); }, [&] { plots::SweepPlotData(w.state, app::ObjectBoxes(*w.form)); });
  state.counters["valid points"] = w.validPoints();
}

void BM_PlotCommand(benchmark::State& state) {
  Window& w = TheWindow();
  EngineSweep e(w);
  InTurns(state, "Plot command (sweep and drawing)", [&] { e.sweep(); },
          [&] {
            w.dialogs.queueMsgBox(vbNo);
            w.form->MenuPlotPlot_Click();
          });
  state.counters["messages"] = static_cast<double>(w.dialogs.calls().size());
}

BENCHMARK(BM_Sweep101)->UseManualTime()->MinTime(vm::bench::MinTime(2.0));
BENCHMARK(BM_PlotCommand)->UseManualTime()->MinTime(vm::bench::MinTime(2.0));

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}
double Fastest(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

void PrintSummary() {
  std::printf("\n%-36s %14s %14s %10s %16s\n", "per 101-point sweep (fastest/median)", "yardstick ms",
              "measured ms", "ratio", "traces/s");
  for (const Turns& t : gTurns) {
    const double yf = Fastest(t.yardstick), ym = Median(t.yardstick);
    const double mf = Fastest(t.measured), mm = Median(t.measured);
    std::printf("%-36s %6.3f/%6.3f %6.3f/%6.3f %4.2f/%4.2f %7.0f/%7.0f\n", t.name.c_str(), yf * 1e3, ym * 1e3,
                mf * 1e3, mm * 1e3, mf / yf, mm / ym, 101 / mf, 101 / mm);
  }
  std::printf("(ratio = measured / yardstick; the yardstick is the engine alone over the same 101 points)\n");
  // The plot's LA' (PlotData's MarginalSpherical column after the last Plot command) against the yardstick's.
  const Window& w = TheWindow();
  int same = 0;
  double most = 0;
  for (int p = 1; p <= 101; ++p) {
    const float plot = w.state.trace.PlotData.get(p, optics::PlotColumn::MarginalSpherical);
    const float yardstick = gYardstickLa[static_cast<size_t>(p)];
    same += plot == yardstick;
    most = std::max(most, std::abs(static_cast<double>(plot) - yardstick));
  }
  gLaSame = same == 101;
  std::printf("LA' of the 101 points, plot against yardstick: %d the same, largest difference %g%s\n", same, most,
              gLaSame ? "" : "  DIFFERENT");
}

}  // namespace

int main(int argc, char** argv) {
  const int rc = vm::bench::RunWindowBenchmarks(argc, argv, PrintSummary, [] { gWindow.reset(); });
  return rc != 0 ? rc : gLaSame ? 0 : 1;
}
