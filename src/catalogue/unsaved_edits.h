#pragma once
// Edits an earlier run left in the working copy without storing them (a save that failed before
// the program ended, a run that was killed): the working copy differs from its prescription's
// stored surfaces, and is shown as an edit the user has not saved.
#include "app/app_state_fwd.h"
#include "app/file_menu_items.h"

namespace vm::catalogue {

// When the working copy does not hold the stored surfaces of the current prescription, marks
// it modified: File > Save offered, and the save question asked when it is left.
void MarkUnsavedWorkingCopy(AppState& s, const app::FileMenuItems& menus);

}  // namespace vm::catalogue
