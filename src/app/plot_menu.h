#pragma once
// The XY Plot menu of the main window: its items, made from its table of commands
// (app/plot_menu.cpp).
#include <span>

#include "app/app_state_fwd.h"
#include "platform/forms/command_menu.h"

namespace vm::app {

class PlotMenu {
 public:
  explicit PlotMenu(MainForm& window);
  PlotMenu(const PlotMenu&) = delete;
  PlotMenu& operator=(const PlotMenu&) = delete;

  // One row per item, in menu order.
  static std::span<const forms::CommandRow<MainForm>> rows();

 private:
  forms::CommandMenu items_;  // made first: the names below are its items

 public:
  // The items by name, for code that reads or sets them. A new item needs a line here only if
  // code names it; a typo in a name fails as the window is made.
  forms::MenuItem& MenuPlot = items_["MenuPlot"];
  forms::MenuItem& MenuPlotY = items_["MenuPlotY"];
  forms::MenuItem& MenuPlotYLAPrime = items_["MenuPlotYLAPrime"];
  forms::MenuItem& MenuPlotYDst = items_["MenuPlotYDst"];
  forms::MenuItem& MenuPlotYL = items_["MenuPlotYL"];
  forms::MenuItem& PlotYSeparator = items_["PlotYSeparator"];
  forms::MenuItem& MenuPlotYScale = items_["MenuPlotYScale"];
  forms::MenuItem& MenuPlotX = items_["MenuPlotX"];
  forms::MenuItem& MenuPlotXR = items_["MenuPlotXR"];
  forms::MenuItem& MenuPlotXEcc = items_["MenuPlotXEcc"];
  forms::MenuItem& MenuPlotXB = items_["MenuPlotXB"];
  forms::MenuItem& MenuPlotXC = items_["MenuPlotXC"];
  forms::MenuItem& MenuPlotXD = items_["MenuPlotXD"];
  forms::MenuItem& MenuPlotXThick = items_["MenuPlotXThick"];
  forms::MenuItem& MenuPlotXIndex = items_["MenuPlotXIndex"];
  forms::MenuItem& MenuPlotXObject = items_["MenuPlotXObject"];
  forms::MenuItem& MenuPlotXZone = items_["MenuPlotXZone"];
  forms::MenuItem& MenuPlotXSeparator = items_["MenuPlotXSeparator"];
  forms::MenuItem& MenuPlotXScale = items_["MenuPlotXScale"];
  forms::MenuItem& MenuPlotRange = items_["MenuPlotRange"];
  forms::MenuItem& MenuPlotRange1 = items_["MenuPlotRange1"];
  forms::MenuItem& MenuPlotRange2 = items_["MenuPlotRange2"];
  forms::MenuItem& MenuPlotRange5 = items_["MenuPlotRange5"];
  forms::MenuItem& MenuPlotRange10 = items_["MenuPlotRange10"];
  forms::MenuItem& MenuPlotRange25 = items_["MenuPlotRange25"];
  forms::MenuItem& MenuPlotRange50 = items_["MenuPlotRange50"];
  forms::MenuItem& MenuPlotRangeSep = items_["MenuPlotRangeSep"];
  forms::MenuItem& MenuPlotRangeMinMax = items_["MenuPlotRangeMinMax"];
  forms::MenuItem& MenuPlotPlot = items_["MenuPlotPlot"];
  forms::MenuItem& MenuPlotNextY = items_["MenuPlotNextY"];
  forms::MenuItem& MenuPlotResetX = items_["MenuPlotResetX"];
  forms::MenuItem& Break = items_["Break"];
  forms::MenuItem& MenuPlotShowTol = items_["MenuPlotShowTol"];
  forms::MenuItem& Break2 = items_["Break2"];
  forms::MenuItem& MenuPlotHTanU = items_["MenuPlotHTanU"];
  forms::MenuItem& MenuPlotHL = items_["MenuPlotHL"];
};

// The window's XY Plot menu, for code that knows the window by no more than its name.
PlotMenu& PlotMenuOf(MainForm& window);

}  // namespace vm::app
