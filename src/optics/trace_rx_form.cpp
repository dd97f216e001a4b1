// TraceRx as the program calls it: the boxes come from the active main window.
#include "app/object_boxes.h"
#include "catalogue/catalogue_state.h"
#include "optics/trace_rx.h"

namespace vm::optics {

TraceControls ReadTraceControls(const AppState& state) {
  // Without an active main window, every text is empty and the surface is 0, so the trace parses
  // empty boxes.
  if (!state.app.mainForm) return {};
  const app::ObjectBoxes form(*state.app.mainForm);
  // An unset CurSurf becomes surface 0, which stands for no current surface.
  return {form.TextObjectDistance.text(), form.TextObjectAngle.text(),
          form.TextObjectHeight.text(), form.TextZone.text(), state.catalogue.CurSurf.value_or(0)};
}

void TraceRx(AppState& state, engine::RayCode FirstRay, engine::RayCode LastRay, engine::Sweep XParam,
             float XRangeFrac, float XMin, float XMax, int16_t& PointIdx, int16_t SubIdx) {
  TraceRxWith(state, ReadTraceControls(state), FirstRay, LastRay, XParam, XRangeFrac, XMin,
              XMax, PointIdx, SubIdx);
}

void TraceRx(AppState& state, engine::RayCode FirstRay, engine::RayCode LastRay) {
  // PointIdx is passed by reference and may be written, so a plain trace lends a local whose value
  // is discarded.
  int16_t point = 0;
  TraceRx(state, FirstRay, LastRay, engine::Sweep::None, 0, 0, 0, point, 0);
}

}  // namespace vm::optics
