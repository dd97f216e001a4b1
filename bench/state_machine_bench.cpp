// The main window's state machine run long (tests/state_machine): 10,000 steps by default from
// the seed given, every invariant checked after each step, in the real window offscreen. It
// prints the known faults it met, the steps per second, and for a violation the shortest
// sequence of steps that shows it (replayed from fresh data folders).
//
//   bench_state_machine --seed=7 [--steps=20000] [--verbose] [--no-shrink] [--strict] [--survey]
//
// Run briefly with the tests (VELMORA_BENCH_BRIEF set, brief_run.h) it takes 40 steps unless
// --steps says otherwise. --strict fails on the known faults too (machine/known_faults.h); --verbose prints each step
// as it runs; --survey goes on past every violation and reports each invariant broken after
// each kind of step, shrunk. Its exit status is 1 after a violation.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <cstdlib>
#include <iostream>
#include <string>

#include "brief_run.h"
#include "machine/known_faults.h"
#include "machine/machine.h"
#include "machine/shrink.h"
#include "platform/unscripted_dialogs.h"
#include "support/qt_warnings.h"

namespace {

using namespace vm::test::machine;

uint64_t gSeed = 1;
int gSteps = 0;  // 0: 10,000, or 40 in a brief run
bool gVerbose = false, gShrink = true, gStrict = false, gSurvey = false;

void PrintKnown(const RunResult& r) {
  for (const Found& k : r.known)
    std::cout << "Known fault (" << KnownFaultOf(k.violation, k.kind)->name << "), " << k.violation.invariant << " after step "
              << k.at << ":\n  " << k.violation.detail << "\n";
}

// A violation shrunk and printed (failing the run).
void ShrinkAndReport(const RunResult& r, const Found& target, const Options& options) {
  if (!gShrink || target.violation.invariant == "TestFailure") {
    ADD_FAILURE() << Report(target.violation, r, target.at);
    return;
  }
  const Shrunk shrunk = ShrinkRun(r.steps, target, options, 600);
  if (shrunk.run.violation)
    ADD_FAILURE() << "Shrunk in " << shrunk.replays << " replays from " << target.at << " steps.\n"
                  << Report(*shrunk.run.violation, shrunk.run, shrunk.run.at);
  else
    ADD_FAILURE() << "Not shown again by a replay from a fresh data folder.\n" << Report(target.violation, r, target.at);
}

TEST(StateMachineBench, Run) {
  Options options;
  options.verbose = gVerbose;
  options.progressEvery = 500;
  options.allowKnown = !gStrict;
  options.survey = gSurvey;
  RunResult r;
  {
    Machine m(options);
    r = m.runRandom(gSeed, gSteps > 0 ? gSteps : vm::bench::BriefRun() ? 40 : 10000);
  }
  std::cout << "Seed " << gSeed << ": " << r.steps.size() << " steps in " << r.seconds << " s ("
            << (r.seconds > 0 ? static_cast<double>(r.steps.size()) / r.seconds : 0) << " steps/s)\n";
  PrintKnown(r);
  if (gSurvey) {
    std::cout << r.found.size() << " violation(s) found\n";
    for (const Found& f : r.found) {
      const bool known = KnownFaultOf(f.violation, f.kind) != nullptr;
      std::cout << (known ? "known: " : "new: ") << f.violation.invariant << " after step " << f.at << "\n";
      if (!known || gStrict) ShrinkAndReport(r, f, options);
    }
    return;
  }
  if (!r.violation) return;
  const int kind = r.at > 0 ? r.steps[r.at - 1].step.kind : -1;
  ShrinkAndReport(r, Found{*r.violation, r.at, kind}, options);
}

bool Flag(const std::string& arg, const char* name, std::string* value = nullptr) {
  const std::string prefix = std::string("--") + name;
  if (value && arg.rfind(prefix + "=", 0) == 0) {
    *value = arg.substr(prefix.size() + 1);
    return true;
  }
  return !value && arg == prefix;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    std::string v;
    if (Flag(arg, "seed", &v)) gSeed = std::stoull(v);
    else if (Flag(arg, "steps", &v)) gSteps = std::stoi(v);
    else if (Flag(arg, "verbose")) gVerbose = true;
    else if (Flag(arg, "no-shrink")) gShrink = false;
    else if (Flag(arg, "strict")) gStrict = true;
    else if (Flag(arg, "survey")) gSurvey = true;
    else {
      std::cerr << "unknown argument " << arg << "\n";
      return 2;
    }
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QString runtimeDir;
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    runtimeDir = QDir::tempPath() + "/velmora-xdg-" + QString::number(QCoreApplication::applicationPid());
    QDir().mkpath(runtimeDir);
    QFile::setPermissions(runtimeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtimeDir.toUtf8());
  }
  // The machine answers every question itself; one it did not expect is its finding, not a
  // failure of the harness.
  vm::SetUnscriptedHandler([](const QString& box) { ADD_FAILURE() << "A " << box.toStdString(); });
  int result = 0;
  {
    QApplication app(argc, argv);
    vm::test::FailOnQtMisuse();
    result = RUN_ALL_TESTS();
  }
  if (!runtimeDir.isEmpty()) QDir(runtimeDir).removeRecursively();
  return result;
}
