#pragma once
// Qt's warnings that tell of a fault in how the program drives Qt's widgets (an item view asked
// to close or commit an editor it no longer holds: the path an earlier crash took). The test
// runner installs FailOnQtMisuse once, so that every test that makes Qt print one fails;
// QtWarnings records them instead, for a test that asserts on them itself.
#include <QString>
#include <QStringList>

namespace vm::test {

// Whether a message of Qt's is one of those warnings.
bool IsQtMisuseWarning(const QString& message);

// Installs the runner's message handler: a misuse warning fails the running test.
void FailOnQtMisuse();

// The misuse warnings Qt prints while it lives, recorded instead of failing the test.
class QtWarnings {
 public:
  QtWarnings();
  ~QtWarnings();
  QtWarnings(const QtWarnings&) = delete;
  QtWarnings& operator=(const QtWarnings&) = delete;
  const QStringList& misuse() const { return misuse_; }
  void note(const QString& message) { misuse_ << message; }

 private:
  QStringList misuse_;
  QtWarnings* outer_;
};

}  // namespace vm::test
