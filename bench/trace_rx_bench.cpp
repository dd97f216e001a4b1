// Speed of TraceRx over the program database against the engine's own trace of the same rows
// and inputs, in the same binary and the same run, taken in turns batch by batch (a shared
// machine's load then falls on both alike). The engine side is given exactly what TraceRx
// hands it (optics::MeridionalRowsOf, optics::TraceInputsFor, the same call), so the difference is
// what TraceRx adds: the working copy and [Rx] record, the inputs, the write-back of the ray
// columns and the stores into the callers' tables.
//
//   plain trace 0..13, unchanged   the same trace again: nothing to read, nothing to write
//   plain trace 0..13, read again  the working copy and the record read afresh every time
//                                  (workingCopy.Generation bumped), nothing to write
//   plain trace 0..13, written     two object distances in turn, so that every ray column of
//                                  every row changes: seven row updates and a commit per trace
//   sweep, 101 points              an XY-plot sweep of R(1) +/- 5 %, against 101 engine points
//   pupil scan, 101 points         codes 8..8 Sweep::HTanU, k = 1..101, against 101 engine points
//
// And a redraw: a click on a row of the prescription list in the real window (offscreen) until
// the drawing has been painted, two prescriptions in turn, with its parts timed apart in the
// same window and state.
//
// The data folder is made on tmpfs (/dev/shm) when there is one: the machine's disk is shared
// and loaded, and a commit's flush to it would measure the disk. Reads come from the page cache
// either way; only the written case's commit differs from a data folder on disk.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/data_setup.h"
#include "app/main_form.h"
#include "app/program_db.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/rx_listing.h"
#include "display/draw_rx.h"
#include "gui/form_window.h"
#include "optics/refractive_indices.h"
#include "optics/surface_type_text.h"
#include "optics/trace_rx.h"
#include "optics/trace_state.h"
#include "platform/canvas.h"
#include "platform/screen_info.h"
#include "platform/scripted_dialogs.h"

#include "bench_systems.h"
#include "brief_run.h"
#include "loaded_window.h"

namespace {

using namespace vm;
using Clock = std::chrono::steady_clock;

using bench::ScratchRoot;
using bench::Seconds;

// ---- TraceRx against the engine ----

// The Cooke triplet of bench_trace (20 degrees, 587.6 nm) in the working copy of a fresh data
// folder, its record in [Rx].
struct Triplet {
  QTemporaryDir dir{ScratchRoot() + "/velmora-bench-XXXXXX"};
  ScriptedDialogs dialogs;
  AppState state{dialogs};
  optics::TraceControls controls{"-INF", "20", "0", "0.707", 1};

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
    state.trace.XCurrent = 22.01359f;
    state.trace.PlotData.redim();
    state.trace.HTanUData.redim();
    state.trace.PupilScanL.assign(engine::kMaxPoint + 1, 0.0);
    traceRx(engine::RayCode::Paraxial, engine::RayCode::ChiefBlue);  // the ray columns in place, the pupil saved
  }

  void traceRx(engine::RayCode first, engine::RayCode last, engine::Sweep xParam = engine::Sweep::None, float xRangeFrac = 0,
               int16_t point = 0, int16_t sub = 0) {
    optics::TraceRxWith(state, controls, first, last, xParam, xRangeFrac, 0, 0, point, sub);
  }
};

// The engine alone, given what TraceRx gives it for the same controls.
struct EngineSide {
  engine::Tracer tracer;
  bench::QuietSink sink;
  std::vector<engine::SurfaceRow> rows;
  engine::TraceInputs in;

  explicit EngineSide(Triplet& t) { take(t); }
  void take(Triplet& t) {
    const auto copy = optics::CurrentWorkingCopy(t.state);
    in = optics::TraceInputsFor(t.state, *copy, t.controls);
    rows = optics::MeridionalRowsOf(t.state, *copy, in.unitsInch);
    trace(engine::RayCode::Paraxial, engine::RayCode::ChiefBlue);  // the pupil saved, as TraceRx's tracer has it
  }
  void trace(engine::RayCode first, engine::RayCode last, engine::Sweep x = engine::Sweep::None, float xRangeFrac = 0,
             int16_t point = 0, int16_t sub = 0, float plotX = 0) {
    engine::TraceCall call;
    call.firstRay = first;
    call.lastRay = last;
    call.xParam = x;
    call.xRangeFrac = xRangeFrac;
    call.pointIdx = point;
    call.subIdx = sub;
    call.plotX = plotX;
    tracer.trace(rows, in, call, sink);
    benchmark::DoNotOptimize(tracer.results().efl);
  }
};

// Seconds per operation of each side, one entry per batch.
struct Turns {
  std::string name;
  double opsPerBatch = 0;
  std::vector<double> engine, rx;
};
std::vector<Turns> gTurns;

Turns& TurnsOf(const std::string& name) {
  for (Turns& t : gTurns)
    if (t.name == name) return t;
  gTurns.push_back({name, 0, {}, {}});
  return gTurns.back();
}

// Runs the engine's batch and TraceRx's batch in turns; each op(k) is the k-th operation.
void InTurns(benchmark::State& state, const std::string& name, int batch,
             const std::function<void(int)>& engineOp, const std::function<void(int)>& rxOp) {
  Turns& t = TurnsOf(name);
  t.opsPerBatch = batch;
  int k = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < batch; ++i) engineOp(k + i);
    const auto t1 = Clock::now();
    for (int i = 0; i < batch; ++i) rxOp(k + i);
    const auto t2 = Clock::now();
    k += batch;
    t.engine.push_back(Seconds(t0, t1) / batch);
    t.rx.push_back(Seconds(t1, t2) / batch);
    state.SetIterationTime(Seconds(t0, t2));
  }
}

void BM_PlainUnchanged(benchmark::State& state) {
  Triplet t;
  EngineSide e(t);
  InTurns(state, "plain trace 0..13, unchanged", 32, [&](int) { e.trace(engine::RayCode::Paraxial, engine::RayCode::ChiefBlue); },
          [&](int) { t.traceRx(engine::RayCode::Paraxial, engine::RayCode::ChiefBlue); });
  state.counters["reads"] = t.state.trace.workingCopy.reads;
}

void BM_PlainReadAgain(benchmark::State& state) {
  Triplet t;
  EngineSide e(t);
  InTurns(state, "plain trace 0..13, read again", 16, [&](int) { e.trace(engine::RayCode::Paraxial, engine::RayCode::ChiefBlue); },
          [&](int) {
            ++t.state.trace.workingCopy.Generation;
            t.traceRx(engine::RayCode::Paraxial, engine::RayCode::ChiefBlue);
          });
  state.counters["reads"] = t.state.trace.workingCopy.reads;
}

// The two reads of "read again" on their own, against the same engine trace: the working copy
// (one statement over [Rx Detail Temp], the snapshot built) and the [Rx] record (one statement
// over the attached data file, whose read transaction takes and drops the file's locks).
void BM_PartWorkingCopyRead(benchmark::State& state) {
  Triplet t;
  EngineSide e(t);
  InTurns(state, "  of which: working copy read", 16, [&](int) { e.trace(engine::RayCode::Paraxial, engine::RayCode::ChiefBlue); },
          [&](int) { benchmark::DoNotOptimize(optics::ReadWorkingCopyAfresh(t.state)); });
}

void BM_PartRxRecordRead(benchmark::State& state) {
  Triplet t;
  EngineSide e(t);
  const auto copy = optics::CurrentWorkingCopy(t.state);
  InTurns(state, "  of which: [Rx] record read", 16, [&](int) { e.trace(engine::RayCode::Paraxial, engine::RayCode::ChiefBlue); },
          [&](int) {
            t.state.trace.rxRecordCopy = 0;  // read again, as for a fresh snapshot
            benchmark::DoNotOptimize(optics::TraceInputsFor(t.state, *copy, t.controls));
          });
}

// ---- The floor: the least SQLite work for the same reads and writes ----

// The raw C interface of SQLite on a data folder of its own made the same way, set up as the
// program sets up its connection (the program database held exclusively, the lens & glass data
// file attached and shared), every statement compiled once, the values read straight into the
// engine's rows: the working copy (all its columns, in surface order) and the [Rx] record read,
// the seven rows' ray columns written by one kept UPDATE of all 22 columns per row. The engine
// then traces the rows it read, as TraceRx's does. (This file alone includes sqlite3.h outside
// src/platform/db: it measures SQLite itself.)
struct Floor {
  Triplet t;  // the files, closed by the program's connection
  sqlite3* db = nullptr;
  sqlite3_stmt* rows = nullptr;
  sqlite3_stmt* rx = nullptr;
  sqlite3_stmt* update = nullptr;
  EngineSide engine{t};
  std::vector<engine::SurfaceRow> read;

  Floor() {
    t.state.app.ProgramDb.reset();
    const QByteArray tvl = (t.dir.path() + "/" + app::kProgramDbName).toUtf8();
    const QByteArray lgf = (t.dir.path() + "/" + app::kDataFileName).toUtf8();
    sqlite3_open_v2(tvl.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    exec("PRAGMA main.locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;");
    sqlite3_stmt* attach = nullptr;
    sqlite3_prepare_v2(db, "ATTACH DATABASE ? AS lgf", -1, &attach, nullptr);
    sqlite3_bind_text(attach, 1, lgf.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_step(attach);
    sqlite3_finalize(attach);
    QStringList cols;
    for (const QString& c : app::kWorkingSurfaceColumns) cols << "[" + c + "]";
    cols.removeAll("[Components]");
    prepare(QStringLiteral("SELECT %1 FROM [Rx Detail Temp] ORDER BY [Surf]").arg(cols.join(", ")), &rows);
    prepare("SELECT [Dia(1)], [Design nm], [Units] FROM [Rx] WHERE RxName = ?", &rx);
    QStringList sets;
    for (const QString& c : app::kRayColumns) sets << "[" + c + "] = ?";
    prepare(QStringLiteral("UPDATE [Rx Detail Temp] SET %1 WHERE [Surf] = ?").arg(sets.join(", ")), &update);
    read.reserve(16);
  }
  ~Floor() {
    for (sqlite3_stmt* st : {rows, rx, update}) sqlite3_finalize(st);
    sqlite3_close_v2(db);
  }
  void exec(const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
  void prepare(const QString& sql, sqlite3_stmt** st) {
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v3(db, text.constData(), -1, SQLITE_PREPARE_PERSISTENT, st, nullptr) != SQLITE_OK)
      std::fprintf(stderr, "floor: %s\n", sqlite3_errmsg(db));
  }
  static double Num(sqlite3_stmt* st, int c) { return sqlite3_column_double(st, c); }
  static double Index(sqlite3_stmt* st, int c, double missing) {
    return sqlite3_column_type(st, c) == SQLITE_NULL ? missing : sqlite3_column_double(st, c);
  }
  // The working copy and the record read, then the trace of what was read.
  void readAndTrace() {
    read.clear();
    std::string name;
    while (sqlite3_step(rows) == SQLITE_ROW) {
      engine::SurfaceRow r;
      if (name.empty()) name = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
      r.surf = static_cast<engine::Integer>(sqlite3_column_int(rows, 1));
      r.type = optics::SurfaceTypeOf(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(rows, 2)))).value();
      r.medium = reinterpret_cast<const char*>(sqlite3_column_text(rows, 3));
      r.diameter = engine::Round3(Num(rows, 4));
      r.radius = engine::Round3(Num(rows, 5));
      r.ecc = Num(rows, 6);
      r.b = Num(rows, 7);
      r.c = Num(rows, 8);
      r.d = Num(rows, 9);
      r.tiltDeg = Num(rows, 10);
      r.xdist = Num(rows, 11);
      r.n = Index(rows, 13, engine::kNullIndex);
      r.no = Index(rows, 14, engine::kNullIndex);
      r.nred = Index(rows, 15, -2);
      r.nblue = Index(rows, 16, -2);
      r.reflecting = r.medium == "MIRROR" || r.medium == "TIR";
      read.push_back(std::move(r));
    }
    sqlite3_reset(rows);
    sqlite3_bind_text(rx, 1, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(rx) == SQLITE_ROW) {
      engine.in.dia1 = sqlite3_column_double(rx, 0);
      engine.in.designNm = static_cast<float>(sqlite3_column_double(rx, 1));
      engine.in.unitsInch = std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(rx, 2))) == "in";
    }
    sqlite3_reset(rx);
    engine.rows.swap(read);
    engine.trace(engine::RayCode::Paraxial, engine::RayCode::ChiefBlue);
    engine.rows.swap(read);
  }
  // The ray columns of every row the trace wrote, one kept UPDATE per row, in the transaction
  // open.
  void writeColumns(const engine::TraceResults& r) {
    for (int s = 1; s <= engine::kMaxSurf; ++s) {
      if (!r.columnsWritten(s)) continue;
      const engine::RowRayColumns& row = r.columns[static_cast<size_t>(s)];
      for (int k = 0; k < engine::kRayColumnCount; ++k) sqlite3_bind_double(update, k + 1, row.value.v[static_cast<size_t>(k)]);
      sqlite3_bind_int(update, engine::kRayColumnCount + 1, s);
      sqlite3_step(update);
      sqlite3_reset(update);
    }
  }
};

void BM_FloorReadAgain(benchmark::State& state) {
  Triplet t;
  Floor floor;
  InTurns(state, "read again: the floor (SQLite + engine)", 16, [&](int) { floor.readAndTrace(); },
          [&](int) {
            ++t.state.trace.workingCopy.Generation;
            t.traceRx(engine::RayCode::Paraxial, engine::RayCode::ChiefBlue);
          });
}

// Written: the floor traces and writes the seven rows inside one open transaction per batch
// (its commit belongs to a later command, as the program's own write does); TraceRx holds them
// back, and a later command's transaction writes them with the same kind of UPDATE.
void BM_FloorWritten(benchmark::State& state) {
  Triplet t;
  Floor floor;
  const QString distances[2] = {"-INF", "-1000000"};
  EngineSide atInfinity(t);
  t.controls.objectDistance = distances[1];
  EngineSide atDistance(t);
  EngineSide* e[2] = {&atInfinity, &atDistance};
  t.controls.objectDistance = distances[0];
  t.traceRx(engine::RayCode::Paraxial, engine::RayCode::ChiefBlue);
  floor.exec("BEGIN");
  InTurns(state, "written: the floor (SQLite + engine)", 8,
          [&](int k) {
            EngineSide& side = *e[(k + 1) % 2];
            side.tracer.clearColumnWrites();
            side.trace(engine::RayCode::Paraxial, engine::RayCode::ChiefBlue);
            floor.writeColumns(side.tracer.results());
          },
          [&](int k) {
            t.controls.objectDistance = distances[(k + 1) % 2];
            t.traceRx(engine::RayCode::Paraxial, engine::RayCode::ChiefBlue);
          });
  floor.exec("ROLLBACK");
}

void BM_PlainWritten(benchmark::State& state) {
  Triplet t;
  // Two object distances: every ray column of every row differs between them. The k-th trace
  // of each side takes the other distance than the one before it.
  const QString distances[2] = {"-INF", "-1000000"};
  EngineSide atInfinity(t);
  t.controls.objectDistance = distances[1];
  EngineSide atDistance(t);
  EngineSide* e[2] = {&atInfinity, &atDistance};
  t.controls.objectDistance = distances[0];
  t.traceRx(engine::RayCode::Paraxial, engine::RayCode::ChiefBlue);
  const int64_t before = t.state.app.ProgramDb->totalChanges();
  InTurns(state, "plain trace 0..13, written", 8, [&](int k) { e[(k + 1) % 2]->trace(engine::RayCode::Paraxial, engine::RayCode::ChiefBlue); },
          [&](int k) {
            t.controls.objectDistance = distances[(k + 1) % 2];
            t.traceRx(engine::RayCode::Paraxial, engine::RayCode::ChiefBlue);
          });
  state.counters["rows written/trace"] =
      static_cast<double>(t.state.app.ProgramDb->totalChanges() - before) /
      static_cast<double>(state.iterations() * 8);
}

void BM_Sweep101(benchmark::State& state) {
  Triplet t;
  EngineSide e(t);
  const int reads = t.state.trace.workingCopy.reads;
  InTurns(state, "sweep, 101 points", 1,
          [&](int) {
            for (int16_t k = 1; k <= 101; ++k)
              e.trace(engine::RayCode::Paraxial, engine::RayCode::ChiefBlue, engine::Sweep::R, 0.05f, k, 0,
                      t.state.trace.PlotData.get(k, optics::PlotColumn::X));
          },
          [&](int) {
            for (int16_t k = 1; k <= 101; ++k) t.traceRx(engine::RayCode::Paraxial, engine::RayCode::ChiefBlue, engine::Sweep::R, 0.05f, k);
          });
  state.counters["reads"] = t.state.trace.workingCopy.reads - reads;
}

void BM_PupilScan101(benchmark::State& state) {
  Triplet t;
  EngineSide e(t);
  const int reads = t.state.trace.workingCopy.reads;
  InTurns(state, "pupil scan, 101 points", 1,
          [&](int) {
            for (int16_t k = 1; k <= 101; ++k) e.trace(engine::RayCode::PupilScan, engine::RayCode::PupilScan, engine::Sweep::HTanU, 0, 0, k);
          },
          [&](int) {
            for (int16_t k = 1; k <= 101; ++k) t.traceRx(engine::RayCode::PupilScan, engine::RayCode::PupilScan, engine::Sweep::HTanU, 0, 0, k);
          });
  state.counters["reads"] = t.state.trace.workingCopy.reads - reads;
}

BENCHMARK(BM_PlainUnchanged)->UseManualTime()->MinTime(vm::bench::MinTime(2.0));
BENCHMARK(BM_PlainReadAgain)->UseManualTime()->MinTime(vm::bench::MinTime(2.0));
BENCHMARK(BM_PartWorkingCopyRead)->UseManualTime()->MinTime(vm::bench::MinTime(1.0));
BENCHMARK(BM_PartRxRecordRead)->UseManualTime()->MinTime(vm::bench::MinTime(1.0));
BENCHMARK(BM_PlainWritten)->UseManualTime()->MinTime(vm::bench::MinTime(2.0));
BENCHMARK(BM_FloorReadAgain)->UseManualTime()->MinTime(vm::bench::MinTime(2.0));
BENCHMARK(BM_FloorWritten)->UseManualTime()->MinTime(vm::bench::MinTime(2.0));
BENCHMARK(BM_Sweep101)->UseManualTime()->MinTime(vm::bench::MinTime(2.0));
BENCHMARK(BM_PupilScan101)->UseManualTime()->MinTime(vm::bench::MinTime(2.0));

// ---- The redraw ----

// The main window after its load, with the list and the drawing's widget at hand.
struct Window : bench::LoadedWindow {
  QTableView* table = listView();
  QWidget* plotWidget = window->widgetFor(&form->Plot);
  const QString names[2] = {QStringLiteral("Cooke Triplet f/4 50mm"), QStringLiteral("Double Gauss f/3 100mm")};
};

// Made by the first redraw benchmark that runs (a filter that runs none makes none).
std::unique_ptr<Window> gWindow;
Window& TheWindow() {
  if (!gWindow) gWindow = std::make_unique<Window>();
  return *gWindow;
}

// Parts of the redraw, seconds per run (median over the runs).
std::vector<std::pair<std::string, std::vector<double>>> gRedraw;

std::vector<double>& PartTimes(const std::string& name) {
  for (auto& p : gRedraw)
    if (p.first == name) return p.second;
  gRedraw.push_back({name, {}});
  return gRedraw.back().second;
}

void TimePart(benchmark::State& state, const std::string& name, const std::function<void(int)>& op) {
  std::vector<double>& times = PartTimes(name);
  int k = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    op(k++);
    const auto t1 = Clock::now();
    times.push_back(Seconds(t0, t1));
    state.SetIterationTime(Seconds(t0, t1));
  }
}

void BM_RedrawClickToPainted(benchmark::State& state) {
  Window& w = TheWindow();
  bench::PaintCounter counter;
  w.plotWidget->installEventFilter(&counter);
  bool failed = false;
  TimePart(state, "click on the list row until the drawing is painted", [&](int) {
    // The prescription not on show.
    const QString& name = w.names[w.state.catalogue.CurRxName == w.names[0] ? 1 : 0];
    const int row = w.rowOf(name);
    const QModelIndex at = w.table->model()->index(row, 1);
    w.table->scrollTo(at);
    const QPoint centre = w.table->visualRect(at).center();
    const int paints = counter.paints;
    QTest::mouseClick(w.table->viewport(), Qt::LeftButton, {}, centre);
    for (int spins = 0; counter.paints == paints && spins < 10000; ++spins) QApplication::processEvents();
    failed = failed || counter.paints == paints || w.state.catalogue.CurRxName != name;
  });
  w.plotWidget->removeEventFilter(&counter);
  if (failed) state.SkipWithError("a click did not load and paint the prescription");
}

// The parts, each on its own in the same window (the prescriptions in the same turns).
void BM_RedrawCopyIntoWorkingCopy(benchmark::State& state) {
  Window& w = TheWindow();
  TimePart(state, "  copy [Rx Detail] into the working copy",
           [&](int k) { catalogue::CopyRxIntoWorkingCopy(w.state, w.names[k % 2]); });
  catalogue::CopyRxIntoWorkingCopy(w.state, w.state.catalogue.CurRxName);
}

void BM_RedrawSurfaceGridRefresh(benchmark::State& state) {
  Window& w = TheWindow();
  TimePart(state, "  surface grid's data control read again", [&](int) { w.form->DataDetail.refresh(); });
}

void BM_RedrawIndices(benchmark::State& state) {
  Window& w = TheWindow();
  TimePart(state, "  indices of the design, red and blue lines", [&](int) { optics::UpdateRxIndices(w.state); });
}

void BM_RedrawDrawRx(benchmark::State& state) {
  Window& w = TheWindow();
  TimePart(state, "  DrawRx (lens section, traces, listing write-back)", [&](int) {
    int16_t cur = 1;
    display::DrawRx(w.state, *w.form, cur);
  });
}

void BM_RedrawReadWorkingCopy(benchmark::State& state) {
  Window& w = TheWindow();
  TimePart(state, "    of which: working copy read afresh", [&](int) { optics::ReadWorkingCopyAfresh(w.state); });
}

void BM_RedrawTraces(benchmark::State& state) {
  Window& w = TheWindow();
  const auto copy = optics::CurrentWorkingCopy(w.state);
  const optics::TraceControls controls = optics::ReadTraceControls(w.state);
  TimePart(state, "    of which: traces 0..1 and 6..6", [&](int) {
    optics::TraceRxOn(w.state, *copy, controls, RayCode::Paraxial, RayCode::Parabasal);
    optics::TraceRxOn(w.state, *copy, controls, RayCode::FocalLength, RayCode::FocalLength);
  });
}

void BM_RedrawListingWrite(benchmark::State& state) {
  Window& w = TheWindow();
  const Value fl = w.form->GridListing.column(3).value();
  TimePart(state, "    of which: one listing field written (x4 per DrawRx)",
           [&](int) { w.form->GridListing.column(3).setValue(fl); });
}

void BM_RedrawPaint(benchmark::State& state) {
  Window& w = TheWindow();
  TimePart(state, "  paint of the drawing's widget", [&](int) { w.plotWidget->repaint(); });
}

void BM_RedrawWindowPaint(benchmark::State& state) {
  Window& w = TheWindow();
  bench::PaintCounter counter;
  qApp->installEventFilter(&counter);
  TimePart(state, "  the whole window rendered (every widget, the drawing's too)",
           [&](int) { benchmark::DoNotOptimize(w.window->grab()); });
  qApp->removeEventFilter(&counter);
  state.counters["widgets painted"] = static_cast<double>(counter.paints) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_RedrawClickToPainted)->UseManualTime()->MinTime(vm::bench::MinTime(1.0))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawCopyIntoWorkingCopy)->UseManualTime()->MinTime(vm::bench::MinTime(1.0))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawSurfaceGridRefresh)->UseManualTime()->MinTime(vm::bench::MinTime(1.0))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawIndices)->UseManualTime()->MinTime(vm::bench::MinTime(1.0))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawDrawRx)->UseManualTime()->MinTime(vm::bench::MinTime(1.0))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawReadWorkingCopy)->UseManualTime()->MinTime(vm::bench::MinTime(1.0))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawTraces)->UseManualTime()->MinTime(vm::bench::MinTime(1.0))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawListingWrite)->UseManualTime()->MinTime(vm::bench::MinTime(1.0))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawPaint)->UseManualTime()->MinTime(vm::bench::MinTime(1.0))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawWindowPaint)->UseManualTime()->MinTime(vm::bench::MinTime(1.0))->Unit(benchmark::kMillisecond);

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void PrintSummary() {
  std::printf("\nData folder on %s.\n", qPrintable(ScratchRoot()));
  std::printf("\nTraceRx against the engine, or against the floor where it says so, taken in turns (fastest\n"
              "batch / median batch):\n");
  std::printf("  %-40s %21s %21s %15s\n", "", "yardstick", "TraceRx", "ratio");
  for (Turns t : gTurns) {
    if (t.engine.empty()) continue;
    std::sort(t.engine.begin(), t.engine.end());
    std::sort(t.rx.begin(), t.rx.end());
    const size_t mid = t.engine.size() / 2;
    std::printf("  %-40s %9.2f / %8.2f us %9.2f / %8.2f us %6.2f / %6.2f\n", t.name.c_str(),
                t.engine.front() * 1e6, t.engine[mid] * 1e6, t.rx.front() * 1e6, t.rx[mid] * 1e6,
                t.rx.front() / t.engine.front(), t.rx[mid] / t.engine[mid]);
  }
  if (gRedraw.empty()) return;
  std::printf("\nRedraw: a row of the prescription list clicked until the drawing is painted (medians;\n"
              "the parts timed on their own in the same window; two prescriptions in turn):\n");
  const double total = Median(gRedraw.front().second);
  for (const auto& [name, times] : gRedraw) {
    const double m = Median(times);
    if (name.find("whole window") != std::string::npos)  // not a part: every widget, changed or not
      std::printf("  for scale: %-51s %9.3f ms\n", name.c_str() + 2, m * 1e3);
    else
      std::printf("  %-62s %9.3f ms %5.1f %%\n", name.c_str(), m * 1e3, total > 0 ? 100 * m / total : 0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  return vm::bench::RunWindowBenchmarks(argc, argv, PrintSummary, [] { gWindow.reset(); });
}
