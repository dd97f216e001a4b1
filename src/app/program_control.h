#pragma once
// The program-wide services of the shell: End, DoEvents, the screen's mouse pointer and Pause
// on the state's clock.
#include <cstdint>
#include "app/app_state_fwd.h"

namespace vm::app {

inline constexpr int16_t vbDefault = 0;
inline constexpr int16_t vbArrow = 1;
inline constexpr int16_t vbHourglass = 11;

// End: marks the program as ended and tells the running event loop. Callers return at once.
void EndProgram(AppState& s);
// Lets pending window events run.
void DoEvents(AppState& s);
void SetMousePointer(AppState& s, int16_t pointer);
// Pause on the state's clock (the real one when none is given).
void PauseFor(AppState& s, float seconds);

}  // namespace vm::app
