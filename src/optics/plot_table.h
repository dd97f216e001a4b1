#pragma once
// The sweep table (TraceState::PlotData): what each point of an XY-plot sweep or a pupil scan
// leaves, one row per point (0 the plain trace, 1 to 101 the points), one column per quantity,
// reached by its name.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vm::optics {

enum class PlotColumn : uint8_t {
  X,                  // the swept value; 0 where the point failed
  MarginalSpherical,  // LA'
  ZonalSpherical,     // LZA'
  Osc,                // OSC
  MarginalL,          // L'; in a pupil scan the L' of the scan's ray
  ZonalL,             // Lz'
  Chromatic,          // Chr'
  TangentialComa,     // Coma
  Distortion,         // Dst %
  FieldCurvature,     // FldCurv
  PupilH,             // H' of a pupil ray in the paraxial image plane
  PupilMinusTanU,     // minus tan U' of that ray
  PupilL,             // the axial intercept L of the entering ray
};

class PlotTable {
 public:
  static constexpr int kLastRow = 101;
  static constexpr size_t kColumns = static_cast<size_t>(PlotColumn::PupilL) + 1;

  // Every value 0: the callers dimension the table afresh before a sweep or a scan. Until then
  // the table is empty.
  void redim() { v_.assign(static_cast<size_t>(kLastRow + 1) * kColumns, 0.0f); }
  bool empty() const { return v_.empty(); }
  // The value, or 0 outside the table.
  float get(int row, PlotColumn c) const { return has(row) ? v_[index(row, c)] : 0.0f; }
  // A store outside the table does nothing, as the program's carry-on rule has it.
  void store(int row, PlotColumn c, float value) {
    if (has(row)) v_[index(row, c)] = value;
  }
  // The element, which must exist.
  float& at(int row, PlotColumn c) { return v_[index(row, c)]; }
  float at(int row, PlotColumn c) const { return v_[index(row, c)]; }

 private:
  bool has(int row) const { return !v_.empty() && row >= 0 && row <= kLastRow; }
  static size_t index(int row, PlotColumn c) {
    return static_cast<size_t>(row) * kColumns + static_cast<size_t>(c);
  }
  std::vector<float> v_;
};

}  // namespace vm::optics
