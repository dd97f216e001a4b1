#pragma once
// File > Export: the current prescription as a text table, into a new or existing lens export
// file, or into an existing lens & glass data file other than the linked one.
#include "app/app_state_fwd.h"

namespace vm::app {
struct MainGrids;
struct ObjectBoxes;
}  // namespace vm::app

namespace vm::exchange {

// The export of the list's current prescription, its units from the units box. smallLayout: the
// window has the Small layout, where a lens & glass data file that does not exist is refused
// without a word.
void ExportCurrentRx(AppState& state, const app::MainGrids& grids, const app::ObjectBoxes& boxes, bool smallLayout);

}  // namespace vm::exchange
