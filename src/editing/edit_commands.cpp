/*
 * Runs edits of the program database and keeps the modified mark across the Edit submenus. RunEdit
 * is the one guard: a missing database or any RuntimeError is recorded, shown to the user and
 * turned into false. MakeEdit adds the ending of stale shown or armed state, only after success.
 * SubmenuOpened keeps the mark before forcing it to -1, and RxModifiedBeforeCommand hands the kept
 * value back once.
 */
#include "editing/edit_commands.h"

#include <optional>

#include "app/app_state.h"
#include "app/db_messages.h"
#include "app/stale_things.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/surface_checks.h"
#include "editing/editing_state.h"
#include "platform/vb.h"

namespace vm::editing {

const QString kMsgUnknownDataAccessError = QStringLiteral("An unknown data access error has occurred!");
const QString kMsgCannotRescaleFL = QStringLiteral(
    "The prescription cannot be rescaled to this focal length: its own focal length is 0 or too close to 0 "
    "(or the new one too far from it) for the lengths to be scaled. The prescription is left as it is.");

bool MakeEdit(AppState& state, const std::function<void(db::Database&)>& edit) {
  if (!RunEdit(state, edit)) return false;
  // What was shown or armed on the rows before the edit ends before the command redraws.
  app::EndWhatIsStale(state);
  return true;
}

bool RunEdit(AppState& state, const std::function<void(db::Database&)>& edit) {
  try {
    // Throwing here sends a missing database through the same catch as a failed statement.
    if (!state.app.ProgramDb) throw db::DbError(db::kErrMisuse, QStringLiteral("no database is open"));
    edit(*state.app.ProgramDb);
    return true;
  } catch (const RuntimeError& e) {
    state.skippedSteps.record(e);
    state.dialogs->msgBox(app::EditFailedMessage(e));
  }
  return false;
}

void SubmenuOpened(AppState& state) {
  state.editing.RxModifiedBeforeSubmenu = state.catalogue.RxModified;
  state.catalogue.RxModified = -1;
}

int16_t RxModifiedBeforeCommand(AppState& state) {
  const int16_t before = state.editing.RxModifiedBeforeSubmenu.value_or(state.catalogue.RxModified);
  // Cleared so a later command reads the current mark instead: mark 0, submenu opens (kept 0, mark
  // -1), the command gets 0, and the next call without a submenu gets -1.
  state.editing.RxModifiedBeforeSubmenu.reset();
  return before;
}

std::optional<Value> CurrentCell(const app::MainGrids& form, SurfaceField field) {
  if (!form.DataDetail.hasCurrentRecord()) return std::nullopt;
  return form.detail(field).value();
}

int CopyCurrentSurface(MainForm& form) {
  const app::MainGrids grids(form);
  SkipFailedStep(grids.state.skippedSteps, [&] {
    if (const std::optional<Value> surf = CurrentCell(grids, SurfaceField::Surf))
      catalogue::SetCurrentSurface(form, catalogue::SurfaceInField(*surf));
  });
  // Read even when the copy step failed and was skipped, so it can be the earlier current surface.
  return CurrentSurface(grids.state);
}

int CurrentSurface(const AppState& state) { return state.catalogue.CurSurf.value_or(0); }

}  // namespace vm::editing
