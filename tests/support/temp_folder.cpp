/*
 * Returns the build-tree output folder for tests, creating it when absent.
 */
#include "support/temp_folder.h"

#include <QDir>

namespace vm::test {

QString outputDir() {
  QString dir = QStringLiteral(VELMORA_TEST_OUTPUT_DIR);
  QDir().mkpath(dir);
  return dir;
}

}  // namespace vm::test
