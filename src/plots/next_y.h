#pragma once
// XY Plot > Next Y: the next aberration of the last sweep, drawn without tracing again.
#include <optional>

#include "app/app_state_fwd.h"
#include "plots/y_quantity.h"

namespace vm::plots {

// What decides the quantity that follows another in the cycle.
struct NextYContext {
  bool zoneSweep = false;  // PlotXParam is Sweep::Z
  bool onAxis = false;     // object height and object angle both 0
  bool lGroup = false;     // XY Plot > Y-axis > L', Lz' ticked
};
// The quantity after `current`, by its row's next step (plots/y_quantities.h); LA' after none.
YQuantity NextYQuantity(std::optional<YQuantity> current, const NextYContext& c);

// The command on the window `form`: the next quantity of the cycle that is ticked and has a valid
// point drawn (one without is reported once); while a copy is printed, the quantity shown drawn
// once more.
void DrawNextY(AppState& state, MainForm& form);

}  // namespace vm::plots
