#pragma once
// What the File menu's commands share with the surface grid's handlers (surface_grid.cpp).
#include "app/app_state_fwd.h"
#include "platform/forms/data_grid.h"

namespace vm::catalogue {

// The grid's cursor on to the next shown column of the row, as the Tab key moves it; from the
// last shown column to the first shown column of the next row.
void TabToNextCell(forms::DataGrid& grid);

// A surface's medium changed (typed into the grid, or picked in the glass catalogue): the
// indices of the working copy are brought up to date, so that the next drawing traces the new
// medium, and the grid stays on the row it was on.
void MediumChanged(MainForm& form);

}  // namespace vm::catalogue
