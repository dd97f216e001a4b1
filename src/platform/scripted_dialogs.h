#pragma once
// Dialogs for tests: answers come from queues that the test fills beforehand, and every call
// is recorded with its title, text and flags so that tests assert the program's exact words.
//
// Without a queued answer a box that asks something goes to the unscripted-box handler, when
// one is installed (platform/unscripted_dialogs.h: the tests fail); with none, it gets its
// default button or default text. OK-only boxes give OK; file dialogs "" (cancelled).
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/dialogs.h"

namespace vm {

class ScriptedDialogs : public Dialogs {
 public:
  enum class Kind { MsgBox, InputBox, OpenFile, SaveFile, Beep, Printer };
  struct Call {
    Kind kind = Kind::MsgBox;
    QString title;
    QString prompt;       // message or input-box prompt; empty for file dialogs and beeps
    int flags = 0;        // message-box flags
    QString defaultText;  // input box default text, save dialog default name
    QString filter;       // file dialogs
    QString dir;          // file dialogs
    QString answerText;   // what an input box or file dialog returned
    int answer = 0;       // what a message box returned
    bool masked = false;  // an input box that masks what is typed (passwordBox)
    int filterIndex = 0;  // saveFileFiltered: the filter offered first (1 = the first)
  };
  // What the user chooses in the printer dialog: OK with these settings (a pdfFile of "" keeps
  // the printer's destination), or Cancel (nullopt).
  struct PrinterAnswer {
    int16_t copies = 1;
    int16_t orientation = 1;  // 1 portrait, 2 landscape
    QString pdfFile;
  };

  // Queue answers, consumed first in first out per kind of dialog.
  void queueMsgBox(int answer) { msgAnswers_.push_back(answer); }
  void queueInputBox(const QString& text) { inputAnswers_.push_back(text); }
  void queueOpenFile(const QString& path) { openAnswers_.push_back(path); }
  // filterIndex: the filter "chosen" in a saveFileFiltered dialog; 0 keeps the one offered.
  void queueSaveFile(const QString& path, int filterIndex = 0) {
    saveAnswers_.push_back(path);
    saveFilterAnswers_.push_back(filterIndex);
  }
  void queuePrinter(std::optional<PrinterAnswer> answer) { printerAnswers_.push_back(std::move(answer)); }
  // Answers queued but not yet asked for (a test usually expects 0 at its end).
  int pendingAnswers() const;

  int msgBox(const QString& prompt, int flags = vbOKOnly, const QString& title = kAppTitle) override;
  QString inputBox(const QString& prompt, const QString& title = kAppTitle,
                   const QString& defaultText = {}) override;
  // Answered from the input-box queue; recorded as an input box with masked set.
  QString passwordBox(const QString& prompt, const QString& title = kAppTitle) override;
  QString openFile(const QString& title, const QString& filter, const QString& dir = {}) override;
  QString saveFile(const QString& title, const QString& filter, const QString& dir = {},
                   const QString& defaultName = {}) override;
  QString saveFileFiltered(const QString& title, const QString& filter, const QString& dir,
                           const QString& defaultName, int& filterIndex) override;
  void beep() override;
  // Answered from the printer queue; without a queued answer the dialog is cancelled. The
  // call's flags record the copies and answer vbOK or vbCancel.
  bool showPrinter(Printer& printer) override;

  // What was asked, in order.
  const std::vector<Call>& calls() const { return calls_; }
  std::vector<Call> calls(Kind kind) const;
  // The prompts of all message boxes, in order.
  QStringList messages() const;
  // The last message box or input box; empty values when there was none.
  QString lastPrompt() const;
  QString lastTitle() const;
  int lastFlags() const;
  int beepCount() const;
  void clear();

  // The answer a message box with these flags gives when nobody picks a button.
  static int defaultAnswer(int flags);

 private:
  const Call* lastBox() const;
  std::vector<Call> calls_;
  std::deque<int> msgAnswers_;
  std::deque<QString> inputAnswers_, openAnswers_, saveAnswers_;
  std::deque<int> saveFilterAnswers_;  // one per saveAnswers_ entry
  std::deque<std::optional<PrinterAnswer>> printerAnswers_;
};

}  // namespace vm
