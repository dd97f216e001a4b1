#pragma once
// What the spot diagrams and the encircled energy read and write of the main window: the
// drawing and its boxes, the object row, the list's fields, the Trace menu (its spot items) and
// the File menu (Print, which a spot diagram enables). They take this view instead of
// main_form.h, which changes with every command; a MainForm converts to it where one is passed.
#include "app/file_menu_items.h"
#include "app/main_grids.h"
#include "app/object_boxes.h"
#include "app/plot_boxes.h"
#include "app/trace_menu_items.h"

namespace vm::imaging {

struct SpotPlotView : app::PlotBoxes, app::ObjectBoxes, app::MainGrids, app::TraceMenuItems,
                      app::FileMenuItems {
  SpotPlotView(MainForm& form)  // implicit: the window is passed where a spot plot draws on it
      : PlotBoxes(form), ObjectBoxes(form), MainGrids(form), TraceMenuItems(form),
        FileMenuItems(form) {}
};

}  // namespace vm::imaging
