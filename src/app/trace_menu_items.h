#pragma once
// The Trace menu's items as a narrow view, in menu order (its dividers left out): code that
// reads or chooses these items and nothing else of the window takes this view instead of
// main_form.h, which changes with every command; a MainForm converts to it.
#include "app/app_state_fwd.h"
#include "platform/forms/control_array.h"
#include "platform/forms/menu.h"

namespace vm::app {

struct TraceMenuItems {
  TraceMenuItems(MainForm& form);  // implicit: the window is passed where its items are read

  forms::MenuItem& MenuTrace;
  forms::MenuItem& MenuTraceAxialOblique;
  forms::MenuItem& MenuTraceSpot;
  forms::MenuItem& MenuTraceSpotParaxial;
  forms::MenuItem& MenuTraceSpotDLC;
  forms::MenuItem& MenuTraceSpotMidpoint;
  forms::MenuItem& MenuTraceSpotOther;
  forms::MenuItem& MenuTraceSpotArcsec;
  forms::MenuItem& MenuTraceSpotEncircled;
  forms::MenuItem& MenuTraceSpotDouble;
  forms::MenuItem& MenuTraceSpotNumber;
  forms::MenuItem& MenuTraceSpotNumber2000;
  forms::MenuItem& MenuTraceSpotNumber1250;
  forms::MenuItem& MenuTraceSpotNumber700;
  forms::MenuItem& MenuTraceSpotNumber300;
  forms::MenuItem& MenuTraceSpotPoly;
  forms::MenuItem& MenuTraceSpotAiry;
  forms::MenuItem& MenuTraceSpotAutoscale;
  forms::MenuItem& MenuTraceExtended;
  forms::MenuItem& MenuViewOptions;
  forms::MenuItem& MenuTraceDraw;
  forms::MenuItem& MenuTraceDrawMarginal;
  forms::MenuItem& MenuTraceDrawZonal;
  forms::MenuItem& MenuTraceDrawChromatic;
  forms::MenuItem& MenuTraceDrawOblique;
  forms::MenuItem& MenuTraceDrawFan;
  forms::MenuItem& MenuTraceDrawMultiple;
  forms::MenuItem& MenuViewOptionsCadmium;
  forms::ControlArray<forms::MenuItem>& MenuViewOptionsCadmiumBlue;
  forms::MenuItem& MenuViewOptionsHydrogen;
  forms::ControlArray<forms::MenuItem>& MenuViewOptionsHydrogenRed;
  forms::MenuItem& MenuTraceDrawParaxial;
  forms::MenuItem& MenuTraceWhiteBackground;
};

}  // namespace vm::app
