#pragma once
// Whether the window holds changes the user has not saved: edits of the surfaces (the
// prescription marked modified) or a value typed into an object box (Save enabled). A command
// that stores a field of the prescription by itself (a red or blue line, a unit conversion)
// stores only its own field while there are any, and leaves them to the user's own Save.
#include "app/app_state_fwd.h"
#include "app/file_menu_items.h"

namespace vm::app {

bool HoldsUnsavedChanges(const AppState& s, const FileMenuItems& menus);

}  // namespace vm::app
