#pragma once
// What the File menu's commands share with the surface grid's handlers (surface_grid.cpp).
#include "app/app_state_fwd.h"
#include "platform/forms/data_grid.h"

namespace vm::catalogue {

// The grid's cursor on to the next shown column of the row, as the Tab key moves it; from the
// last shown column to the first shown column of the next row.
void TabToNextCell(forms::DataGrid& grid);

// The two Tab keys a command sends to the surface grid: the cursor moves two shown cells on from
// where it stands (Surf is skipped as ever). The user left none of the cells passed, so none of
// them is checked: a "New" row is not scolded for a type nobody was asked to type yet.
void TabTwice(MainForm& form);

// The surface grid given the focus and the command's two Tabs (TabTwice), pending window events
// run before and after: how New Rx and Insert Surface hand the new row to the user.
void TabIntoNewRow(MainForm& form);

// A surface's medium changed (typed into the grid, or picked in the glass catalogue): the next
// drawing must trace the new medium. RefreshStaleIndices brings the working copy's indices up to
// date when a medium changed since they were computed, keeping the grid's cell; the row change
// and Save run it before they draw. (Not at once while the user types: re-reading the working
// copy then would close the cell the Tab key is opening.)
void RefreshStaleIndices(MainForm& form);

// Makes the first row whose Surf is n the surface grid's current row; false when there is none.
bool FindSurface(MainForm& form, int n);

// A working copy with a row whose Type names no surface type cannot be stored: the prescription
// would be refused when chosen again. When there is such a row, the user is asked for its type
// ("Select a Surface Type: ..."), the grid's cursor goes to its Type cell, and true is returned;
// the caller stores nothing.
bool AskTypeOfUntypedRow(MainForm& form);

}  // namespace vm::catalogue
