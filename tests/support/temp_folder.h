#pragma once
// A fresh folder per test, removed afterwards.
#include <QString>
#include <QTemporaryDir>

namespace vm::test {

class TempFolder {
 public:
  TempFolder() : dir_(QDir::tempPath() + "/velmora-test-XXXXXX") {}
  QString path() const { return dir_.path(); }
  QString file(const QString& name) const { return dir_.filePath(name); }

 private:
  QTemporaryDir dir_;
};

// Folder under the build tree where tests leave PNG and PDF files for a person to look at.
QString outputDir();

}  // namespace vm::test
