#include "app/unsaved_changes.h"

#include "app/app_state.h"
#include "catalogue/catalogue_state.h"

namespace vm::app {

bool HoldsUnsavedChanges(const AppState& s, const FileMenuItems& menus) {
  return s.catalogue.RxModified == -1 || menus.MenuFileSave.enabled();
}

}  // namespace vm::app
