#pragma once
// The spot diagram and the double-point resolution test on the main window's Plot: the window
// chosen from the hits (or typed into the axis boxes), the axis with its ticks, the image-plane
// label, the Airy disk with its first bright ring, and, while a copy is printed, the printed page
// with its header. The spot trace (TraceSpot) calls DrawSpotDiagram once per trace with the hits
// of its first pass, then PlotSpotHits for every pass.
//
//   hits.startPass(1);  ... hits.add(x, y) for every ray that reached the plane ...;  hits.centre();
//   if (pass is the first) DrawSpotDiagram(state, form, state.imaging.SpotFocus, hits);
//   PlotSpotHits(state, form, hits, passes == 1 ? kWhite : rayColour);
#include <QString>

#include "app/app_state_fwd.h"
#include "imaging/spot_plot_view.h"
#include "imaging/spot_hits.h"
#include "platform/colors.h"

namespace vm::imaging {

// Prepares Plot for a spot diagram at imagePlane ("Parax", "DLC", "Midpoint" or the text of a
// typed distance) from the hits of plane 0: sets FocusZ, the window PlotXLo..PlotYHi, the axis
// boxes and the scales of Plot and (while Printing) of the printer, and draws the axis, the Airy
// disk and the printed header. Draws no hits.
void DrawSpotDiagram(AppState& state, const SpotPlotView& form, const QString& imagePlane, const SpotHits& hits);

// The hits of plane 0 of one pass as dots in PlotColor on the scale DrawSpotDiagram set; while
// Printing also on the page, around twice PlotYHi, in black where PlotColor is white.
void PlotSpotHits(AppState& state, const SpotPlotView& form, const SpotHits& hits, OleColor PlotColor);

}  // namespace vm::imaging
