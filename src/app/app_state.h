#pragma once
// The program's shared state: the program's module-level variables, grouped by subsystem. One
// instance is owned by the application and passed by reference; every test starts from a fresh
// one. It is built with the services every handler relies on (the dialogs), and the ray drawing
// registered with the trace; the windows and devices the start-up creates are owned here.
//
// Each subsystem's share is declared here only by name and reached through a reference: a file
// that reads state.trace includes optics/trace_state.h itself, so that a change to one
// subsystem's state rebuilds the files that read it, not every file that takes an AppState.
#include <QString>
#include <functional>
#include <memory>

#include "platform/db/database.h"
#include "platform/dialogs.h"
#include "platform/folder_lock.h"
#include "platform/pause.h"
#include "platform/runtime_error.h"
#include "platform/screen_info.h"


namespace vm {
class Printer;
class Canvas;
namespace forms {
class Form;
}
// The subsystems' states, each in its own header (named beside its member below).
namespace catalogue {
struct CatalogueState;
}
namespace editing {
struct EditingState;
}
namespace imaging {
struct ImagingState;
}
namespace plots {
struct PlotState;
}
namespace optics {
struct TraceState;
}
namespace display {
struct DrawingState;
struct RayDrawingState;
}  // namespace display
namespace exchange {
struct ExchangeState;
}
namespace app {
struct ShellState;
struct SettingsState;
}  // namespace app
}  // namespace vm

namespace vm::app {

class MainForm;

// The application binding: data folder, program database, active main-window layout.
struct AppBinding {
  QString DataPath;  // the data folder (no trailing separator)
  QString DbFile;    // DataPath + "/Velmora.tvl"
  std::unique_ptr<db::Database> ProgramDb;
  // The data folder's lock, held from the start to the end of the program (app/data_folder_lock.h).
  std::unique_ptr<FolderLock> dataFolderLock;
  MainForm* mainForm = nullptr;  // the active layout
  float PlotAspect = 1.0f;

  // The machine as the start-up measures it: the screen, and the clock that Pause waits on
  // (which also lets window events run). Tests give any screen and a fake clock.
  ScreenInfo screen;
  PauseClock* clock = nullptr;  // nullptr: the real monotonic clock
  // The screen's mouse pointer (0 default, 1 arrow, 11 hourglass); the gui shows it.
  int16_t MousePointer = 0;
  std::function<void(int16_t)> onMousePointer;
  // The gui makes the real window of a form model when the program creates one.
  std::function<void(forms::Form&)> makeView;
  // End: set once the program must stop; onEnd tells the running event loop.
  bool Ended = false;
  std::function<void()> onEnd;

  // The windows and devices the start-up creates; they live as long as the program.
  std::unique_ptr<Printer> printer;
  std::unique_ptr<Canvas> plotCanvas;  // the drawing of the main window's Plot
  std::unique_ptr<forms::Form> splash;
  std::unique_ptr<MainForm> mainFormOwner;
};

struct AppState {
  // The ray drawing takes the traced rays at the end of each plain trace.
  explicit AppState(Dialogs& dialogs);
  ~AppState();
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  AppBinding app;
  Dialogs* dialogs;  // never null (a test may put other scripted dialogs in its place)
  // The run-time errors of steps that the program skipped and carried on after (SkipFailedStep).
  SkippedSteps skippedSteps;

 private:
  // Every subsystem's state, built with the AppState (app/app_state.cpp); declared before the
  // references below, which it initialises.
  struct Subsystems;
  std::unique_ptr<Subsystems> subsystems_;

 public:
  ShellState& shell;  // program folder and link opener (app/shell_open.h)
  SettingsState& settings;    // copied from [Program Defaults] at load (app/settings_state.h)
  catalogue::CatalogueState& catalogue;  // the current prescription (catalogue/catalogue_state.h)
  editing::EditingState& editing;        // edit modes (editing/editing_state.h)
  imaging::ImagingState& imaging;        // spot and extended-object state (imaging/imaging_state.h)
  plots::PlotState& plots;               // the XY plot shown (plots/plot_state.h)
  optics::TraceState& trace;  // trace options, sweep inputs and results (optics/trace_state.h)
  display::DrawingState& drawing;  // lens drawing scale, vertices, printing (display/drawing_state.h)
  display::RayDrawingState& rays;  // pen, colour and printer of the ray drawing (display/ray_drawing.h)
  exchange::ExchangeState& exchange;  // the export's folder (exchange/exchange_state.h)
};

}  // namespace vm::app

namespace vm {
// Every subsystem's handlers and procedures take these two (app/app_state_fwd.h).
using app::AppState;
using app::MainForm;
}  // namespace vm
