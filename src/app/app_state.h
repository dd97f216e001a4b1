#pragma once
// The program's shared state: what the original kept in module-level variables, grouped by
// subsystem. One instance is owned by the application and passed by reference; every test
// starts from a fresh one.
#include <QString>
#include <memory>

#include "platform/db/database.h"
#include "platform/dialogs.h"
#include "app/settings_state.h"
#include "app/shell_open.h"
#include "catalogue/catalogue_state.h"
#include "optics/trace_state.h"
#include "display/drawing_state.h"

namespace vm {

class MainForm;

// The application binding: data folder, program database, active main-window layout.
struct AppBinding {
  QString DataPath;  // the data folder (no trailing separator)
  QString DbFile;    // DataPath + "/Velmora.tvl"
  std::unique_ptr<db::Database> ProgramDb;
  MainForm* mainForm = nullptr;  // the active layout
  float PlotAspect = 1.0f;
};

struct AppState {
  AppBinding app;
  Dialogs* dialogs = nullptr;
  ShellState shell;  // program folder and link opener (app/shell_open.h)
  SettingsState settings;    // copied from [Program Defaults] at load (app/settings_state.h)
  CatalogueState catalogue;  // the current prescription (catalogue/catalogue_state.h)
  optics::TraceState trace;  // trace options, sweep inputs and results (optics/trace_state.h)
  display::DrawingState drawing;  // lens drawing scale, vertices, printing (display/drawing_state.h)
};

}  // namespace vm
