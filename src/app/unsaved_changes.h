#pragma once
// Whether the window holds changes the user has not saved: a value typed into an object box or an
// edit of the surfaces (Save enabled), or a working copy that differs from the stored rows of its
// prescription while it is marked modified (the mark alone is no change: merely opening an Edit
// submenu sets it). A command that stores a field of the prescription by itself (a red or blue
// line, a unit conversion) stores only its own field while there are any, and leaves them to the
// user's own Save; a flip, which saves first, asks.
#include "app/app_state_fwd.h"
#include "app/file_menu_items.h"

namespace vm::app {

bool HoldsUnsavedChanges(AppState& s, const FileMenuItems& menus);
// The same with the modified mark `modified` (the mark before a command's submenu set it).
bool HoldsUnsavedChanges(AppState& s, const FileMenuItems& menus, int16_t modified);
// After such a command stored its field: what a later drop of the edits puts back is the record as
// the file now stores it (catalogue::RenewStoredListing), never the values from before the command.
void StoredByItself(MainForm& form);

}  // namespace vm::app
