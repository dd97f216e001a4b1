#pragma once
// The main window's prescription list and surface grid with their data controls, and the button
// that switches between them, as a narrow view, reached by field as on the window
// (MainForm::listing, MainForm::detail): code that reads or writes the grids and nothing else of
// the window takes this view instead of main_form.h, which changes with every command; a MainForm
// converts to it.
#include "app/app_state_fwd.h"
#include "app/table_columns.h"
#include "platform/forms/controls.h"
#include "platform/forms/data_control.h"
#include "platform/forms/data_grid.h"

namespace vm::app {

struct MainGrids {
  MainGrids(MainForm& form);  // implicit: the window is passed where its grids are asked for

  AppState& state;
  forms::DataControl& DataDetail;
  forms::DataControl& DataListing;
  forms::DataGrid& GridDetail;
  forms::DataGrid& GridListing;
  forms::CommandButton& CommandExpand;  // switches the window between the list and the grid
  forms::GridColumn& listing(RxField f) const { return GridListing.column(Position(f)); }
  forms::GridColumn& detail(SurfaceField f) const { return GridDetail.column(GridPosition(f)); }
};

}  // namespace vm::app
