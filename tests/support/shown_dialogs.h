#pragma once
// Scripted dialogs that can also show each message box as the program shows it: a real modal
// box (gui::QtDialogs) that takes the keyboard from the window, so that a cell being typed into
// loses its focus, and that runs its own event loop until it is answered. The box is answered
// with its default button once it shows; the answer the program gets is the scripted one.
#include <QString>
#include <functional>
#include <optional>

#include "gui/qt_dialogs.h"
#include "platform/scripted_dialogs.h"

namespace vm::test {

class ShownDialogs : public ScriptedDialogs {
 public:
  // Show the message boxes (off: answered from the script only, as ScriptedDialogs).
  void showBoxes(bool on) { show_ = on; }
  // Runs while a shown box is up, before it is answered (to look at the window behind it).
  std::function<void()> whileShown;
  // The most boxes that were up at the same time.
  int mostBoxesAtOnce() const { return most_; }
  // Answers by what is asked, for a test that cannot know beforehand which questions come (a
  // sequence of commands drawn at random): a message box of more than one button or an input
  // box is first handed to these, and an answer they give is the box's, recorded as a queued
  // one would be; nullopt leaves the box to the queues. Meant for a test that queues nothing.
  std::function<std::optional<int>(const QString& prompt, int flags, const QString& title)> answerBox;
  std::function<std::optional<QString>(const QString& prompt, const QString& title, const QString& defaultText)>
      answerInput;

  int msgBox(const QString& prompt, int flags = vbOKOnly, const QString& title = kAppTitle) override;
  QString inputBox(const QString& prompt, const QString& title = kAppTitle, const QString& defaultText = {}) override;

 private:
  gui::QtDialogs real_;
  bool show_ = false;
  int up_ = 0;
  int most_ = 0;
};

}  // namespace vm::test
