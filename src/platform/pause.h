#pragma once
// Pause: a wait of some seconds on a monotonic clock while window events keep running.
// The clock and the event pump are one injectable interface, so tests run the wait on a fake
// clock without waiting.

namespace vm {

class PauseClock {
 public:
  virtual ~PauseClock() = default;
  // Seconds since any fixed start, never going back (not the time of day).
  virtual double now() = 0;
  // Lets pending window events run; may wait a few milliseconds for more.
  virtual void processEvents() = 0;
};

// QElapsedTimer (monotonic) and QCoreApplication::processEvents, resting up to 10 ms
// between rounds so that a wait does not keep a processor busy.
class QtPauseClock : public PauseClock {
 public:
  QtPauseClock();
  double now() override;
  void processEvents() override;

 private:
  long long startNs_ = 0;
};

// Waits until more than `seconds` have passed since the call, letting events run between
// tests of the clock. The clock is read before events run for the first time, so a wait that
// is already over (a negative number of seconds, NaN, or a clock that has moved on by more
// than the wait) returns at once without running any.
void Pause(float seconds, PauseClock& clock);
void Pause(float seconds);  // on a QtPauseClock

}  // namespace vm
