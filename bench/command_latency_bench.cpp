// How long the user waits for a command in the real window (offscreen): from the click on the
// list or the menu command until the drawing's widget has been painted, against the same
// command's computing alone (its handler run on the form model, no event handled and nothing
// painted), taken in turns in the same binary and run. The dialogs are scripted, so the XY
// plot's question is answered at once (the real box's own delay is measured under Xvfb).
//
//   choosing a prescription     a click on a list row (two prescriptions in turn) /
//                               the list's row change handler
//   Trace > Axial & Oblique     the menu command / MenuTraceAxialOblique_Click
//   Trace > Spot Diagram        (2000 rays, paraxial image plane) / MenuTraceSpot_Click
//   Encircled Energy            / MenuTraceSpotEncircled_Click
//   XY Plot > Plot              (LA' against R(1), "No" to the curvature question) /
//                               MenuPlotPlot_Click
//
// The data folder is made on tmpfs (/dev/shm) when there is one, else on the disk; set
// TMPDIR and leave /dev/shm out with VELMORA_BENCH_DISK=1 to put it on the disk.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/catalogue_state.h"
#include "catalogue/listing_view.h"

#include "brief_run.h"
#include "loaded_window.h"

namespace {

using namespace vm;
using Clock = std::chrono::steady_clock;
using bench::Seconds;

const QString kNames[2] = {QStringLiteral("Cooke Triplet f/4 50mm"), QStringLiteral("Double Gauss f/3 100mm")};

struct Window : bench::LoadedWindow {
  QWidget* plotWidget = window->widgetFor(&form->Plot);
  bench::PaintCounter counter;
  Window() {
    plotWidget->installEventFilter(&counter);
    clickListRow(rowOf(kNames[0]));
    QApplication::processEvents();
  }
  // Runs act, then handles events until the drawing's widget was painted; false if it never was.
  bool untilPainted(const std::function<void()>& act) {
    const int before = counter.paints;
    act();
    for (int spins = 0; counter.paints == before && spins < 100000; ++spins) QApplication::processEvents();
    return counter.paints != before;
  }
  void trigger(forms::MenuItem& item) {
    if (forms::MenuItem* parent = item.parentMenu()) emit window->menuFor(parent)->aboutToShow();
    window->actionFor(&item)->trigger();
  }
  void axialOblique() {
    if (!form->MenuTraceSpot.enabled()) form->MenuTraceAxialOblique_Click();
  }
};

std::unique_ptr<Window> gWindow;
Window& TheWindow() {
  if (!gWindow) gWindow = std::make_unique<Window>();
  return *gWindow;
}

struct Turns {
  std::string name;
  std::vector<double> alone, window;
};
std::vector<Turns> gTurns;

void InTurns(benchmark::State& state, const std::string& name, const std::function<void(int)>& alone,
             const std::function<bool(int)>& throughWindow) {
  auto found = std::find_if(gTurns.begin(), gTurns.end(), [&](const Turns& t) { return t.name == name; });
  if (found == gTurns.end()) {
    gTurns.push_back({name, {}, {}});
    found = gTurns.end() - 1;
  }
  bool painted = true;
  int k = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    alone(k);
    const auto t1 = Clock::now();
    painted = throughWindow(k) && painted;
    const auto t2 = Clock::now();
    ++k;
    found->alone.push_back(Seconds(t0, t1));
    found->window.push_back(Seconds(t1, t2));
    state.SetIterationTime(Seconds(t0, t2));
  }
  if (!painted) state.SkipWithError("the drawing was not painted");
}

void BM_Choose(benchmark::State& state) {
  Window& w = TheWindow();
  InTurns(
      state, "choosing a prescription",
      [&](int k) {
        catalogue::MoveListingQuietlyTo(*w.form, kNames[k % 2]);
        w.form->GridListing_RowColChange(-1, 0);
      },
      [&](int k) {
        return w.untilPainted([&] {
          const int row = w.rowOf(kNames[(k + 1) % 2]);
          w.listView()->scrollTo(w.listView()->model()->index(row, 1));
          w.clickListRow(row);
        });
      });
  // Back on the triplet for the commands that follow.
  w.untilPainted([&] { w.clickListRow(w.rowOf(kNames[0])); });
}

void BM_AxialOblique(benchmark::State& state) {
  Window& w = TheWindow();
  InTurns(
      state, "Trace > Axial & Oblique", [&](int) { w.form->MenuTraceAxialOblique_Click(); },
      [&](int) { return w.untilPainted([&] { w.trigger(w.form->MenuTraceAxialOblique); }); });
}

void BM_Spot(benchmark::State& state) {
  Window& w = TheWindow();
  w.axialOblique();
  w.form->MenuTraceSpotNumber2000_Click();
  InTurns(
      state, "Trace > Spot Diagram (2000 rays)", [&](int) { w.form->MenuTraceSpotParaxial_Click(); },
      [&](int) { return w.untilPainted([&] { w.trigger(w.form->MenuTraceSpotParaxial); }); });
}

void BM_Encircled(benchmark::State& state) {
  Window& w = TheWindow();
  w.axialOblique();
  InTurns(
      state, "Spot Diagram > Encircled Energy", [&](int) { w.form->MenuTraceSpotEncircled_Click(); },
      [&](int) { return w.untilPainted([&] { w.trigger(w.form->MenuTraceSpotEncircled); }); });
}

void BM_XYPlot(benchmark::State& state) {
  Window& w = TheWindow();
  w.axialOblique();
  catalogue::SetCurrentSurface(*w.form, 1);
  w.form->MenuPlot_Click();  // the menu opened: R of surface 1, 1 %
  w.form->MenuPlotXR_Click();
  w.form->MenuPlotRange1_Click();
  InTurns(
      state, "XY Plot > Plot (LA' against R(1))",
      [&](int) {
        w.dialogs.queueMsgBox(vbNo);
        w.form->MenuPlotPlot_Click();
      },
      [&](int) {
        w.dialogs.queueMsgBox(vbNo);
        return w.untilPainted([&] { w.trigger(w.form->MenuPlotPlot); });
      });
}

BENCHMARK(BM_Choose)->UseManualTime()->MinTime(vm::bench::MinTime(1.0))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AxialOblique)->UseManualTime()->MinTime(vm::bench::MinTime(1.0))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XYPlot)->UseManualTime()->MinTime(vm::bench::MinTime(1.0))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Spot)->UseManualTime()->MinTime(vm::bench::MinTime(1.0))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Encircled)->UseManualTime()->MinTime(vm::bench::MinTime(1.0))->Unit(benchmark::kMillisecond);

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}
double Fastest(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

void PrintSummary() {
  std::printf("\nData folder on %s.\n", qPrintable(bench::ScratchRoot()));
  std::printf("%-36s %19s %19s %13s\n", "(fastest / median)", "computing alone ms", "window ms", "ratio");
  for (const Turns& t : gTurns)
    std::printf("%-36s %8.3f / %8.3f %8.3f / %8.3f %5.2f / %5.2f\n", t.name.c_str(), Fastest(t.alone) * 1e3,
                Median(t.alone) * 1e3, Fastest(t.window) * 1e3, Median(t.window) * 1e3,
                Fastest(t.window) / Fastest(t.alone), Median(t.window) / Median(t.alone));
  std::printf("(window: from the click or command until the drawing's widget was painted; ratio = window /"
              " computing alone)\n");
}

}  // namespace

int main(int argc, char** argv) {
  return vm::bench::RunWindowBenchmarks(argc, argv, PrintSummary, [] { gWindow.reset(); });
}
