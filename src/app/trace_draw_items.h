#pragma once
// The Trace > Draw items as a narrow view (which rays the trace display draws): the ray drawing
// takes this view instead of main_form.h, which changes with every command; a MainForm converts
// to it.
#include "app/app_state_fwd.h"
#include "platform/forms/menu.h"

namespace vm::app {

struct TraceDrawItems {
  TraceDrawItems(MainForm& form);  // implicit: the window is passed where its items are read

  forms::MenuItem& MenuTraceDrawMarginal;
  forms::MenuItem& MenuTraceDrawZonal;
  forms::MenuItem& MenuTraceDrawChromatic;
  forms::MenuItem& MenuTraceDrawOblique;
  forms::MenuItem& MenuTraceDrawFan;
  forms::MenuItem& MenuTraceDrawMultiple;
  forms::MenuItem& MenuTraceDrawParaxial;
};

}  // namespace vm::app
