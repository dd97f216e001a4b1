#pragma once
// An object map: a grid of grey levels 0 (black) to 255 (white) describing an extended object,
// row 0 at the top, column 0 at the left. The editor's maps are 41 x 41; maps made from pictures
// are square, of any size up to kMaxMapSide.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vm::imaging {

// The most rows, and the most grey levels in a row, that a map file or a picture may have. It
// bounds the memory a read takes and the work of imaging a map (every bright pixel is traced).
inline constexpr int kMaxMapSide = 1024;

struct ObjectMap {
  int rows = 0;
  int columns = 0;
  std::vector<std::uint8_t> levels;  // rows x columns grey levels, row after row

  ObjectMap() = default;
  ObjectMap(int rowCount, int columnCount)
      : rows(rowCount), columns(columnCount), levels(std::size_t(rowCount) * std::size_t(columnCount), 0) {}

  std::uint8_t at(int row, int column) const { return levels[std::size_t(row) * columns + column]; }
  std::uint8_t& at(int row, int column) { return levels[std::size_t(row) * columns + column]; }
  bool operator==(const ObjectMap&) const = default;
};

// Why a map could not be had from a file.
enum class MapFailure {
  None,
  Unreadable,  // the file could not be opened or read
  Refused,     // its content is no map (or no picture) that can be used; nothing was converted
  Unsupported, // a picture whose header rules it out (kind, version, depth): nothing was converted
  NotSquare,   // a picture whose width and height differ
  NotWritten,  // a picture was converted but its map file could not be written
};

// The result of reading a map file or converting a picture: the map, or the failure with the
// text that tells the user what is wrong (naming the file). A failure never carries a map.
struct MapRead {
  std::optional<ObjectMap> map;
  MapFailure failure = MapFailure::None;
  QString message;

  explicit operator bool() const { return map.has_value(); }
  static MapRead ok(ObjectMap m) { return {std::move(m), MapFailure::None, {}}; }
  static MapRead failed(MapFailure why, QString text) { return {std::nullopt, why, std::move(text)}; }
};

}  // namespace vm::imaging
