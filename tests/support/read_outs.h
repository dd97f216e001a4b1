#pragma once
// Read-outs put in place as a trace publishes them (TraceState::readOuts and the boxes that show
// them), for tests that start from a design whose read-outs show a given text.
#include <QString>

#include "app/app_state.h"
#include "optics/trace_publish.h"

namespace vm::test {

inline void ShowReadOut(AppState& state, ReadOut r, const QString& text) {
  optics::ReadOuts shown = state.trace.readOuts;
  shown.setText(r, text);
  optics::ShowReadOuts(state, shown);
}

}  // namespace vm::test
