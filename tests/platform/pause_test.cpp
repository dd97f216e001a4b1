#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cmath>

#include "platform/pause.h"

using namespace vm;

namespace {

// A monotonic clock that moves on by `step` seconds each time events run, and by `drift`
// each time it is read.
struct FakeClock : PauseClock {
  double t = 0;
  double step = 0.25;
  double drift = 0;
  int rounds = 0;
  double now() override {
    const double v = t;
    t += drift;
    return v;
  }
  void processEvents() override {
    ++rounds;
    t += step;
  }
};

TEST(Pause, WaitsUntilMoreThanTheSecondsHavePassed) {
  struct Row { float seconds; double step; int rounds; };
  const Row rows[] = {{1, 0.25, 5}, {1, 0.3, 4}, {3, 0.5, 7}, {0, 0.1, 1}, {0.5f, 1.0, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.seconds << " s in steps of " << r.step);
    FakeClock clock;
    clock.t = 100;
    clock.step = r.step;
    Pause(r.seconds, clock);
    EXPECT_EQ(clock.rounds, r.rounds);
    EXPECT_GT(clock.t - 100, r.seconds);
  }
}

TEST(Pause, AWaitAlreadyOverReturnsBeforeAnyEventsRun) {
  for (float seconds : {-1.0f, std::nanf("")}) {
    FakeClock clock;
    Pause(seconds, clock);
    EXPECT_EQ(clock.rounds, 0);
  }
  FakeClock late;  // the clock moved on by 2 s between the start and the first test
  late.drift = 2;
  Pause(1, late);
  EXPECT_EQ(late.rounds, 0);
}

TEST(Pause, OneSecondStartedHalfASecondBeforeMidnightEndsOneSecondLater) {
  // The monotonic clock knows no midnight: 86399.5 s into a day, the wait still ends after
  // a little more than one second.
  FakeClock clock;
  clock.t = 86399.5;
  clock.step = 0.01;
  Pause(1, clock);
  EXPECT_NEAR(clock.t - 86399.5, 1.0, 0.011);
  EXPECT_GT(clock.t - 86399.5, 1.0);
}

TEST(QtPauseClock, RunsPendingEventsAndNeverGoesBack) {
  QtPauseClock clock;
  bool ran = false;
  QMetaObject::invokeMethod(QCoreApplication::instance(), [&ran] { ran = true; }, Qt::QueuedConnection);
  const double before = clock.now();
  clock.processEvents();
  EXPECT_TRUE(ran);
  EXPECT_GE(clock.now(), before);
  Pause(-1);  // over at once on the real clock too
}

}  // namespace
