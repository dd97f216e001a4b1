/*
 * Waits on one process-wide monotonic timer, started on first use, while the Qt event loop runs
 * between readings; each QtPauseClock measures from its own construction.
 */
#include "platform/pause.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace vm {

namespace {

long long monotonicNs() {
  static QElapsedTimer timer = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return timer.nsecsElapsed();
}

}  // namespace

QtPauseClock::QtPauseClock() : startNs_(monotonicNs()) {}

double QtPauseClock::now() { return static_cast<double>(monotonicNs() - startNs_) * 1e-9; }

void QtPauseClock::processEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  QThread::msleep(10);
}

void Pause(float seconds, PauseClock& clock) {
  const double start = clock.now();
  // With `<=` the loop ends only once the wait is strictly exceeded.
  const double wait = seconds;
  while (clock.now() - start <= wait) clock.processEvents();
}

void Pause(float seconds) {
  QtPauseClock clock;
  Pause(seconds, clock);
}

}  // namespace vm
