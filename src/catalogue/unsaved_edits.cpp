/*
 * Flags the current prescription modified and enables File > Save when the working copy differs
 * from its stored rows.
 */
#include "catalogue/unsaved_edits.h"

#include "app/app_state.h"
#include "app/program_db.h"
#include "catalogue/catalogue_state.h"
#include "optics/stored_rows_match.h"
#include "optics/working_copy.h"

namespace vm::catalogue {

void MarkUnsavedWorkingCopy(AppState& s, const app::FileMenuItems& menus) {
  CatalogueState& c = s.catalogue;
  // Starts true, so a check that fails and is skipped marks nothing.
  bool stored = true;
  SkipFailedStep(s.skippedSteps, [&] {
    stored = optics::HoldsStoredRows(app::ProgramDb(s), *optics::CurrentWorkingCopy(s), c.CurRxName);
  });
  if (stored) return;
  c.RxModified = -1;
  menus.MenuFileSave.setEnabled(true);
}

}  // namespace vm::catalogue
