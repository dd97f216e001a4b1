#pragma once
// The encircled-energy plot on the main window's Plot: for each image plane of the spot trace's
// pass, the percentage of the rays that entered the pupil landing within a circle of a given
// radius around the spot's centre, with the Airy disk's and first bright ring's radii marked,
// the axis boxes and the plane legends; while a copy is printed, the same on the printer page
// with a caption block. The spot trace (TraceSpot, mode "EE") calls it after every pass:
//
//   hits.startPass(LastColumn - 2);  ... hits.add(x, y) on every plane ...;  hits.centre();
//   DrawEncircledEnergy(state, form, hits, LastColumn, hits.IncidentRays);
#include <array>
#include <cstdint>

#include "app/app_state_fwd.h"
#include "imaging/spot_plot_view.h"
#include "imaging/spot_hits.h"

namespace vm::imaging {

// Entry m (0..100) is the percentage of baseCount hits of `plane` whose radius sqrt(x^2 + y^2)
// is below (m + 1) x rangeEnd / 100: the curve's points at radii (m + 1) x rangeEnd / 100.
std::array<float, 101> EncircledEnergyTable(const SpotHits& hits, int plane, float rangeEnd, int16_t baseCount);

// Draws the plot anew for planes 0 to LastColumn - 3 (LastColumn 3: one plane, 5: three) with
// baseCount rays as 100 %. Sets the scale ends (0 to the rounded largest radius, 0 to 100),
// MaxRadius, and with the Airy option AiryRadius and FirstMaxRadius.
void DrawEncircledEnergy(AppState& state, const SpotPlotView& form, const SpotHits& hits, int16_t LastColumn,
                         int16_t baseCount);

}  // namespace vm::imaging
