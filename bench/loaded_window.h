#pragma once
// The main window after its load, shown offscreen at the large layout on a data folder of its
// own, as the window benchmarks start from. The data folder is made on tmpfs (/dev/shm) when the
// machine has one, so that a commit's flush does not measure a shared disk. (The tests' own
// fixture lives in a library that carries gtest's main, which a benchmark cannot link.) Also
// the main of a window benchmark.
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>

#include "app/app_state.h"
#include "app/data_setup.h"
#include "app/main_form.h"
#include "app/program_db.h"
#include "gui/error_barrier.h"
#include "gui/form_window.h"
#include "platform/canvas.h"
#include "platform/screen_info.h"
#include "platform/scripted_dialogs.h"

namespace vm::bench {

// Paint events of one widget, counted.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

inline double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// The data folder's parent: tmpfs when the machine has one, unless VELMORA_BENCH_DISK is set
// (then the temporary folder, TMPDIR, on the disk).
inline QString ScratchRoot() {
  if (qEnvironmentVariableIsSet("VELMORA_BENCH_DISK")) return QDir::tempPath();
  const QString shm = QStringLiteral("/dev/shm");
  return QFileInfo(shm).isDir() && QFileInfo(shm).isWritable() ? shm : QDir::tempPath();
}

// The main of a window benchmark: the benchmarks run in an offscreen application; `summary`
// prints the table after them, and `release` lets go of what they kept (their window) while the
// application still stands.
inline int RunWindowBenchmarks(int argc, char** argv, const std::function<void()>& summary,
                               const std::function<void()>& release) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  summary();
  benchmark::Shutdown();
  release();
  return 0;
}

struct LoadedWindow {
  QTemporaryDir dir{ScratchRoot() + "/velmora-bench-XXXXXX"};
  ScriptedDialogs dialogs;
  AppState state{dialogs};
  gui::ErrorBarrier barrier{dialogs};
  Canvas plot;
  std::unique_ptr<MainForm> form;
  std::unique_ptr<gui::FormWindow> window;

  LoadedWindow() {
    app::CreateDataFolder(dir.path(), QStringLiteral(VELMORA_DATA_DIR));
    qputenv("VELMORA_DATA_PATH", dir.path().toUtf8());
    state.app.screen = ScreenInfo::fromPixels(1920, 1080);
    app::SetDataPaths(state);
    app::OpenProgramDb(state);
    form = std::make_unique<MainForm>(state, app::LayoutSize::Large);
    state.app.mainForm = form.get();
    state.app.PlotAspect = form->preset.PlotAspect;
    form->Plot.setCanvas(&plot);
    form->load();
    window = std::make_unique<gui::FormWindow>(*form, barrier);
    window->resize(window->controlsExtent() + QSize(4, 40));
    window->show();
    QApplication::processEvents();
  }
  ~LoadedWindow() {
    window.reset();
    state.app.mainForm = nullptr;
  }
  LoadedWindow(const LoadedWindow&) = delete;
  LoadedWindow& operator=(const LoadedWindow&) = delete;

  QTableView* listView() const { return qobject_cast<QTableView*>(window->widgetFor(&form->GridListing)); }
  // The list's row that shows the prescription `name`, or -1.
  int rowOf(const QString& name) const {
    for (int r = 0; r < form->GridListing.rowCount(); ++r)
      if (form->GridListing.cellValue(r, 0).toString() == name) return r;
    return -1;
  }
  // A left click on a row of the list, as a user choosing that prescription.
  void clickListRow(int row) const {
    QTableView* table = listView();
    const QPoint p = table->visualRect(table->model()->index(row, 1)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, p);
  }
};

}  // namespace vm::bench
