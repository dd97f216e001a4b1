#pragma once
// The checks of a value typed into a cell of the prescription list, made before it is stored
// (the handlers are in listing_edit.cpp): a number field takes a number the program can store,
// within the field's range (the object angle below 90 degrees in size, the design wavelength
// from 200 to 2000 nm); Red nm and Blue nm take one of the lines of Trace > Options' red and blue
// menus, which a load matches them against.
#include <QString>
#include <optional>

#include "app/table_columns.h"
#include "platform/value.h"

namespace vm::catalogue {

// What a typed cell stores, or why it is refused.
struct ListingEntry {
  QString refusal;              // the message; empty when the value is stored
  std::optional<Value> stored;  // what is stored instead of the typed text (a line's own text)
};

// `caption` is the column's caption, `typed` the cell's text. An empty cell is stored as it is.
ListingEntry CheckListingEntry(RxField field, const QString& caption, const QString& typed);

}  // namespace vm::catalogue
