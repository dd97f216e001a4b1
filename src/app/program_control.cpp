/*
 * Implements the shell's program-wide services on the app part of AppState, using the hooks and
 * the clock it holds when they are set, and Qt or the real clock otherwise.
 */
#include "app/program_control.h"

#include <QCoreApplication>

#include "app/app_state.h"

namespace vm::app {

void EndProgram(AppState& s) {
  // A second call returns here, so the lock is released and onEnd runs once.
  if (s.app.Ended) return;
  s.app.Ended = true;
  s.app.dataFolderLock.reset();  // the data folder is free for the next start
  if (s.app.onEnd) s.app.onEnd();
}

void DoEvents(AppState& s) {
  if (s.app.clock) {
    s.app.clock->processEvents();
  } else if (QCoreApplication::instance()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
}

void SetMousePointer(AppState& s, int16_t pointer) {
  s.app.MousePointer = pointer;
  if (s.app.onMousePointer) s.app.onMousePointer(pointer);
}

void PauseFor(AppState& s, float seconds) {
  if (s.app.clock) {
    Pause(seconds, *s.app.clock);
  } else {
    Pause(seconds);
  }
}

}  // namespace vm::app
