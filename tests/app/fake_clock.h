#pragma once
// A clock for Pause that never waits: every round of window events moves it on a tenth of a
// second, so a 4-second start-up takes no time and the rounds can be counted.
#include "platform/pause.h"

namespace vm::test {

class FakeClock : public PauseClock {
 public:
  double t = 0;
  int rounds = 0;
  double now() override { return t; }
  void processEvents() override {
    t += 0.1;
    ++rounds;
  }
};

}  // namespace vm::test
