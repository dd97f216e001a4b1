#pragma once
// The Trace menu of the main window: its items, made from its table of commands
// (app/trace_menu.cpp).
#include <span>

#include "app/app_state_fwd.h"
#include "platform/forms/command_menu.h"
#include "platform/forms/control_array.h"

namespace vm::app {

class TraceMenu {
 public:
  explicit TraceMenu(MainForm& window);
  TraceMenu(const TraceMenu&) = delete;
  TraceMenu& operator=(const TraceMenu&) = delete;

  // One row per item, in menu order.
  static std::span<const forms::CommandRow<MainForm>> rows();

 private:
  forms::CommandMenu items_;  // made first: the names below are its items

 public:
  // The items by name, for code that reads or sets them. A new item needs a line here only if
  // code names it; a typo in a name fails as the window is made.
  forms::MenuItem& MenuTrace = items_["MenuTrace"];
  forms::MenuItem& MenuTraceAxialOblique = items_["MenuTraceAxialOblique"];
  forms::MenuItem& MenuTraceSpot = items_["MenuTraceSpot"];
  forms::MenuItem& MenuTraceSpotParaxial = items_["MenuTraceSpotParaxial"];
  forms::MenuItem& MenuTraceSpotDLC = items_["MenuTraceSpotDLC"];
  forms::MenuItem& MenuTraceSpotMidpoint = items_["MenuTraceSpotMidpoint"];
  forms::MenuItem& MenuTraceSpotOther = items_["MenuTraceSpotOther"];
  forms::MenuItem& MenuTraceSep3 = items_["MenuTraceSep3"];
  forms::MenuItem& MenuTraceSpotArcsec = items_["MenuTraceSpotArcsec"];
  forms::MenuItem& MenuTraceSep3B = items_["MenuTraceSep3B"];
  forms::MenuItem& MenuTraceSpotEncircled = items_["MenuTraceSpotEncircled"];
  forms::MenuItem& MenuTraceSpotDouble = items_["MenuTraceSpotDouble"];
  forms::MenuItem& MenuTraceSep15 = items_["MenuTraceSep15"];
  forms::MenuItem& MenuTraceSpotNumber = items_["MenuTraceSpotNumber"];
  forms::MenuItem& MenuTraceSpotNumber2000 = items_["MenuTraceSpotNumber2000"];
  forms::MenuItem& MenuTraceSpotNumber1250 = items_["MenuTraceSpotNumber1250"];
  forms::MenuItem& MenuTraceSpotNumber700 = items_["MenuTraceSpotNumber700"];
  forms::MenuItem& MenuTraceSpotNumber300 = items_["MenuTraceSpotNumber300"];
  forms::MenuItem& MenuTraceSpotSep5 = items_["MenuTraceSpotSep5"];
  forms::MenuItem& MenuTraceSpotPoly = items_["MenuTraceSpotPoly"];
  forms::MenuItem& MenuTraceSpotsep3 = items_["MenuTraceSpotsep3"];
  forms::MenuItem& MenuTraceSpotAiry = items_["MenuTraceSpotAiry"];
  forms::MenuItem& MenuTraceSpotSep4 = items_["MenuTraceSpotSep4"];
  forms::MenuItem& MenuTraceSpotAutoscale = items_["MenuTraceSpotAutoscale"];
  forms::MenuItem& MenuTraceExtended = items_["MenuTraceExtended"];
  forms::MenuItem& MenuTraceSep1 = items_["MenuTraceSep1"];
  forms::MenuItem& MenuViewOptions = items_["MenuViewOptions"];
  forms::MenuItem& MenuTraceDraw = items_["MenuTraceDraw"];
  forms::MenuItem& MenuTraceDrawMarginal = items_["MenuTraceDrawMarginal"];
  forms::MenuItem& MenuTraceDrawZonal = items_["MenuTraceDrawZonal"];
  forms::MenuItem& MenuTraceDrawChromatic = items_["MenuTraceDrawChromatic"];
  forms::MenuItem& MenuTraceDrawOblique = items_["MenuTraceDrawOblique"];
  forms::MenuItem& MenuTraceDrawFan = items_["MenuTraceDrawFan"];
  forms::MenuItem& MenuTraceDrawMultiple = items_["MenuTraceDrawMultiple"];
  forms::MenuItem& MenuTraceDrawSep1 = items_["MenuTraceDrawSep1"];
  forms::MenuItem& MenuViewOptionsCadmium = items_["MenuViewOptionsCadmium"];
  forms::MenuItem& MenuViewOptionsHydrogen = items_["MenuViewOptionsHydrogen"];
  forms::MenuItem& MenuTraceSep2 = items_["MenuTraceSep2"];
  forms::MenuItem& MenuTraceDrawParaxial = items_["MenuTraceDrawParaxial"];
  forms::MenuItem& MenuTraceWhiteBackground = items_["MenuTraceWhiteBackground"];
  // The wavelength lines of Options (app/trace_menu.cpp); each item's Click passes its index.
  forms::ControlArray<forms::MenuItem> MenuViewOptionsCadmiumBlue;
  forms::ControlArray<forms::MenuItem> MenuViewOptionsHydrogenRed;
};

// The window's Trace menu, for code that knows the window by no more than its name.
TraceMenu& TraceMenuOf(MainForm& window);

}  // namespace vm::app
