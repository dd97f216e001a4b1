#include "app/app_state.h"

#include "app/main_form.h"
#include "platform/canvas.h"

namespace vm::app {

AppState::AppState(Dialogs& d) : dialogs(&d) { trace.drawRays = display::DrawRays; }

// Here, where the owned windows and devices are complete types.
AppState::~AppState() = default;

}  // namespace vm::app
