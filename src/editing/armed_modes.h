#pragma once
// The end of the edit modes armed on inputs that are no longer current (their records,
// EditingState's MadeFrom members): the moves along the axis, the placing of a surface just
// inserted, Move Rx, the centring on the cursor and the measure. app::EndWhatIsStale runs it.
#include "app/app_state_fwd.h"

namespace vm::editing {

// Ends each armed mode whose record no longer holds, and gives back what arming it locked.
void EndStaleModes(AppState& state, MainForm& form);

}  // namespace vm::editing
