#pragma once
// The faults the state machine finds in today's program that are being mended elsewhere, in one
// place: an invariant that breaks after a step of a kind listed here, with the words given in
// its detail, lets the run go on instead of failing it (and counts as known while it stays
// broken), and is reported as known. Once the mends are in, the rows go and the seeds run with
// every invariant.
#include <string>
#include <vector>

#include "machine/machine.h"

namespace vm::test::machine {

struct KnownFault {
  const char* name;       // what goes wrong, as the report names it
  const char* mend;       // the branch that mends it
  const char* invariant;  // the invariant it breaks
  // The steps (their catalogue names) after which it breaks; empty: after any step.
  std::vector<const char*> afterSteps;
  // Words the violation's detail holds (empty: any violation of the invariant).
  const char* detailHas;
};

const std::vector<KnownFault>& KnownFaults();

// The known fault a violation after a step of catalogue kind `kind` (-1: at the start) is, or
// nullptr.
const KnownFault* KnownFaultOf(const Violation& v, int kind);

}  // namespace vm::test::machine
