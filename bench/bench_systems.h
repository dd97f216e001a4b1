#pragma once
// Prescriptions shared by the engine benchmarks.
#include <vector>

#include "optics/engine/trace_engine.h"

namespace vm::bench {

using engine::SurfaceRow;
using engine::SurfaceType;

// A trace sink that drops the trace's messages.
struct QuietSink : engine::TraceSink {
  void message(const engine::TraceMessage&) override {}
};

inline SurfaceRow Row(int surf, SurfaceType type, double r, double dia, double xdist, double n) {
  SurfaceRow row;
  row.surf = static_cast<engine::Integer>(surf);
  row.type = type;
  row.radius = r;
  row.diameter = dia;
  row.xdist = xdist;
  row.n = n;
  row.nred = n - 0.005;
  row.nblue = n + 0.01;
  row.no = 1.0;
  return row;
}

// Twenty weak singlets in a row, alternately spherical and conic: 40 surfaces.
inline std::vector<SurfaceRow> FortySurfaces() {
  std::vector<SurfaceRow> rows;
  for (int k = 0; k < 20; ++k) {
    const SurfaceType front = k % 2 ? SurfaceType::Ellipse : SurfaceType::Sphere;
    SurfaceRow a = Row(2 * k + 1, front, 800, 60, k == 0 ? 0 : 5, 1.52);
    a.ecc = k % 2 ? 0.5 : 0;
    rows.push_back(a);
    rows.push_back(Row(2 * k + 2, SurfaceType::Sphere, -800, 60, 3, 1.0));
  }
  return rows;
}

}  // namespace vm::bench
