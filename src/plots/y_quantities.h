#pragma once
// The table of the XY plot's Y quantities: one row for each YQuantity, in the enumeration's
// order, with everything the plot and Next Y know of it. The caption is the one text of a
// quantity; code compares quantities, never captions.
#include <QString>
#include <optional>

#include "optics/plot_table.h"
#include "optics/read_outs.h"
#include "plots/y_quantity.h"

namespace vm::plots {

// The tolerance band of a quantity (XY Plot > Show Tol Lines): none, the value of a read-out (0
// when the read-out holds no number), or a fixed value.
struct ToleranceRule {
  enum class Kind : uint8_t { None, FromReadOut, Fixed };
  Kind kind = Kind::None;
  ReadOut readout = ReadOut::MarginalSphericalTolerance;  // FromReadOut
  float value = 0;                                        // Fixed
};

// The group of XY Plot > Y-axis whose check mark lets Next Y show the quantity.
enum class YGroup : uint8_t {
  Aberrations,        // "&LA', LZA', OSC && Chr'", always on
  ComaDistortion,     // "&Coma, Distortion, Field Curvature" (MenuPlotYDst)
  ImageDistances,     // "L', L&z'" (MenuPlotYL)
  NotInCycle,         // H': the pupil plots' own
};

// The quantity Next Y advances to from a quantity.
enum class NextRule : uint8_t {
  Always,     // `to`
  IfLGroup,   // `to` while the L', Lz' group is ticked, else LA'
  IfOffAxis,  // `to` while the object lies off the axis, else as IfLGroup to L'
};
struct NextStep {
  NextRule rule = NextRule::Always;
  YQuantity to = YQuantity::MarginalSpherical;
};

struct YQuantityRow {
  YQuantity quantity;
  const char* caption;        // on the Y axis, the printed copy and the messages: "LA'"
  optics::PlotColumn column;  // its column of PlotData
  // The read-out of its value in the current design (none for H'). Through NzNum a read-out
  // that is no number counts as 0; otherwise it leaves the value as it was.
  std::optional<ReadOut> value;
  bool valueViaNzNum;
  ToleranceRule tolerance;
  // The band is drawn even at a tolerance of 0 and on a zone sweep (otherwise only for a
  // nonzero tolerance and another parameter than the zone).
  bool bandAlways;
  YGroup group;
  NextStep next;        // Next Y after it
  NextStep nextInZone;  // the same after a zone sweep
};

// The row of a quantity: every quantity has one.
const YQuantityRow& RowOf(YQuantity q);
// Its caption as shown ("LA'", "Dst %", "H'").
QString CaptionOf(YQuantity q);
// Its column of PlotData.
inline optics::PlotColumn ColumnOf(YQuantity q) { return RowOf(q).column; }

}  // namespace vm::plots
