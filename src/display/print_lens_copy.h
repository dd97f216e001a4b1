#pragma once
// One printed copy of the lens view: the lens and its rays drawn on the printer page, the page
// blanked above and below the drawing band, the prescription report under it, and the end of
// the printer document. The print command (PrintRx) produces one such copy per copy asked for
// when no plot is on the screen.
#include <functional>

#include "app/app_state_fwd.h"

namespace vm::display {

// Prints one copy on the program's printer (AppState::app.printer): sets Printing to -1, draws
// the lens through `drawLens` (by default the Axial & Oblique trace when Plot is black or
// Multiple Uo is on, else DrawRx of surface 0; each draws on the page while Printing is -1),
// blanks the bands, prints the report, ends the document and clears Printing. A step that
// fails is skipped. Nothing happens without a printer.
void PrintLensCopy(AppState& state, MainForm& form, const std::function<void()>& drawLens = {});

}  // namespace vm::display
