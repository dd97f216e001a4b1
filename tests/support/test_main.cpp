#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>

#include "support/qt_warnings.h"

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
  int result = 0;
  {
    QApplication app(argc, argv);
    vm::test::FailOnQtMisuse();
    result = RUN_ALL_TESTS();
  }
  if (!runtimeDir.isEmpty()) QDir(runtimeDir).removeRecursively();
  return result;
}
