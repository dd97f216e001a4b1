#pragma once
// The main window's drawing and the boxes inside it (the axis boxes and the legends) as a narrow
// view, for the plots that write them and read nothing else of the window: they take this view
// instead of main_form.h, which changes with every command; a MainForm converts to it.
#include "app/app_state_fwd.h"
#include "platform/forms/controls.h"

namespace vm::app {

struct PlotBoxes {
  PlotBoxes(MainForm& form);  // implicit: the window is passed where its drawing is asked for

  forms::PictureBox& Plot;
  forms::TextBox& YAxisLabel;
  forms::TextBox& HiYAxisLabel;
  forms::TextBox& LoYAxisLabel;
  forms::TextBox& HiXAxisLabel;
  forms::TextBox& LoXAxisLabel;
  forms::TextBox& XAxisLabel;
  forms::TextBox& LegendParaxial;
  forms::TextBox& LegendDLC;
  forms::TextBox& LegendMidPoint;
};

}  // namespace vm::app
