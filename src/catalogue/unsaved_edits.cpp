#include "catalogue/unsaved_edits.h"

#include "app/main_form.h"
#include "app/program_db.h"
#include "catalogue/catalogue_state.h"
#include "optics/stored_rows_match.h"
#include "optics/working_copy.h"

namespace vm::catalogue {

void MarkUnsavedWorkingCopy(MainForm& form) {
  AppState& s = form.state;
  CatalogueState& c = s.catalogue;
  bool stored = true;
  SkipFailedStep(s.skippedSteps, [&] {
    stored = optics::HoldsStoredRows(app::ProgramDb(s), *optics::CurrentWorkingCopy(s), c.CurRxName);
  });
  if (stored) return;
  c.RxModified = -1;
  form.MenuFileSave.setEnabled(true);
}

}  // namespace vm::catalogue
