#pragma once
// The Trace menu's spot-diagram items as a narrow view (the planes, the number of rays, the
// choices Poly, Airy, Autoscale and arcsec), with the two items a spot diagram enables (File >
// Print and Trace > Extended): the spot diagrams take this view instead of main_form.h, which
// changes with every command; a MainForm converts to it.
#include "app/app_state_fwd.h"
#include "platform/forms/menu.h"

namespace vm::app {

struct SpotMenuItems {
  SpotMenuItems(MainForm& form);  // implicit: the window is passed where its items are read

  forms::MenuItem& MenuTraceSpotParaxial;
  forms::MenuItem& MenuTraceSpotDLC;
  forms::MenuItem& MenuTraceSpotMidpoint;
  forms::MenuItem& MenuTraceSpotOther;
  forms::MenuItem& MenuTraceSpotArcsec;
  forms::MenuItem& MenuTraceSpotEncircled;
  forms::MenuItem& MenuTraceSpotDouble;
  forms::MenuItem& MenuTraceSpotNumber2000;
  forms::MenuItem& MenuTraceSpotNumber1250;
  forms::MenuItem& MenuTraceSpotNumber700;
  forms::MenuItem& MenuTraceSpotNumber300;
  forms::MenuItem& MenuTraceSpotPoly;
  forms::MenuItem& MenuTraceSpotAiry;
  forms::MenuItem& MenuTraceSpotAutoscale;
  forms::MenuItem& MenuTraceExtended;
  forms::MenuItem& MenuFilePrint;
};

}  // namespace vm::app
