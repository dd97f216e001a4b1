#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/scripted_dialogs.h"
#include "platform/unscripted_dialogs.h"

using namespace vm;

namespace {

// The unscripted-box handler of the tests' main replaced for a while: by none (the dialogs of a
// program without tests), or by one that keeps what it was told.
class HandlerSwap {
 public:
  explicit HandlerSwap(UnscriptedHandler h) : old_(SetUnscriptedHandler(std::move(h))) { ResetUnscriptedCount(); }
  ~HandlerSwap() {
    SetUnscriptedHandler(std::move(old_));
    ResetUnscriptedCount();
  }

 private:
  UnscriptedHandler old_;
};

TEST(ScriptedDialogs, UnansweredMessageBoxesGiveTheirDefaultButtonWithoutAHandler) {
  HandlerSwap none{nullptr};
  struct Row { int flags; int expected; const char* why; };
  const Row rows[] = {
      {vbOKOnly, vbOK, "OK only"},
      {vbOKOnly | vbInformation, vbOK, "OK only with icon"},
      {vbOKCancel, vbOK, "first button"},
      {vbOKCancel | vbDefaultButton2, vbCancel, "second button"},
      {vbYesNo | vbQuestion, vbYes, "yes first"},
      {vbYesNo | vbDefaultButton2, vbNo, "no by default"},
      {vbYesNoCancel | vbDefaultButton3, vbCancel, "third button"},
      {vbAbortRetryIgnore | vbDefaultButton2, vbRetry, "retry"},
      {vbRetryCancel, vbRetry, "retry first"},
      {vbYesNo | vbDefaultButton3, vbYes, "no third button: the first"},
  };
  ScriptedDialogs dialogs;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.why);
    EXPECT_EQ(dialogs.msgBox("Sure?", r.flags), r.expected);
  }
}

TEST(ScriptedDialogs, AnswersFromQueuesAndRecordsEveryCall) {
  HandlerSwap none{nullptr};
  ScriptedDialogs dialogs;
  dialogs.queueMsgBox(vbNo);
  dialogs.queueInputBox("Triplet");
  dialogs.queueOpenFile("/tmp/a.lgf");
  EXPECT_EQ(dialogs.pendingAnswers(), 3);

  EXPECT_EQ(dialogs.msgBox("Overwrite existing design?", vbYesNoCancel | vbInformation), vbNo);
  EXPECT_EQ(dialogs.inputBox("Name of the new design", "New Rx", "Untitled"), "Triplet");
  EXPECT_EQ(dialogs.inputBox("Again", "New Rx", "Untitled"), "Untitled");
  dialogs.beep();
  EXPECT_EQ(dialogs.openFile("Link", "Lens files (*.lgf)", "/data"), "/tmp/a.lgf");
  EXPECT_EQ(dialogs.saveFile("Export", "Lens files (*.lxf)", "/data", "x.lxf"), "");
  EXPECT_EQ(dialogs.msgBox("Done."), vbOK);
  EXPECT_EQ(dialogs.pendingAnswers(), 0);

  ASSERT_EQ(dialogs.calls().size(), 7u);
  const auto& first = dialogs.calls()[0];
  EXPECT_EQ(first.kind, ScriptedDialogs::Kind::MsgBox);
  EXPECT_EQ(first.title, "Velmora");
  EXPECT_EQ(first.flags, vbYesNoCancel | vbInformation);
  EXPECT_EQ(first.answer, vbNo);
  const auto inputs = dialogs.calls(ScriptedDialogs::Kind::InputBox);
  ASSERT_EQ(inputs.size(), 2u);
  EXPECT_EQ(inputs[1].title, "New Rx");
  EXPECT_EQ(inputs[1].defaultText, "Untitled");
  const auto save = dialogs.calls(ScriptedDialogs::Kind::SaveFile).at(0);
  EXPECT_EQ(save.filter, "Lens files (*.lxf)");
  EXPECT_EQ(save.dir, "/data");
  EXPECT_EQ(save.defaultText, "x.lxf");
  EXPECT_EQ(dialogs.messages(), QStringList({"Overwrite existing design?", "Done."}));
  EXPECT_EQ(dialogs.lastPrompt(), "Done.");
  EXPECT_EQ(dialogs.lastTitle(), "Velmora");
  EXPECT_EQ(dialogs.lastFlags(), vbOKOnly);
  EXPECT_EQ(dialogs.beepCount(), 1);

  dialogs.clear();
  EXPECT_TRUE(dialogs.calls().empty());
  EXPECT_EQ(dialogs.lastPrompt(), "");
}

TEST(ScriptedDialogs, AnAnswerTheBoxCannotGiveIsATestMistake) {
  ScriptedDialogs dialogs;
  dialogs.queueMsgBox(vbYes);
  EXPECT_THROW(dialogs.msgBox("Saved.", vbOKOnly), std::logic_error);
}

// Under the tests' handler a box that asks something nobody scripted is reported with its
// title and text and answered so that the asking stops; OK-only boxes ask nothing.
TEST(ScriptedDialogs, AnUnscriptedQuestionIsReportedAndAnsweredToStop) {
  QStringList told;
  HandlerSwap keep{[&told](const QString& box) { told << box; }};
  ScriptedDialogs dialogs;
  EXPECT_EQ(dialogs.msgBox("Saved.", vbOKOnly | vbInformation), vbOK);
  EXPECT_EQ(dialogs.msgBox("Save the changes?", vbYesNoCancel | vbQuestion, "Exit"), vbCancel);
  EXPECT_EQ(dialogs.inputBox("Name of the new design", "New Rx", "Untitled"), "");
  EXPECT_EQ(told, QStringList({"message box \"Exit\" that the test did not script: Save the changes?",
                               "input box \"New Rx\" that the test did not script: Name of the new design"}));
  // The stopping answer of each button group.
  const struct { int flags; int expected; } rows[] = {{vbOKCancel, vbCancel}, {vbYesNo | vbDefaultButton1, vbNo},
                                                      {vbYesNoCancel, vbCancel}, {vbAbortRetryIgnore, vbAbort},
                                                      {vbRetryCancel, vbCancel}, {vbOKOnly, vbOK}};
  for (const auto& r : rows) EXPECT_EQ(StoppingAnswer(r.flags), r.expected) << r.flags;
  // A scripted answer is no report.
  ResetUnscriptedCount();
  dialogs.clear();
  told.clear();
  dialogs.queueMsgBox(vbYes);
  dialogs.queueInputBox("Triplet");
  EXPECT_EQ(dialogs.msgBox("Overwrite?", vbYesNo), vbYes);
  EXPECT_EQ(dialogs.inputBox("Name", "New Rx", "Untitled"), "Triplet");
  EXPECT_TRUE(told.isEmpty());
}

// A loop that asks again until it gets an answer it likes (here: never, as "" and the default
// are both refused) ends at the third unscripted box with UnscriptedDialog, and keeps ending
// there: the loop cannot run on and fill the memory.
TEST(ScriptedDialogs, AQuestionAskedForEverEndsTheTest) {
  QStringList told;
  HandlerSwap keep{[&told](const QString& box) { told << box; }};
  ScriptedDialogs dialogs;
  int asked = 0;
  auto askForEver = [&] {
    for (;;) {
      ++asked;
      if (dialogs.inputBox("Thickness?", "Edit", "0").toInt() > 0) return;
      dialogs.msgBox("Not a thickness.", vbOKOnly);
    }
  };
  EXPECT_THROW(askForEver(), UnscriptedDialog);
  EXPECT_EQ(asked, kUnscriptedLimit);
  EXPECT_EQ(told.size(), kUnscriptedLimit);
  EXPECT_THROW(askForEver(), UnscriptedDialog);
  EXPECT_EQ(asked, kUnscriptedLimit + 1);

  // OK-only boxes in a loop of their own end at the runaway limit.
  ScriptedDialogs boxes;
  int shown = 0;
  EXPECT_THROW(
      for (;;) {
        boxes.msgBox("Not a thickness.");
        ++shown;
      },
      UnscriptedDialog);
  EXPECT_EQ(shown, kRunawayLimit);
  EXPECT_EQ(boxes.calls().size(), static_cast<size_t>(kRunawayLimit));
}

}  // namespace
