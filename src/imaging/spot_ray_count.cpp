// Trace > Spot Diagram > Number of Rays: exactly one ray count is ticked.
#include "app/main_form.h"

namespace vm {

namespace {

// Checks chosen and unchecks every other item in all, matching by address; if chosen is not among
// them, every item ends unchecked.
void tickOnly(forms::MenuItem& chosen, std::initializer_list<forms::MenuItem*> all) {
  for (forms::MenuItem* item : all) item->setChecked(item == &chosen);
}

}  // namespace

// Each handler passes the same four items, so one ray count stays ticked. SpotGridHalfSize reads
// these checks to size the pupil grid; for example, 300 gives half-size 10.
void MainForm::MenuTraceSpotNumber300_Click() {
  tickOnly(MenuTraceSpotNumber300, {&MenuTraceSpotNumber300, &MenuTraceSpotNumber700, &MenuTraceSpotNumber1250,
                                    &MenuTraceSpotNumber2000});
}
void MainForm::MenuTraceSpotNumber700_Click() {
  tickOnly(MenuTraceSpotNumber700, {&MenuTraceSpotNumber300, &MenuTraceSpotNumber700, &MenuTraceSpotNumber1250,
                                    &MenuTraceSpotNumber2000});
}
void MainForm::MenuTraceSpotNumber1250_Click() {
  tickOnly(MenuTraceSpotNumber1250, {&MenuTraceSpotNumber300, &MenuTraceSpotNumber700, &MenuTraceSpotNumber1250,
                                     &MenuTraceSpotNumber2000});
}
void MainForm::MenuTraceSpotNumber2000_Click() {
  tickOnly(MenuTraceSpotNumber2000, {&MenuTraceSpotNumber300, &MenuTraceSpotNumber700, &MenuTraceSpotNumber1250,
                                     &MenuTraceSpotNumber2000});
}

}  // namespace vm
