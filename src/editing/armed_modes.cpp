// Armed edit modes ended when what they were armed on changed (editing/armed_modes.h).
//
// Choices made on purpose:
// - A move along the axis relies on the surfaces it was armed on (their numbers, the distance
//   read when it was armed): any change of them by another command (a rescale, a flip, a
//   deletion, another insert, Undo, a unit conversion) or another prescription ends it, and the
//   window is unlocked as [ - ] unlocks it. The placing of a surface just inserted leaves that
//   row out: the user fills it in while the placing waits.
// - Move Rx, the centring and the measure place points in the drawing's coordinates: they end
//   with the prescription or its units.
#include "editing/armed_modes.h"

#include "app/made_from.h"
#include "app/main_form.h"
#include "catalogue/catalogue_state.h"
#include "editing/editing_state.h"

namespace vm::editing {

void EndStaleModes(AppState& s, MainForm& f) {
  EditingState& e = s.editing;
  if (e.moveArmed() && !app::StillCurrent(s, e.movesMadeFrom)) {
    // Move Surface, Element and Train lock the window until their click; the placing does not.
    const bool locked = e.InsertedSurf == 0;
    e.endArmedMoves();
    e.movesMadeFrom = {};
    if (locked) {
      SkipFailedStep(s.skippedSteps, [&] { f.LockControls(0); });
      f.MenuTrace.setEnabled(s.catalogue.RxModified != -1);
    }
  }
  if (e.MoveRxArmed != 0 && !app::StillCurrent(s, e.moveRxMadeFrom)) e.MoveRxArmed = 0;
  if (e.CenterOnCursorArmed != 0 && !app::StillCurrent(s, e.centerMadeFrom)) e.CenterOnCursorArmed = 0;
  if (e.MeasurePending != 0 && !app::StillCurrent(s, e.measureMadeFrom)) e.MeasurePending = 0;
}

}  // namespace vm::editing
