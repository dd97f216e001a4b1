#pragma once
// What every read must hold, whatever the input: a map comes whole, within the size cap, and
// reads back unchanged from its own map-file text; a failure carries its message and no map.
#include <cstdlib>

#include "imaging/map_file.h"

namespace vm::imaging::fuzz {

inline void require(bool holds) {
  if (!holds) std::abort();
}

inline void checkRead(const MapRead& read) {
  if (!read) {
    require(read.failure != MapFailure::None && !read.message.isEmpty());
    return;
  }
  const ObjectMap& map = *read.map;
  require(read.failure == MapFailure::None);
  require(map.rows >= 1 && map.rows <= kMaxMapSide && map.columns >= 1 && map.columns <= kMaxMapSide);
  require(map.levels.size() == std::size_t(map.rows) * std::size_t(map.columns));
  const MapRead again = ParseMapText(MapText(map), QStringLiteral("again.dat"));
  require(again && *again.map == map);
}

}  // namespace vm::imaging::fuzz
