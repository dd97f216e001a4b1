#include "support/modal_steps.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

namespace vm::test {

namespace {
constexpr int kTickMs = 20;
}

ModalSteps::ModalSteps(std::vector<ModalStep> steps, int limitMs) : steps_(std::move(steps)), limitMs_(limitMs) {
  QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
  timer_.start(kTickMs);
}

ModalSteps::~ModalSteps() {
  timer_.stop();
  EXPECT_EQ(next_, steps_.size()) << "steps not taken: the modal windows expected did not all come up";
}

void ModalSteps::tick() {
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal) return;
  waitedMs_ += kTickMs;
  if (waitedMs_ >= limitMs_) {
    ADD_FAILURE() << "a modal window was left up: " << modal->windowTitle().toStdString();
    modal->close();
    waitedMs_ = 0;
    return;
  }
  if (posted_ || next_ >= steps_.size()) return;
  // The step runs from a timer of its own: a step may open the next modal window and wait in it
  // (a refused name brings up its message inside the dialog's accept), and Qt does not run this
  // timer again while its own handler waits. The step is counted as taken before it runs, so
  // that the steps after it can run from within it, and given back when it did nothing.
  const size_t step = next_++;
  posted_ = true;
  QTimer::singleShot(0, &timer_, [this, step] {
    posted_ = false;
    QWidget* now = QApplication::activeModalWidget();
    if (now && steps_[step](now)) {
      waitedMs_ = 0;
    } else if (next_ == step + 1) {
      next_ = step;
    }
  });
}

ModalStep TypeFileName(const QString& name) {
  return [name](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (!dialog || !dialog->isVisible()) return false;
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!edit) return false;
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, name);
    // A completion list the dialog offers for a name it knows is put away, as a person would.
    if (QWidget* popup = QApplication::activePopupWidget()) QTest::keyClick(popup, Qt::Key_Escape);
    QTest::keyClick(edit, Qt::Key_Return);
    return true;
  };
}

ModalStep ReadMessage(QString* text) {
  return [text](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box || !box->isVisible()) return false;
    *text = box->detailedText().isEmpty() ? box->text() : box->detailedText();
    QTest::keyClick(box, Qt::Key_Return);
    return true;
  };
}

}  // namespace vm::test
