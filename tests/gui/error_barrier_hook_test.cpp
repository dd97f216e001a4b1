// The barrier's hook after each outermost call (the program's check of what is shown or armed):
// it runs once when the outermost call returns, also after an error was shown, never after a call
// made inside it (the event loop of a message box), and an error in it is shown as any other.
#include <gtest/gtest.h>

#include <QStringList>

#include "gui/error_barrier.h"
#include "platform/runtime_error.h"
#include "platform/scripted_dialogs.h"

namespace vm {
namespace {

TEST(ErrorBarrierHook, RunsOnceAfterTheOutermostCallOnly) {
  ScriptedDialogs dialogs;
  gui::ErrorBarrier barrier(dialogs);
  QStringList seen;
  barrier.setAfterOutermost([&] { seen << "hook"; });

  barrier.run([&] {
    seen << "outer";
    barrier.run([&] { seen << "inner"; });  // as an event of a message box's own loop
    seen << "outer again";
  });
  EXPECT_EQ(seen, (QStringList{"outer", "inner", "outer again", "hook"}));

  seen.clear();
  barrier.run([&] { throw RuntimeError(5, "Invalid procedure call or argument"); });
  EXPECT_EQ(seen, QStringList{"hook"});
  EXPECT_EQ(dialogs.messages(), QStringList{"Run-time error '5':\r\n\r\nInvalid procedure call or argument"});
}

TEST(ErrorBarrierHook, AnErrorInTheHookIsShownAndTheNextCallRuns) {
  ScriptedDialogs dialogs;
  gui::ErrorBarrier barrier(dialogs);
  int calls = 0;
  barrier.setAfterOutermost([&] { throw RuntimeError(3021, "No current record."); });
  barrier.run([&] { ++calls; });
  barrier.run([&] { ++calls; });
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(dialogs.messages(), (QStringList{"Run-time error '3021':\r\n\r\nNo current record.",
                                             "Run-time error '3021':\r\n\r\nNo current record."}));
}

}  // namespace
}  // namespace vm
