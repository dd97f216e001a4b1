#pragma once
// Dialogs for tests: answers from a queue (OK when empty) and records every message.
#include <QStringList>
#include <deque>

#include "platform/dialogs.h"

namespace vm::test {

class RecordingDialogs : public Dialogs {
 public:
  std::deque<int> answers;
  QStringList texts;
  QStringList titles;
  std::vector<int> flags;

  int msgBox(const QString& prompt, int f, const QString& title) override {
    texts << prompt;
    titles << title;
    flags.push_back(f);
    if (answers.empty()) return vbOK;
    int a = answers.front();
    answers.pop_front();
    return a;
  }
  QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
  QString openFile(const QString&, const QString&, const QString&) override { return {}; }
  QString saveFile(const QString&, const QString&, const QString&, const QString&) override { return {}; }
};

}  // namespace vm::test
