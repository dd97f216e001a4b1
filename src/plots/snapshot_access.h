#pragma once
// Reading the surface snapshot by a surface number that comes from a box or a sum: an index
// outside 0 to 99 is VB's "Subscript out of range", a run-time error that ends the step.
#include <QString>
#include <array>

#include "optics/surface_snapshot.h"
#include "platform/vb.h"

namespace vm::plots {

template <typename T>
T& SnapshotAt(std::array<T, optics::kSnapshotSurfaces>& arr, int k) {
  if (k < 0 || k >= optics::kSnapshotSurfaces)
    throw VbError(9, QStringLiteral("Subscript out of range"));
  return arr[static_cast<size_t>(k)];
}
template <typename T>
const T& SnapshotAt(const std::array<T, optics::kSnapshotSurfaces>& arr, int k) {
  return SnapshotAt(const_cast<std::array<T, optics::kSnapshotSurfaces>&>(arr), k);
}

}  // namespace vm::plots
