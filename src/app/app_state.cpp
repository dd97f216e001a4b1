/*
 * Builds every subsystem's state in one heap block owned by the AppState, binds each public
 * reference to its member of that block, and registers the ray drawing with the trace. The block's
 * type is complete only in this file, so the header names the subsystem types by declaration
 * alone.
 */
#include "app/app_state.h"

#include "app/main_form.h"
#include "app/settings_state.h"
#include "app/shell_open.h"
#include "catalogue/catalogue_state.h"
#include "display/drawing_state.h"
#include "display/ray_drawing.h"
#include "editing/editing_state.h"
#include "exchange/exchange_state.h"
#include "imaging/imaging_state.h"
#include "optics/trace_state.h"
#include "platform/canvas.h"
#include "plots/plot_state.h"

namespace vm::app {

// The references in AppState point into this block, so they stay valid exactly as long as
// subsystems_ holds it.
struct AppState::Subsystems {
  ShellState shell;
  SettingsState settings;
  catalogue::CatalogueState catalogue;
  editing::EditingState editing;
  imaging::ImagingState imaging;
  plots::PlotState plots;
  optics::TraceState trace;
  display::DrawingState drawing;
  display::RayDrawingState rays;
  exchange::ExchangeState exchange;
};

AppState::AppState(Dialogs& d)
    : dialogs(&d),
      subsystems_(std::make_unique<Subsystems>()),
      shell(subsystems_->shell),
      settings(subsystems_->settings),
      catalogue(subsystems_->catalogue),
      editing(subsystems_->editing),
      imaging(subsystems_->imaging),
      plots(subsystems_->plots),
      trace(subsystems_->trace),
      drawing(subsystems_->drawing),
      rays(subsystems_->rays),
      exchange(subsystems_->exchange) {
  // Assigned in the body, where trace is already bound to its member of the block.
  trace.drawRays = display::DrawRays;
}

// Here, where the owned windows and devices and the subsystems' states are complete types.
AppState::~AppState() = default;

}  // namespace vm::app
