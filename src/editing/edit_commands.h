#pragma once
// What the Edit menu's handlers share: running a structural edit of the working copy as one
// change, the modified mark a declined question puts back, and the current surface as the
// surface grid shows it.
#include <QString>
#include <functional>
#include <optional>

#include "app/app_state_fwd.h"
#include "app/main_grids.h"
#include "app/table_columns.h"
#include "platform/db/database.h"
#include "platform/runtime_error.h"
#include "platform/value.h"

namespace vm::editing {

extern const QString kMsgUnknownDataAccessError;  // "An unknown data access error has occurred!"
// Edit > Rescale > Focal Length when the scale factor is no usable number: the prescription's
// focal length is 0 or too close to it (or the new one too far from it).
extern const QString kMsgCannotRescaleFL;

// Runs edit (one of optics/working_copy_edits.h) on the program database. When it fails the working copy
// is as it was (the edit's transaction rolled back): the user is told so and false is returned.
// When it was made, what was shown or armed on the rows before ends (app::EndWhatIsStale).
bool MakeEdit(AppState& state, const std::function<void(db::Database&)>& edit);
// The edit alone, as MakeEdit runs it: the click that completes an armed move (ApplyMove).
bool RunEdit(AppState& state, const std::function<void(db::Database&)>& edit);

// An Edit submenu opened: the mark as it was is kept for the commands inside, and the
// prescription is marked modified.
void SubmenuOpened(AppState& state);
// The mark to put back when the user declines a command's question: the one kept when its
// submenu opened (else the current one). The kept value is used once.
int16_t RxModifiedBeforeCommand(AppState& state);

// A field of the surface grid's current row; nothing without a current row.
std::optional<Value> CurrentCell(const app::MainGrids& form, SurfaceField field);
// The surface grid's current row made the current surface; returns its number (0 when none).
int CopyCurrentSurface(MainForm& form);
// The current surface's number (0 when none).
int CurrentSurface(const AppState& state);

}  // namespace vm::editing
