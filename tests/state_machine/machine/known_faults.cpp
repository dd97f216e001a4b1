#include "machine/known_faults.h"

#include <cstring>

#include "machine/steps.h"

namespace vm::test::machine {

const std::vector<KnownFault>& KnownFaults() {
  // Each row: what goes wrong, the branch that mends it, the invariant, the steps after which it
  // breaks (none: any), words of the detail.
  static const std::vector<KnownFault> faults = {
      {"read-outs stay on show after their inputs changed (a surface, the zone, the object, a line, the "
       "design wavelength, the units)",
       "stale", "FreshReadOuts", {}, "read-outs shown that a fresh trace"},
      {"an armed mode outlives another prescription, its units, a reload of the stored rows, or (a move "
       "along the axis) a change of the surfaces",
       "stale", "ArmedModeOutlives", {}, ""},
      {"Move Rx, the centring and a measure begun outlive an edit of the surfaces: the state machine's "
       "brief asks every armed mode to end there; the stale mend ends these three with the prescription, "
       "its units and a reload alone",
       "none: the two readings differ", "PlaceModeOutlivesEdit", {}, ""},
      {"a number beyond the range of a Double typed into a cell (1e400) is stored as an infinity", "finite",
       "FiniteStoredValues", {}, "holds an infinity"},
      {"the edits let go at File > Exit (No to saving them) are back at the next start", "discard",
       "DroppedEditReturns", {"exit"}, ""},
      {"Save after a typed object medium stores the focal length of the object medium before (the "
       "object-space index is brought up to date only at the next index update)",
       "none: a new fault", "StoredListing", {}, "with the object in 'N-BK7'"},
      {"RelD keeps the diameter before when Dia(1) is stored while the drawing cannot trace (an index "
       "missing at the design wavelength): only the drawing writes RelD",
       "none: a new fault", "StoredListing", {}, "RelD is"},
  };
  return faults;
}

const KnownFault* KnownFaultOf(const Violation& v, int kind) {
  const char* step = kind >= 0 ? Catalogue().at(static_cast<size_t>(kind)).name : "start";
  for (const KnownFault& f : KnownFaults()) {
    if (v.invariant != f.invariant || v.detail.find(f.detailHas) == std::string::npos) continue;
    if (f.afterSteps.empty()) return &f;
    for (const char* s : f.afterSteps)
      if (std::strcmp(s, step) == 0) return &f;
  }
  return nullptr;
}

}  // namespace vm::test::machine
