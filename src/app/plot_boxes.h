#pragma once
// The main window's drawing and the boxes inside it (the axis boxes and the legends, and the
// printer dialog the drawing holds) as a narrow view, for the plots and the print that use them
// and nothing else of the window: they take this view instead of main_form.h, which changes with
// every command; a MainForm converts to it.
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
  forms::CommonDialog& CommonDialog1;  // the printer dialog of File > Print
};

}  // namespace vm::app
