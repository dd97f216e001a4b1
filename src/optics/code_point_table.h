#pragma once
// A table of one number per ray code (-5..13) and point (0 the plain trace, 1 to 101 the points
// of a scan): TraceState::HTanUData, the image-side slope of the pupil-scan ray at each point of
// the pupil scan.
#include <vector>

#include "optics/engine/ray_code.h"
#include "optics/engine/trace_engine.h"

namespace vm::optics {

class CodePointTable {
 public:
  // Every value 0: the callers dimension the table afresh before a scan or a sweep. Until then
  // the table is empty.
  void redim() { v_.assign(static_cast<size_t>(engine::kRayCodeCount) * kPoints, 0.0); }
  bool empty() const { return v_.empty(); }
  // The value, or 0 outside the table.
  double get(engine::RayCode code, int point) const { return has(point) ? v_[index(code, point)] : 0.0; }
  // A store outside the table does nothing, as the program's carry-on rule has it.
  void store(engine::RayCode code, int point, double value) {
    if (has(point)) v_[index(code, point)] = value;
  }

 private:
  static constexpr size_t kPoints = engine::kMaxPoint + 1;
  bool has(int point) const { return !v_.empty() && point >= 0 && point <= engine::kMaxPoint; }
  static size_t index(engine::RayCode code, int point) {
    return engine::CodeIndex(code) * kPoints + static_cast<size_t>(point);
  }
  std::vector<double> v_;
};

}  // namespace vm::optics
