#pragma once
// The program's shared state: what the original kept in module-level variables, grouped by
// subsystem. One instance is owned by the application and passed by reference; every test
// starts from a fresh one.
#include <QString>
#include <functional>
#include <memory>

#include "platform/db/database.h"
#include "platform/dialogs.h"
#include "app/settings_state.h"
#include "app/shell_open.h"
#include "catalogue/catalogue_state.h"
#include "editing/editing_state.h"
#include "imaging/imaging_state.h"
#include "platform/pause.h"
#include "platform/screen_info.h"
#include "optics/trace_state.h"
#include "display/drawing_state.h"
#include "display/ray_drawing.h"

class QLockFile;

namespace vm {

class MainForm;
class Printer;
class Canvas;
namespace forms {
class Form;
}

// The application binding: data folder, program database, active main-window layout.
struct AppBinding {
  QString DataPath;  // the data folder (no trailing separator)
  QString DbFile;    // DataPath + "/Velmora.tvl"
  std::unique_ptr<db::Database> ProgramDb;
  // The data folder's lock, held from the start to the end of the program (app/data_folder_lock.h).
  std::shared_ptr<QLockFile> dataFolderLock;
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
  std::shared_ptr<Printer> printer;
  std::shared_ptr<Canvas> plotCanvas;  // the drawing of the main window's Plot
  std::shared_ptr<forms::Form> splash;
  std::shared_ptr<MainForm> mainFormOwner;
};

struct AppState {
  AppBinding app;
  Dialogs* dialogs = nullptr;
  ShellState shell;  // program folder and link opener (app/shell_open.h)
  SettingsState settings;    // copied from [Program Defaults] at load (app/settings_state.h)
  CatalogueState catalogue;  // the current prescription (catalogue/catalogue_state.h)
  EditingState editing;      // edit modes (editing/editing_state.h)
  ImagingState imaging;      // spot and extended-object state (imaging/imaging_state.h)
  optics::TraceState trace;  // trace options, sweep inputs and results (optics/trace_state.h)
  display::DrawingState drawing;  // lens drawing scale, vertices, printing (display/drawing_state.h)
  display::RayDrawingState rays;  // pen, colour and printer of the ray drawing (display/ray_drawing.h)
};

}  // namespace vm
