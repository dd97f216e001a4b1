#pragma once
// The surface snapshot: the working copy's surface values as arrays indexed by surface number
// 0 to 99, taken when the XY Plot menu or the Spot Diagram menu is opened. The sweep set-up and
// the skew-ray traces read these arrays, not the database.
#include <QString>
#include <array>

#include "optics/engine/trace_status.h"

namespace vm::optics {

inline constexpr int kSnapshotSurfaces = engine::kMaxSurf + 1;  // entries 0 to 99

struct SurfaceSnapshot {
  template <typename T>
  using Arr = std::array<T, kSnapshotSurfaces>;
  // Entry k: Diameter, R_of_C (0 = flat), Ecc, BVal, CVal, DVal of surface k.
  Arr<double> SurfDiaArr{}, SurfRArr{}, SurfEccArr{}, SurfBArr{}, SurfCArr{}, SurfDArr{};
  // Entry k: XDist of surface k + 1, the distance from surface k to the next.
  Arr<double> SurfTArr{};
  // Entry k: N, Nred, Nblue behind surface k (-1 mirror, -2 missing); entry 0 the object-space
  // index No in all three.
  Arr<double> SurfNArr{}, SurfNredArr{}, SurfNblueArr{};
  Arr<QString> SurfTypeArr{}, SurfMediumArr{};
  // The highest surface number the last snapshot read (0 before the first one).
  int lastSurf = 0;

  // Every entry back to 0 and "": a snapshot of a shorter prescription must not leave the
  // values of a longer one behind its last surface.
  void clear() { *this = SurfaceSnapshot{}; }
};

}  // namespace vm::optics
