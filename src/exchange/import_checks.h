#pragma once
// What File > Import accepts from a lens file. Every value read passes the checks the program
// makes of the same value typed in: the units box, the design wavelength box, the object
// distance and angle boxes, and the surface table's cells (type, medium, diameter,
// eccentricity, tilt, and the distance and radius that surface 1 and flats do not take); the
// surfaces are numbered 1 to 99, each once, without gaps, as the program numbers them; and the
// column must be able to hold the value. A
// value that fails is refused: the prescription it belongs to is not imported, and the import's
// report names the prescription, the field, the value and the reason, one line a value.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "app/table_columns.h"
#include "platform/value.h"

namespace vm::exchange {

inline constexpr int kRxRecordColumns = app::kRxFieldCount;
// RxName to YDist; Components is never carried.
inline constexpr int kImportedSurfaceColumns = app::Position(SurfaceField::Components);

// The place of a field in a record ([Rx] order) or an imported surface row ([Rx Detail] order).
constexpr size_t Slot(RxField f) { return static_cast<size_t>(app::Position(f)); }
constexpr size_t Slot(SurfaceField f) { return static_cast<size_t>(app::Position(f)); }

// One column of a row to write: the value, or nothing when the column is left as it is (empty
// on a new row, unchanged on a replaced one). Values already have the destination's type: a
// number column holds a finite number or Null, a text column text or Null, within its length.
using ColumnWrite = std::optional<Value>;

// What a destination column holds, as the linked file's tables define it.
struct ColumnRule {
  bool number = false;
  bool nullable = true;
  int maxLength = 0;  // text only; 0: no limit
};
ColumnRule RxColumnRule(int position);       // [Rx], RxRecord order
ColumnRule SurfaceColumnRule(int position);  // [Rx Detail], SurfaceRow order

// The value as a column of that rule holds it, or nothing when it cannot: text that is no
// number, or a number no stored field may hold (platform/stored_number.h: not finite, or a
// denormal), in a number column; text longer than the column
// allows; Null or Empty where the column takes none.
ColumnWrite ConvertForColumn(const Value& v, const ColumnRule& rule);

// One prescription as the file holds it: the value read for each destination [Rx] column
// (nullopt where the file's kind has no such column; also for Author, never taken from the
// file, and ReadOnly, which the import clears), and its surface rows as read, in table order.
struct RxAsRead {
  QString name;
  std::array<std::optional<Value>, kRxRecordColumns> record;
  std::vector<const std::vector<Value>*> surfaces;
};

// The report's lines for the values of rx that are refused; empty when every value passes.
QStringList RefusedValues(const RxAsRead& rx);

}  // namespace vm::exchange
