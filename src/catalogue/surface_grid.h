#pragma once
// What the File menu's commands share with the surface grid's handlers (surface_grid.cpp).
#include "platform/forms/data_grid.h"

namespace vm::catalogue {

// The grid's cursor on to the next shown column of the row, as the Tab key moves it; from the
// last shown column to the first shown column of the next row.
void TabToNextCell(forms::DataGrid& grid);

}  // namespace vm::catalogue
