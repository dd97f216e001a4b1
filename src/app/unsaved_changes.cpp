/*
 * Decides whether the window holds unsaved changes. An enabled Save answers yes at once; otherwise
 * only a working copy marked -1 is compared with its prescription's stored rows in the program
 * database.
 */
#include "app/unsaved_changes.h"

#include "app/app_state.h"
#include "app/program_db.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/rx_listing.h"
#include "optics/stored_rows_match.h"
#include "optics/working_copy.h"

namespace vm::app {

bool HoldsUnsavedChanges(AppState& s, const FileMenuItems& menus) {
  return HoldsUnsavedChanges(s, menus, s.catalogue.RxModified);
}

bool HoldsUnsavedChanges(AppState& s, const FileMenuItems& menus, int16_t modified) {
  if (menus.MenuFileSave.enabled()) return true;
  // A mark other than -1 with Save disabled means no change, and the database is not read.
  if (modified != -1) return false;
  // Rows that cannot be compared count as changed: nothing is stored unasked.
  bool stored = false;
  SkipFailedStep(s.skippedSteps, [&] {
    stored = optics::HoldsStoredRows(ProgramDb(s), *optics::CurrentWorkingCopy(s), s.catalogue.CurRxName);
  });
  return !stored;
}

void StoredByItself(MainForm& form) { catalogue::RenewStoredListing(form); }

}  // namespace vm::app
