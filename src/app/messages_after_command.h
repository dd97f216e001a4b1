#pragma once
// The messages a command tells while its transaction is open, shown once it has ended: a box
// waits for the user for as long as the user likes, and a transaction open meanwhile would keep
// the lens file locked for every other program. Made before the command's CommandTransaction, so
// that it outlives it; a question (any box with more than one button, an input box, a file
// dialog) is asked at once, the messages held before it shown first to keep their order.
#include <QString>
#include <vector>

#include "app/app_state.h"
#include "platform/dialogs.h"

namespace vm::app {

class MessagesAfterCommand : public Dialogs {
 public:
  explicit MessagesAfterCommand(AppState& state);
  // Shows what was held through the dialogs it stood in for, which answer again.
  ~MessagesAfterCommand() override;
  MessagesAfterCommand(const MessagesAfterCommand&) = delete;
  MessagesAfterCommand& operator=(const MessagesAfterCommand&) = delete;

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
  std::vector<Held> held_;
};

}  // namespace vm::app
