#pragma once
// What the main window's load copies from [Program Defaults] and derives from them, read by
// every subsystem.
#include <QString>
#include <cstdint>

#include "platform/db/database.h"

namespace vm::app {

struct SettingsState {
  QString CurAuthor;            // [Author]; "Administrator" lists every prescription
  int16_t SuppressHints = 0;    // -1 when [Suppress Hints] is set
  int16_t LibraryLocked = 0;    // -1 when the linked file's path contains "LIBRARY" (any case)
  QString ListingSQL;           // the record source of the prescription list
  db::Params ListingParams;     // the values of its ? markers (the author), always bound
};

}  // namespace vm::app
