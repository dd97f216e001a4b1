#pragma once
// The H' pupil plots: 101 rays through the entrance pupil from the object point (pupil_plots.cpp).
#include <optional>

#include "app/app_state_fwd.h"

namespace vm::plots {

// What one pupil ray leaves in PlotData: PupilMinusTanU, minus tan U' (0 when |tan U'| >= 1000),
// PupilH, H' = (L' - l') x minus tan U', and PupilL, the object-side intercept L where H' is not 0.
struct PupilRow {
  float minusTan = 0, h = 0, l = 0;
};
// finalSlope: U' in radians from the image-side axis; imageDistance: L' of the ray;
// paraxialImage: l', none when the design's paraxial image distance is no number.
PupilRow PupilRowOf(double finalSlope, float imageDistance, std::optional<double> paraxialImage,
                    double objectSideL);

// The scan into PlotData (MarginalL, PupilH, PupilMinusTanU and, withL, PupilL), the arrays
// dimensioned afresh; false when a missing index ended it (the picture is then cleared).
bool ScanPupil(AppState& state, MainForm& form, bool withL);

}  // namespace vm::plots
