#pragma once
// File > Print: the printer dialog, then one printer document per copy. What a copy holds
// follows what the main window shows (DrawingState::Screen, as the drawings set it): a plot is
// computed and drawn again by the routine that drew it on the screen (each draws on the printer
// as well while Printing is -1); otherwise the lens (the drawing, or the trace display with its
// rays) with the prescription report under it.
#include <QString>
#include <functional>

#include "app/app_state_fwd.h"

namespace vm::display {

// The routines that draw each plot again. A routine that ends the printer document itself
// (the spot trace) also clears Printing; after the others the print ends the document.
struct PlotRedraws {
  std::function<void(const QString& imagePlane)> spotDiagram;  // the spot trace, 3 fields
  std::function<void()> encircledEnergy;
  std::function<void()> hTanU;
  std::function<void()> hL;
  std::function<void()> xyPlot;  // the current Y quantity again, not the next one
};

// The main window's own routines (beside File > Print's handler, in display_modes.cpp).
PlotRedraws MainWindowRedraws(AppState& state, MainForm& form);

// One copy: the plot on the screen through `redraws`, or the lens copy with its report, drawn
// from fresh pens (black ink, a thin solid line); ends with the copy's printer document ended and
// Printing cleared.
void PrintCopy(AppState& state, MainForm& form, const PlotRedraws& redraws);

// The print command. Cancel in the printer dialog prints nothing and changes nothing. When the
// documents go to a chosen PDF file, the second and later copies go to files numbered after
// it ("name-2.pdf", ...), so that no copy overwrites another.
void PrintRx(AppState& state, MainForm& form);
void PrintRx(AppState& state, MainForm& form, const PlotRedraws& redraws);

// The file of copy `copy` (1, 2, ...) of a print to `pdfFile`.
QString CopyFileName(const QString& pdfFile, int copy);

}  // namespace vm::display
