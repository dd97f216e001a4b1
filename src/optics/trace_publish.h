#pragma once
// What a trace leaves for the user and the other subsystems at the end of each pass: the ray
// columns XmTop..YoChief of [Rx Detail Temp], the 24 read-outs (TraceState::readOuts, shown in
// the main window's boxes with their colours) and the caption over the paraxial image distance,
// and the ray drawing, which is handed the snapshot through TraceState::drawRays.
// PublishTracePass (declared in trace_rx.h) runs them in that order.
#include "app/app_state.h"
#include "optics/read_outs.h"
#include "optics/working_copy.h"

namespace vm::optics {

// Writes the ray columns the trace set since the last write, all rows in one transaction, into
// the table and into copy (the snapshot traced), and forgets them. A failed update leaves the
// rows and the snapshot as they were.
void WriteRayColumns(AppState& state, WorkingCopy& copy);

// The 24 read-outs of the last plain trace: texts, formats and colours (green within
// tolerance, light red beyond it, the button face as neutral), published and shown, with the
// inputs they were made of (the snapshot traced; nullptr: the working copy as it is now).
void WriteReadOuts(AppState& state, const WorkingCopy* traced = nullptr);

// Publishes read-outs: TraceState::readOuts becomes shown, and the main window's boxes show it.
void ShowReadOuts(AppState& state, const ReadOuts& shown);
// Every read-out blank (the colours stay), and every colour neutral (the texts stay).
void ClearReadOutTexts(AppState& state);
void ClearReadOutColours(AppState& state);

}  // namespace vm::optics
