#pragma once
// The one place where what is shown or armed meets what is current. Each thing records what it
// was made from (app/made_from.h): the read-outs and the plot on the screen the inputs of their
// trace, each armed edit mode what it was armed on. Whatever no longer matches is blanked (the
// read-outs' texts and colours, the plot) or ended (an armed mode, with what arming it locked
// given back). The program runs it after every user event, when the outermost handler has
// returned (gui::ErrorBarrier's hook); a handler that changes inputs and then draws runs it
// itself in between.
#include "app/app_state_fwd.h"

namespace vm::app {

void EndWhatIsStale(AppState& state);

}  // namespace vm::app
