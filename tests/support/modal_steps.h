#pragma once
// Acting on the modal windows a command opens (file dialogs, message boxes), in order, as a
// person would: each step runs once a modal window is up, and says whether it acted on it
// (false: wait for the next one). Steps left when the object goes away, or a modal window still
// up after the time limit, fail the test; the window is closed so that the test ends.
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <vector>

class QWidget;

namespace vm::test {

using ModalStep = std::function<bool(QWidget* modal)>;

class ModalSteps {
 public:
  explicit ModalSteps(std::vector<ModalStep> steps, int limitMs = 10000);
  ~ModalSteps();
  ModalSteps(const ModalSteps&) = delete;
  ModalSteps& operator=(const ModalSteps&) = delete;

 private:
  void tick();
  std::vector<ModalStep> steps_;
  size_t next_ = 0;
  bool posted_ = false;
  int waitedMs_ = 0;
  int limitMs_;
  QTimer timer_;
};

// In a file dialog: the name field emptied, the name typed key by key, the completion list put
// away, then Return.
ModalStep TypeFileName(const QString& name);
// In a message box: its text kept in *text, then its default button pressed with Return.
ModalStep ReadMessage(QString* text);

}  // namespace vm::test
