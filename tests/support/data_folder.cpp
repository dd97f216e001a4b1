#include "support/data_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/data_setup.h"
#include "app/program_db.h"
#include "platform/db/database.h"

namespace vm::test {

namespace {

// The setup step runs once per test program; every DataFolder is a copy of its result.
QString templateFolder() {
  static QTemporaryDir dir(QDir::tempPath() + "/velmora-template-XXXXXX");
  static const bool made = (app::CreateDataFolder(dir.path(), sourceDataDir()), true);
  (void)made;
  return dir.path();
}

void copyTree(const QString& from, const QString& to) {
  QDir().mkpath(to);
  QDir src(from);
  for (const QFileInfo& f : src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
    if (f.isDir())
      copyTree(f.filePath(), to + "/" + f.fileName());
    else if (!QFile::copy(f.filePath(), to + "/" + f.fileName()))
      throw app::SetupError(QStringLiteral("Cannot copy '%1' to '%2'.").arg(f.filePath(), to));
  }
}

}  // namespace

QString sourceDataDir() { return QStringLiteral(VELMORA_DATA_DIR); }

DataFolder::DataFolder() {
  hadPath_ = qEnvironmentVariableIsSet("VELMORA_DATA_PATH");
  oldPath_ = qgetenv("VELMORA_DATA_PATH");
  // A copy of a data folder links its own data file: the settings name it relative to the folder.
  copyTree(templateFolder(), path());
  qputenv("VELMORA_DATA_PATH", path().toUtf8());
}

DataFolder::~DataFolder() {
  if (hadPath_)
    qputenv("VELMORA_DATA_PATH", oldPath_);
  else
    qunsetenv("VELMORA_DATA_PATH");
}

QString DataFolder::programDb() const { return file(app::kProgramDbName); }
QString DataFolder::dataFile() const { return file(app::kDataFileName); }

void DataFolder::open(AppState& state) const {
  app::SetDataPaths(state);
  app::OpenProgramDb(state);
  app::AttachDataFile(*state.app.ProgramDb, dataFile());
}

}  // namespace vm::test
