#pragma once
// The messages told while a command's transaction is open, shown once it has ended: a box waits
// for the user for as long as the user likes, and a transaction open meanwhile would keep the
// lens file locked for every other program. Held by the command's CommandTransaction, which
// stands it in for the dialogs while its transaction is open. A question (any box with more than
// one button, an input box, a file dialog) cannot wait for its answer: it is asked at once, the
// messages held before it shown first to keep their order; a command asks its questions before
// its transaction begins or between two of them.
#include <QString>
#include <vector>

#include "app/app_state.h"
#include "platform/dialogs.h"

namespace vm::app {

class HeldMessages : public Dialogs {
 public:
  // Stands in for the state's dialogs from now on.
  explicit HeldMessages(AppState& state);
  // release(), when it has not run.
  ~HeldMessages() override;
  HeldMessages(const HeldMessages&) = delete;
  HeldMessages& operator=(const HeldMessages&) = delete;

  // Puts the dialogs it stood in for back and shows through them what was held, in order.
  void release();

  int msgBox(const QString& prompt, int flags = vbOKOnly, const QString& title = kAppTitle) override;
  QString inputBox(const QString& prompt, const QString& title = kAppTitle, const QString& defaultText = {}) override;
  QString openFile(const QString& title, const QString& filter, const QString& dir = {}) override;
  QString saveFile(const QString& title, const QString& filter, const QString& dir = {},
                   const QString& defaultName = {}) override;
  QString saveFileFiltered(const QString& title, const QString& filter, const QString& dir,
                           const QString& defaultName, int& filterIndex) override;
  QString passwordBox(const QString& prompt, const QString& title = kAppTitle) override;
  void beep() override;
  bool showPrinter(Printer& printer) override;

 private:
  struct Held {
    QString prompt;
    int flags;
    QString title;
  };
  void showHeld();
  AppState& state_;
  Dialogs* shown_;
  bool released_ = false;
  std::vector<Held> held_;
};

}  // namespace vm::app
