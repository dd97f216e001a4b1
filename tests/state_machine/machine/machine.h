#pragma once
// A state machine over the main window: seeded random sequences of the commands a user has,
// each run through the real widgets (keys, clicks, menus by their keys, the boxes answered as
// the sequence drew), and after every step the invariants that a fault of the "something made
// from the inputs outlives them" kind breaks (invariants.h). A violation is shrunk to the
// shortest sequence that still shows it (shrink.h) and printed as readable steps.
//
//   test::machine::Machine m;
//   const RunResult r = m.runRandom(seed, 300);
//   if (r.violation) std::cout << Describe(r, ...);
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/main_window_widgets.h"
#include "support/paraxial_reference.h"

namespace vm::test::machine {

// One step as drawn: which command and its raw draws, read against the window when it runs (a
// row number modulo the rows there are, an answer modulo the buttons), so that any sub-sequence
// of a run can be replayed.
struct Step {
  int kind = 0;
  std::array<uint32_t, 4> draw{};
};

// An armed mode of the editing state (editing/editing_state.h).
enum class Armed { MoveSurfArmed, MoveElementSurf, MoveTrainSurf, InsertedSurf, MoveRxArmed, CenterOnCursorArmed,
                   MeasurePending };
inline constexpr int kArmedCount = 7;
const char* ArmedName(Armed a);

// What a step leaves for the checks after it: what it may have done on purpose.
struct StepRun {
  QString text;  // the step as a reader would repeat it, its draws read
  // Questions the step may provoke, by the start of their text, and the answer it gives.
  struct Answer {
    QString start;
    int answer = 0;
  };
  std::vector<Answer> answers;
  struct InputAnswer {
    QString start;
    QString text;
  };
  std::vector<InputAnswer> inputs;
  // The modes the step may leave armed (its own).
  std::set<Armed> arms;
  // The step completes the armed moves (a click on the drawing): their change of the working
  // copy is the modes' own.
  bool completesMoves = false;
  // The step copied the stored rows into the working copy again (Undo).
  bool reloads = false;
  // The user let unsaved edits go (No to saving them) and the program ended or left them: the
  // next start must show the stored prescription.
  bool droppedEditsAtExit = false;
  // The step started the program again on the same data folder.
  bool restarted = false;
  // The prescription File > New Rx made (the one an Exit or a move of the list may drop while
  // it was never saved).
  QString newRxName;
  // The step did nothing (its precondition did not hold).
  bool skipped = false;
};

struct Violation {
  std::string invariant;  // the invariant's name (invariants.h)
  std::string detail;
};

// A violation met in a run: after step number `at` (0 = at the start), of the catalogue's step
// kind `kind` (-1 at the start).
struct Found {
  Violation violation;
  size_t at = 0;
  int kind = -1;
};

// A step as it ran: the step, its description, the boxes it met.
struct StepRecord {
  Step step;
  QString text;
  QStringList boxes;
};

struct RunResult {
  QString startedOn;  // the prescription the window showed at its start
  std::vector<StepRecord> steps;
  // The first violation not known to fail today (known_faults.h), after step number `at`
  // (0 = after the start).
  std::optional<Violation> violation;
  size_t at = 0;
  // Known violations met and let pass (each once per invariant and run), with their step.
  std::vector<Found> known;
  // Survey: every violation met, the first of each invariant after each kind of step.
  std::vector<Found> found;
  // Steps run per second of the run, for the benchmark's report.
  double seconds = 0;
};

struct Options {
  // Known faults pass (known_faults.h) instead of ending the run.
  bool allowKnown = true;
  // Nothing ends the run: every violation is recorded (RunResult::found), each invariant once
  // after each kind of step.
  bool survey = false;
  // Print each step as it runs; else, when not 0, a line every so many steps (the benchmark's
  // progress).
  bool verbose = false;
  int progressEvery = 0;
  // Check the read-outs against a fresh trace (a second window state on a copy of the folder).
  bool checkReadOuts = true;
};

class Machine {
 public:
  explicit Machine(Options options = {});
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Draws `steps` steps from `seed` and runs them from a fresh data folder, checking after each.
  RunResult runRandom(uint64_t seed, int steps);
  // Runs the given steps from a fresh data folder (a replay, for the shrinking).
  RunResult replay(const std::vector<Step>& steps);

  // ---- for the steps (steps.cpp) ----
  MainWindowWidgets& w() { return *w_; }
  // Starts the program again on the same data folder (the old window gone, as after its end or
  // a kill).
  void restart(bool killed);
  // Names this run made (New Rx, Save As), so that later names are new.
  int nextName() { return ++names_; }

 private:
  RunResult run(const std::function<std::optional<Step>(size_t)>& next, size_t count);
  void start();
  void stop();
  // The window's dialogs answer from the current step's answers (hookDialogs).
  void hookDialogs();

  Options options_;
  std::unique_ptr<MainWindowWidgets> w_;
  int names_ = 0;
  // The current step's answers, read by the dialogs' hooks; the input boxes it answered; the
  // boxes no answer covered.
  StepRun* current_ = nullptr;
  QStringList answered_;
  std::vector<Violation> unexpected_;
  struct Checks;
  std::unique_ptr<Checks> checks_;
};

// The steps of a result as numbered lines.
QString DescribeSteps(const std::vector<StepRecord>& steps);

}  // namespace vm::test::machine
