#pragma once
// The XY Plot menu's items as a narrow view, in menu order (its dividers left out): code that
// reads or chooses these items and nothing else of the window takes this view instead of
// main_form.h, which changes with every command; a MainForm converts to it.
#include "app/app_state_fwd.h"
#include "platform/forms/menu.h"

namespace vm::app {

struct PlotMenuItems {
  PlotMenuItems(MainForm& form);  // implicit: the window is passed where its items are read

  forms::MenuItem& MenuPlot;
  forms::MenuItem& MenuPlotY;
  forms::MenuItem& MenuPlotYLAPrime;
  forms::MenuItem& MenuPlotYDst;
  forms::MenuItem& MenuPlotYL;
  forms::MenuItem& MenuPlotYScale;
  forms::MenuItem& MenuPlotX;
  forms::MenuItem& MenuPlotXR;
  forms::MenuItem& MenuPlotXEcc;
  forms::MenuItem& MenuPlotXB;
  forms::MenuItem& MenuPlotXC;
  forms::MenuItem& MenuPlotXD;
  forms::MenuItem& MenuPlotXThick;
  forms::MenuItem& MenuPlotXIndex;
  forms::MenuItem& MenuPlotXObject;
  forms::MenuItem& MenuPlotXZone;
  forms::MenuItem& MenuPlotXScale;
  forms::MenuItem& MenuPlotRange;
  forms::MenuItem& MenuPlotRange1;
  forms::MenuItem& MenuPlotRange2;
  forms::MenuItem& MenuPlotRange5;
  forms::MenuItem& MenuPlotRange10;
  forms::MenuItem& MenuPlotRange25;
  forms::MenuItem& MenuPlotRange50;
  forms::MenuItem& MenuPlotRangeMinMax;
  forms::MenuItem& MenuPlotPlot;
  forms::MenuItem& MenuPlotNextY;
  forms::MenuItem& MenuPlotResetX;
  forms::MenuItem& MenuPlotShowTol;
  forms::MenuItem& MenuPlotHTanU;
  forms::MenuItem& MenuPlotHL;
};

}  // namespace vm::app
