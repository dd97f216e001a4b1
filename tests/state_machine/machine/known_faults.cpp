#include "machine/known_faults.h"

#include <cstring>

#include "machine/steps.h"

namespace vm::test::machine {

const std::vector<KnownFault>& KnownFaults() {
  // Each row: what goes wrong, the branch that mends it, the invariant, the steps after which it
  // breaks (none: any), words of the detail.
  static const std::vector<KnownFault> faults = {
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
