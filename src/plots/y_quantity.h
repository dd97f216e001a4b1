#pragma once
// The quantities the XY plot draws on its Y axis: the aberrations a sweep leaves in PlotData, in
// the order Next Y shows them, and the pupil plots' H'. What each one is (its caption, column,
// read-out, tolerance and place in the Next Y cycle) is its row of the table in
// plots/y_quantities.h; nothing else describes a quantity.
#include <cstdint>

namespace vm::plots {

enum class YQuantity : uint8_t {
  MarginalSpherical,  // LA'
  ZonalSpherical,     // LZA'
  Osc,                // OSC
  Chromatic,          // Chr'
  TangentialComa,     // Coma
  Distortion,         // Dst %
  FieldCurvature,     // FldCurv
  MarginalL,          // L'
  ZonalL,             // Lz'
  PupilH,             // H' of the pupil plots, no quantity of a sweep
};
inline constexpr int kYQuantityCount = static_cast<int>(YQuantity::PupilH) + 1;

}  // namespace vm::plots
