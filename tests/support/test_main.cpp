#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>

#include "platform/unscripted_dialogs.h"
#include "support/qt_warnings.h"

namespace {

// Each test gets its own count of unscripted boxes.
class UnscriptedCountPerTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { vm::ResetUnscriptedCount(); }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Test discovery runs the binary without the test environment: never need a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt wants a private runtime folder; one per process, removed again at exit.
  QString runtimeDir;
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    runtimeDir = QDir::tempPath() + "/velmora-xdg-" + QString::number(QCoreApplication::applicationPid());
    QDir().mkpath(runtimeDir);
    QFile::setPermissions(runtimeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtimeDir.toUtf8());
  }
  // A box that asks what the test did not script fails the test, naming the box; the answer
  // it then gets stops the asking, and a few of them end the test (platform/unscripted_dialogs.h).
  vm::SetUnscriptedHandler([](const QString& box) { ADD_FAILURE() << "A " << box.toStdString(); });
  ::testing::UnitTest::GetInstance()->listeners().Append(new UnscriptedCountPerTest);
  int result = 0;
  {
    QApplication app(argc, argv);
    vm::test::FailOnQtMisuse();
    result = RUN_ALL_TESTS();
  }
  if (!runtimeDir.isEmpty()) QDir(runtimeDir).removeRecursively();
  return result;
}
