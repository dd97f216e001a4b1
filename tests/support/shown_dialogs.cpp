/*
 * A message box is first offered to answerBox unless it is OK-only, and the answer comes from the
 * script in every case. When showing is on, the real box is shown and blocks, while a timer clicks
 * its default button; up_ and most_ track how many boxes are nested at once.
 */
#include "support/shown_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

namespace vm::test {

int ShownDialogs::msgBox(const QString& prompt, int flags, const QString& title) {
  // The low three flag bits select the buttons; OK-only boxes never reach answerBox.
  if (answerBox && (flags & 7) != vbOKOnly)
    if (const std::optional<int> a = answerBox(prompt, flags, title)) queueMsgBox(*a);
  // The scripted answer is taken before anything is shown, so the real box's button never changes
  // it.
  const int answer = ScriptedDialogs::msgBox(prompt, flags, title);
  if (!show_) return answer;
  ++up_;
  most_ = std::max(most_, up_);
  // Answered once it is up and the window behind it had its events (the focus it lost).
  QTimer::singleShot(20, qApp, [this] {
    // QPointer because whileShown may close or delete the box before the click.
    QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    if (whileShown) whileShown();
    if (box && box->defaultButton()) box->defaultButton()->click();
  });
  // Blocks in the box's own event loop until the timer clicks it.
  real_.msgBox(prompt, flags, title);
  --up_;
  return answer;
}

QString ShownDialogs::inputBox(const QString& prompt, const QString& title, const QString& defaultText) {
  if (answerInput)
    if (const std::optional<QString> a = answerInput(prompt, title, defaultText)) queueInputBox(*a);
  return ScriptedDialogs::inputBox(prompt, title, defaultText);
}

}  // namespace vm::test
