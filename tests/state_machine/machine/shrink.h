#pragma once
// The shortest sequence of steps that still shows a violation: delta debugging (A. Zeller and
// R. Hildebrandt, "Simplifying and Isolating Failure-Inducing Input", IEEE TSE 28(2), 2002) over
// the steps of a run, each candidate replayed from a fresh data folder, then single steps left
// out one by one until none can go.
#include <functional>
#include <string>
#include <vector>

#include "machine/machine.h"

namespace vm::test::machine {

struct Shrunk {
  std::vector<Step> steps;
  RunResult run;  // the replay of `steps`, with the violation it shows
  int replays = 0;
};

// The steps up to and with `target.at`, shrunk while a replay still breaks the target's invariant
// after a step of the target's kind (other violations on the way do not count); at most
// `maxReplays` replays. The result's run has the violation it shows as its `violation`.
Shrunk ShrinkRun(const std::vector<StepRecord>& steps, const Found& target, const Options& options,
                 int maxReplays = 300);

// The report of a violation: the invariant, its detail and the numbered steps.
std::string Report(const Violation& v, const RunResult& run, size_t at);

}  // namespace vm::test::machine
