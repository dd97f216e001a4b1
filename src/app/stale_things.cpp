/*
 * Each shown or armed thing's recorded origin is checked against current state with StillCurrent,
 * and stale read-outs, plot and pointer read-outs are blanked and stale armed modes ended. The
 * after-event pass runs that first, then drops stale rays. Both return at once without a main
 * window or program database.
 */
#include "app/stale_things.h"

#include "app/app_state.h"
#include "app/made_from.h"
#include "app/main_form.h"
#include "display/drawing_state.h"
#include "display/stale_plot.h"
#include "editing/armed_modes.h"
#include "optics/trace_publish.h"
#include "optics/trace_state.h"

namespace vm::app {

void EndWhatIsStale(AppState& state) {
  MainForm* form = state.app.mainForm;
  if (!form || !state.app.ProgramDb) return;
  const optics::TraceState::MadeReadOuts& made = state.trace.madeReadOuts;
  // Only read-outs that were made and are not already blank are replaced by the empty set, so
  // blank read-outs are not shown again.
  if (made.valid && !state.trace.readOuts.blank() && !StillCurrent(state, made.from))
    optics::ShowReadOuts(state, optics::ReadOuts());
  const display::ScreenState& screen = state.drawing.Screen;
  if (screen.plotOnShow() && !StillCurrent(state, screen.plotMadeFrom)) display::BlankPlot(state, *form);
  editing::EndStaleModes(state, *form);
  if (!StillCurrent(state, state.drawing.pointerMadeFrom)) {
    state.drawing.pointerMadeFrom = {};
    form->TextThisX.setText(QString());
    form->TextThisY.setText(QString());
  }
}

void EndWhatIsStaleAfterEvent(AppState& state) {
  EndWhatIsStale(state);
  MainForm* form = state.app.mainForm;
  if (!form || !state.app.ProgramDb) return;
  const display::ScreenState& screen = state.drawing.Screen;
  // Rays are checked only while no plot is on show.
  if (!screen.plotOnShow() && screen.raysMadeFrom.of != 0 && !StillCurrent(state, screen.raysMadeFrom))
    display::DropStaleRays(state, *form);
}

}  // namespace vm::app
