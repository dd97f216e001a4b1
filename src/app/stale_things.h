#pragma once
// The one place where what is shown or armed meets what is current. Each thing records what it
// was made from (app/made_from.h): the read-outs, the plot and the rays on the screen the inputs
// of their trace, the pointer read-outs the drawing they were taken on, each armed edit mode what
// it was armed on. Whatever no longer matches is blanked (the read-outs' texts and colours, the
// plot, the pointer read-outs), drawn again without it (the rays, after the event) or ended (an armed mode, with what arming it locked
// given back). The program runs it after every user event, when the outermost handler has
// returned (gui::ErrorBarrier's hook); a handler that changes inputs and then draws runs it
// itself in between.
#include "app/app_state_fwd.h"

namespace vm::app {

void EndWhatIsStale(AppState& state);

// After a user event (gui::ErrorBarrier's hook): EndWhatIsStale, and rays drawn over the lens
// from inputs no longer current go: the lens is drawn again without them. A handler's own call
// in between leaves them to the drawing it makes next.
void EndWhatIsStaleAfterEvent(AppState& state);

}  // namespace vm::app
