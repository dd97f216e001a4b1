#pragma once
// File > vl Maintenance: asks for a compaction of both database files at the next start.
#include "app/app_state_fwd.h"

namespace vm::exchange {

// Asks whether to compact; on OK writes the request, which names the linked data file by its
// full path, for the next start to find.
void RequestCompaction(AppState& state);

}  // namespace vm::exchange
