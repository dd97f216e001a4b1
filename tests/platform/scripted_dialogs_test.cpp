#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/scripted_dialogs.h"

using namespace vm;

namespace {

TEST(ScriptedDialogs, UnansweredMessageBoxesGiveTheirDefaultButton) {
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

}  // namespace
