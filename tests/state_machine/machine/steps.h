#pragma once
// The step catalogue of the state machine: every command a user has in the main window, each a
// row with its name, how often it is drawn, and what it does through the real widgets with its
// draws read against the window as it is (a row modulo the rows shown, an answer modulo the
// buttons). A step whose command cannot be given now (a disabled menu, no such row) does
// nothing and says so. Before it acts, a step names the questions it may provoke with the
// answers it gives (StepRun::answers); any other question is a finding of its own.
#include <functional>
#include <random>
#include <vector>

#include "machine/machine.h"

namespace vm::test::machine {

struct StepKind {
  const char* name;
  int weight;  // how often it is drawn, against the others
  std::function<void(Machine&, const Step&, StepRun&)> run;
};

const std::vector<StepKind>& Catalogue();

// A step drawn from the catalogue by weight, with its draws.
Step DrawStep(std::mt19937_64& rng);

// The events the window has pending run, the timer's replayed click included, and a menu left
// open closed.
void Settle();

}  // namespace vm::test::machine
