#pragma once
// File > Save's work without its message: the prescription in the working copy stored under
// CurRxName with the object fields, then redrawn (catalogue/file_save.cpp).
#include <optional>

#include "app/app_state_fwd.h"
#include "platform/runtime_error.h"

namespace vm::catalogue {

// Stores the shown prescription in its own transaction. On failure nothing of it is stored, the
// prescription is left marked unsaved (Save enabled, RxModified -1) and the error is returned for
// the caller to tell: File > Save in its words, a command that saves first in its own.
std::optional<RuntimeError> SaveShownRx(MainForm& form);

}  // namespace vm::catalogue
