#pragma once
// The values of the list's [Rx] row that the lens drawing derives from the surfaces: the focal
// length (Design FL, RelF), surface 1's diameter (Dia(1), RelD) and the scale of a row that has
// none (SFactor). A redraw only shows them (display::DrawnRx); the commands that store the
// prescription's rows or a field they depend on store them, here: Save, the design wavelength
// chosen or loaded with a prescription, Undo and the unit conversion.
#include "app/app_state_fwd.h"

namespace vm::optics {

// Stores what the last redraw derived into the list's row it was drawn for, while that drawing
// is of the working copy as it is now (app::StillCurrent) and the list still stands on that row:
// the scale of a row without one always; surface 1's diameter and the focal length only while
// the working copy holds that prescription's stored rows, the focal length only when it was
// traced at the stored Design nm and the prescription is not being built by clicks. Dia(1) is
// written through, the others held back with the command's commit (GridColumn::holdValue).
// The focal length stored is also what No on the save question keeps for the row.
void StoreDerivedValues(AppState& state);

}  // namespace vm::optics
