// The main window as a state machine, in the real window offscreen: a few fixed seeds, each a
// sequence of the commands a user has drawn at random (bench/state_machine_bench.cpp runs ten
// thousand and more), every invariant of machine/invariants.h checked after each step. A
// violation fails the seed with the shortest sequence of steps that shows it, replayed from a
// fresh data folder. Faults known to be mended elsewhere (machine/known_faults.h) are listed and
// let pass.
#include <gtest/gtest.h>

#include <iostream>

#include "machine/known_faults.h"
#include "machine/machine.h"
#include "machine/shrink.h"

namespace vm::test::machine {
namespace {

struct Seed {
  uint64_t seed;
  int steps;
};

class StateMachineWindow : public ::testing::TestWithParam<Seed> {};

TEST_P(StateMachineWindow, EveryInvariantHoldsAfterEveryStep) {
  const Seed s = GetParam();
  Options options;
  RunResult r;
  {
    Machine m(options);
    r = m.runRandom(s.seed, s.steps);
  }
  for (const Found& k : r.known)
    std::cout << "Known fault (" << KnownFaultOf(k.violation, k.kind)->name << "), " << k.violation.invariant << " after step "
              << k.at << ":\n  " << k.violation.detail << "\n";
  if (!r.violation) return;
  if (r.violation->invariant == "TestFailure") {
    ADD_FAILURE() << Report(*r.violation, r, r.at);
    return;
  }
  const int kind = r.at > 0 ? r.steps[r.at - 1].step.kind : -1;
  const Shrunk shrunk = ShrinkRun(r.steps, Found{*r.violation, r.at, kind}, options);
  if (shrunk.run.violation)
    ADD_FAILURE() << "Seed " << s.seed << ", shrunk in " << shrunk.replays << " replays from " << r.at << " steps.\n"
                  << Report(*shrunk.run.violation, shrunk.run, shrunk.run.at);
  else
    ADD_FAILURE() << "Seed " << s.seed << " (not shown again by a replay from a fresh data folder).\n"
                  << Report(*r.violation, r, r.at);
}

INSTANTIATE_TEST_SUITE_P(Seeds, StateMachineWindow,
                         ::testing::Values(Seed{1, 100}, Seed{2, 100}, Seed{3, 100}),
                         [](const ::testing::TestParamInfo<Seed>& info) { return "Seed" + std::to_string(info.param.seed); });

}  // namespace
}  // namespace vm::test::machine
