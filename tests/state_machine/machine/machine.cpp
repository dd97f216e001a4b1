/*
 * Drives the main window through drawn or replayed steps and judges each one. run opens a fresh
 * window and hooks its message and input boxes to answer from the current step's StepRun. It then
 * runs each step from the catalogue, lets the window settle, and checks the invariants on the
 * snapshots taken before and after. Boxes that no answer covered become UnexpectedBox violations,
 * judged with the invariants at the same step. current_ points at the step only while it runs and
 * settles, and unexpected_ and answered_ are cleared before each step, so every step's boxes are
 * judged on their own.
 */
#include "machine/machine.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <iostream>
#include <map>

#include "app/main_form.h"
#include "app/program_control.h"
#include "catalogue/catalogue_state.h"
#include "machine/invariants.h"
#include "machine/known_faults.h"
#include "machine/steps.h"
#include "platform/unscripted_dialogs.h"

namespace vm::test::machine {

// Gives each mode its enumerator's spelling for reports; "?" is reached only by a value outside
// the seven enumerators, such as one cast from an int.
const char* ArmedName(Armed a) {
  switch (a) {
    case Armed::MoveSurfArmed: return "MoveSurfArmed";
    case Armed::MoveElementSurf: return "MoveElementSurf";
    case Armed::MoveTrainSurf: return "MoveTrainSurf";
    case Armed::InsertedSurf: return "InsertedSurf";
    case Armed::MoveRxArmed: return "MoveRxArmed";
    case Armed::CenterOnCursorArmed: return "CenterOnCursorArmed";
    case Armed::MeasurePending: return "MeasurePending";
  }
  return "?";
}

namespace {

// Only the low three bits of the flags pick the button set, so other bits of the flags are masked
// off; any value not listed, vbOKOnly among them, reads as OK.
QString Buttons(int flags) {
  switch (flags & 7) {
    case vbOKCancel: return QStringLiteral("OK, Cancel");
    case vbAbortRetryIgnore: return QStringLiteral("Abort, Retry, Ignore");
    case vbYesNoCancel: return QStringLiteral("Yes, No, Cancel");
    case vbYesNo: return QStringLiteral("Yes, No");
    case vbRetryCancel: return QStringLiteral("Retry, Cancel");
    default: return QStringLiteral("OK");
  }
}

// An answer outside the seven known ones is shown as its number, so a report still tells what the
// hook returned.
QString AnswerName(int answer) {
  switch (answer) {
    case vbOK: return QStringLiteral("OK");
    case vbCancel: return QStringLiteral("Cancel");
    case vbAbort: return QStringLiteral("Abort");
    case vbRetry: return QStringLiteral("Retry");
    case vbIgnore: return QStringLiteral("Ignore");
    case vbYes: return QStringLiteral("Yes");
    case vbNo: return QStringLiteral("No");
    default: return QString::number(answer);
  }
}

// Splitting at '\r' first and then at '\n' keeps the text before whichever comes first; a line
// over 90 characters keeps 87 plus three dots, so 120 characters become 90.
QString FirstLine(const QString& text) {
  QString line = text.section(QLatin1Char('\r'), 0, 0).section(QLatin1Char('\n'), 0, 0);
  if (line.size() > 90) line = line.left(87) + QStringLiteral("...");
  return line;
}

// The boxes a step met, as a reader would tell them.
QStringList BoxesOf(const ScriptedDialogs& d) {
  QStringList out;
  for (const ScriptedDialogs::Call& c : d.calls()) {
    switch (c.kind) {
      case ScriptedDialogs::Kind::MsgBox:
        // An OK-only box has a single way out, so only its prompt is worth telling; other boxes
        // add the answer they got, such as a prompt followed by No.
        out << ((c.flags & 7) == vbOKOnly ? QStringLiteral("\"%1\"").arg(FirstLine(c.prompt))
                                          : QStringLiteral("\"%1\" %2").arg(FirstLine(c.prompt), AnswerName(c.answer)));
        break;
      case ScriptedDialogs::Kind::InputBox:
        out << QStringLiteral("\"%1\" <- \"%2\"").arg(FirstLine(c.prompt), c.answerText);
        break;
      case ScriptedDialogs::Kind::Beep: out << QStringLiteral("a beep"); break;
      // Any other kind of recorded call is told in general terms, without its details.
      default: out << QStringLiteral("a file or printer dialog"); break;
    }
  }
  return out;
}

// The failures the running test has met so far (a window fixture's assertion, a Qt misuse), and
// the text of the last.
int FailedParts(std::string* last = nullptr) {
  // There is no current test outside a running test, so the count is 0 there.
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  if (!info) return 0;
  int n = 0;
  for (int k = 0; k < info->result()->total_part_count(); ++k) {
    const ::testing::TestPartResult& part = info->result()->GetTestPartResult(k);
    if (!part.failed()) continue;
    ++n;
    // Each failing part overwrites the text, so it ends with the message of the last failure.
    if (last) *last = part.message();
  }
  return n;
}

// The events the window has pending, the timer's replayed click of a new prescription included.
void SettleWindow(MainWindowWidgets& w) {
  Settle();
  // While the form's timer is enabled it may still fire, so this waits up to four times 120 ms;
  // the loop stops early once the timer is off, the form is gone or the program has ended. The
  // second Settle closes what the timer's events opened.
  for (int k = 0; k < 4 && w.form && w.form->Timer1.enabled() && !w.state.app.Ended; ++k) QTest::qWait(120);
  Settle();
}

}  // namespace

// Keeps the invariants behind the forward-declared Checks, so machine.h does not need to include
// invariants.h.
struct Machine::Checks {
  explicit Checks(const Options& o) : invariants(o) {}
  Invariants invariants;
};

Machine::Machine(Options options) : options_(options), checks_(std::make_unique<Checks>(options)) {}

// Going through stop clears the hooks, which capture this, before the window is destroyed.
Machine::~Machine() { stop(); }

void Machine::start() {
  // Stopping first makes a second start replace the old window. The hooks are installed before
  // open, so any box shown while the window opens is answered by them too.
  stop();
  w_ = std::make_unique<MainWindowWidgets>();
  hookDialogs();
  w_->open();
}

void Machine::stop() {
  if (!w_) return;
  // The hooks capture this; clearing them first means nothing shown while the window is torn down
  // calls back into the Machine.
  w_->dialogs.answerBox = nullptr;
  w_->dialogs.answerInput = nullptr;
  w_.reset();
}

void Machine::hookDialogs() {
  ShownDialogs& d = w_->dialogs;
  // Answers with the first of the step's answers whose start the prompt begins with, so their
  // order matters. Between steps (current_ null), or when nothing matches, it records the box's
  // title, buttons and prompt as UnexpectedBox and answers with StoppingAnswer for those buttons.
  d.answerBox = [this](const QString& prompt, int flags, const QString& title) -> std::optional<int> {
    if (current_)
      for (const StepRun::Answer& a : current_->answers)
        if (prompt.startsWith(a.start)) return a.answer;
    unexpected_.push_back({"UnexpectedBox", QStringLiteral("\"%1\" (%2): %3")
                                                .arg(title, Buttons(flags), prompt)
                                                .toStdString()});
    return StoppingAnswer(flags);
  };
  // Each input answer is used once. It is erased when given and its start is kept in answered_, so
  // a second prompt with the same start in the same step falls to the give-up path below instead
  // of getting the same text again.
  d.answerInput = [this](const QString& prompt, const QString& title, const QString&) -> std::optional<QString> {
    if (current_) {
      for (auto it = current_->inputs.begin(); it != current_->inputs.end(); ++it) {
        if (!prompt.startsWith(it->start)) continue;
        const QString text = it->text;
        answered_.push_back(it->start);
        // Erasing invalidates the iterator, so the text is copied first and the function returns
        // at once.
        current_->inputs.erase(it);
        return text;
      }
      // Asked again after its answer was refused: the user gives up.
      for (const QString& start : answered_)
        if (prompt.startsWith(start)) return QString();
    }
    unexpected_.push_back({"UnexpectedBox", QStringLiteral("input box \"%1\": %2").arg(title, prompt).toStdString()});
    // An unexpected input box gets empty text, after being recorded as a violation.
    return QString();
  };
}

void Machine::restart(bool killed) {
  // The data folder is shared, so the new window opens on the files the old one wrote.
  const std::shared_ptr<DataFolder> folder = w_->sharedFolder();
  // A kill of a program that has already ended has nothing left to tear down and goes straight to
  // the plain restart.
  if (killed && !w_->state.app.Ended) {
    // The program ends without its File > Exit: the window goes, the files are closed.
    w_->window.reset();
    // Both grids let go of the database before it is reset, so neither keeps pointing at the
    // closed one.
    w_->form->DataDetail.setDatabase(nullptr);
    w_->form->DataListing.setDatabase(nullptr);
    w_->state.app.ProgramDb.reset();
    app::EndProgram(w_->state);
  }
  stop();
  w_ = std::make_unique<MainWindowWidgets>(folder);
  hookDialogs();
  w_->open();
}

RunResult Machine::runRandom(uint64_t seed, int steps) {
  std::mt19937_64 rng(seed);
  // The generator is seeded once per run, so the same seed and count always draw the same steps;
  // the lambda never returns empty, so exactly `steps` steps run unless a violation or failure
  // stops the run.
  return run([&rng](size_t) { return std::optional<Step>(DrawStep(rng)); }, static_cast<size_t>(steps));
}

RunResult Machine::replay(const std::vector<Step>& steps) {
  // at would throw past the end, but run asks only for indices below steps.size().
  return run([&steps](size_t k) { return std::optional<Step>(steps.at(k)); }, steps.size());
}

RunResult Machine::run(const std::function<std::optional<Step>(size_t)>& next, size_t count) {
  const auto began = std::chrono::steady_clock::now();
  RunResult result;
  // The invariants broken at the last check, each with whether its breaking was a known fault: a
  // violation counts when its invariant breaks, not again while it stays broken.
  std::map<std::string, bool> brokenBefore;
  // Returns whether the run must stop. In survey mode, each newly broken invariant is kept once
  // per step kind. Otherwise a known fault passes once per fault when allowKnown is set, and the
  // first other new violation becomes the run's violation at step `at`.
  const auto judge = [&](std::vector<Violation> found, size_t at, int kind) {
    std::map<std::string, bool> broken;
    bool stop = false;
    for (Violation& v : found) {
      if (broken.count(v.invariant)) continue;  // its other violations at this check are the same finding
      // An invariant still broken since the last check keeps the known flag it was given when it
      // first broke.
      if (const auto was = brokenBefore.find(v.invariant); was != brokenBefore.end()) {
        broken[v.invariant] = was->second;
        continue;
      }
      const KnownFault* known = KnownFaultOf(v, kind);
      broken[v.invariant] = known != nullptr;
      if (options_.survey) {
        const bool seen = std::any_of(result.found.begin(), result.found.end(), [&](const Found& f) {
          return f.violation.invariant == v.invariant && f.kind == kind;
        });
        if (!seen) result.found.push_back({v, at, kind});
        continue;
      }
      if (known && options_.allowKnown) {
        const bool seen = std::any_of(result.known.begin(), result.known.end(),
                                      [&](const Found& f) { return KnownFaultOf(f.violation, f.kind) == known; });
        if (!seen) result.known.push_back({v, at, kind});
        continue;
      }
      if (!stop) {
        result.violation = std::move(v);
        result.at = at;
        stop = true;
      }
    }
    // Invariants that held at this check drop out of the map, so one that breaks again later
    // counts anew.
    brokenBefore = broken;
    return stop;
  };

  start();
  // A fatal failure while the window opens ends the run with an empty result.
  if (::testing::Test::HasFatalFailure()) return result;
  SettleWindow(*w_);
  result.startedOn = w_->state.catalogue.CurRxName;
  // before starts as the opened window, so the start check compares the state with itself; kind -1
  // marks what is found there.
  Snapshot before = TakeSnapshot(*w_);
  {
    StepRun startRun;
    startRun.text = QStringLiteral("start");
    // A violation at the start ends the run before any step, with at 0.
    if (judge(checks_->invariants.check(*w_, startRun, before, before), 0, -1)) return result;
  }
  for (size_t k = 0; k < count; ++k) {
    const std::optional<Step> step = next(k);
    if (!step) break;
    StepRun run;
    // Counts the failures before the step; a higher count afterwards means the step itself failed
    // a test assertion, such as a window fixture's check.
    const int failuresBefore = FailedParts();
    unexpected_.clear();
    answered_.clear();
    w_->dialogs.clear();
    // The hooks read the step's answers until after settling, so boxes raised by events the step
    // left pending are still answered from it.
    current_ = &run;
    // The step's kind indexes the catalogue; at throws for a kind outside it.
    Catalogue().at(static_cast<size_t>(step->kind)).run(*this, *step, run);
    SettleWindow(*w_);
    current_ = nullptr;
    // The step is recorded before any check, so a result's steps include the one that broke the
    // run, which Report and the shrinker rely on.
    result.steps.push_back({*step, run.text, BoxesOf(w_->dialogs)});
    if (options_.verbose)
      std::cout << "  " << (k + 1) << ". " << run.text.toStdString() << std::endl;
    else if (options_.progressEvery > 0 && (k + 1) % static_cast<size_t>(options_.progressEvery) == 0)
      std::cout << (k + 1) << " steps, " << result.known.size() + result.found.size() << " violation(s) so far"
                << std::endl;
    std::string failure;
    // A test failure ends the run at once, before any snapshot or invariant is taken.
    if (FailedParts(&failure) > failuresBefore) {
      result.violation = Violation{"TestFailure", "the step failed the test: " + failure};
      result.at = k + 1;
      break;
    }
    const Snapshot after = TakeSnapshot(*w_);
    // Unanswered boxes are judged together with the invariants' findings at this step.
    std::vector<Violation> found = unexpected_;
    const std::vector<Violation> checked = checks_->invariants.check(*w_, run, before, after);
    found.insert(found.end(), checked.begin(), checked.end());
    // The next step is compared against this step's after-state.
    before = after;
    if (judge(std::move(found), k + 1, step->kind)) break;
  }
  // Wall-clock time of the whole run, the window's opening included.
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  return result;
}

// Numbers the steps from 1 and indents each step's boxes under it, one line per box.
QString DescribeSteps(const std::vector<StepRecord>& steps) {
  QString out;
  for (size_t k = 0; k < steps.size(); ++k) {
    out += QStringLiteral("  %1. %2\n").arg(k + 1).arg(steps[k].text);
    for (const QString& box : steps[k].boxes) out += QStringLiteral("       box: %1\n").arg(box);
  }
  return out;
}

}  // namespace vm::test::machine
