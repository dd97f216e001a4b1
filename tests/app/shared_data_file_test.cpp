// Two data folders linking one lens & glass data file by its full path, each with its program
// running: a compaction asked for at the start of one leaves the file alone while the other
// program has it open, idle as it may be, and keeps the request; once that program has ended,
// the next start carries the request out. The other program is the real one, in a process of
// its own.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include "app/app_state.h"
#include "app/frm_splash.h"
#include "app/program_control.h"
#include "fake_clock.h"
#include "platform/db/database.h"
#include "platform/scripted_dialogs.h"
#include "support/data_folder.h"
#include "support/qt_print.h"
#include "support/temp_folder.h"

using namespace vm;
using namespace vm::app;

namespace {

const QString kProceed = "Application database compacting will proceed. . .";
const QString kProgramDone = "Compaction Complete! Compacting of the linked database file will now proceed. . .";
const QString kDone = "Compaction Complete!";

// One start of the program on the folder that VELMORA_DATA_PATH names.
struct Start {
  ScriptedDialogs dialogs;
  test::FakeClock clock;
  AppState s{dialogs};
  explicit Start(const StartupOptions& options) {
    s.app.clock = &clock;
    s.app.screen = ScreenInfo::fromPixels(1024, 768);
    Main(s, options);
  }
  ~Start() { EndProgram(s); }
  bool running() const { return !s.app.Ended && s.app.mainForm; }
};

ino_t InodeOf(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Whether process pid has file open (its descriptors, as /proc lists them).
bool HasOpen(qint64 pid, const QString& file) {
  const QString canonical = QFileInfo(file).canonicalFilePath();
  const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
  for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
    if (fd.symLinkTarget() == canonical) return true;
  return false;
}

void Link(const QString& programDb, const QString& file) {
  db::Database::open(programDb)->execute("UPDATE [Program Defaults] SET [LinkFilePath] = ?", {file});
}

TEST(SharedDataFile, ACompactionWaitsForTheOtherProgramOnTheFileAndKeepsTheRequest) {
  test::DataFolder folder;  // this process's programs
  test::TempFolder other;   // the other program's folder, the shared file, the request
  const QString otherFolder = other.file("other data");
  QDir().mkpath(otherFolder);
  for (const QString& name : {QString("Velmora.tvl"), QString("Velmora_data.lgf"), QString("Velmora_structure.lxf")})
    ASSERT_TRUE(QFile::copy(folder.file(name), otherFolder + "/" + name));
  QDir().mkpath(other.file("shared"));
  const QString shared = other.file("shared/Lenses.lgf");
  ASSERT_TRUE(QFile::copy(folder.dataFile(), shared));
  {
    // Freed pages for the compaction to take away.
    auto db = db::Database::open(shared);
    db->executeScript("CREATE TABLE [Scratch] (v BLOB);"
                      "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM c WHERE i < 2000) "
                      "INSERT INTO [Scratch] SELECT zeroblob(1000) FROM c; DROP TABLE [Scratch];");
  }
  Link(folder.programDb(), shared);
  Link(otherFolder + "/Velmora.tvl", shared);
  const double prescriptions = db::Database::open(shared)->scalar("SELECT count(*) FROM [Rx]").number();

  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("VELMORA_DATA_PATH", otherFolder);
  env.insert("QT_QPA_PLATFORM", "offscreen");
  QDir().mkpath(other.file("home"));
  env.insert("HOME", other.file("home"));
  env.insert("TMPDIR", other.file("home"));
  program.setProcessEnvironment(env);
  program.start(QStringLiteral(VELMORA_PROGRAM_DIR "/velmora"), {});
  ASSERT_TRUE(program.waitForStarted());
  // Waits (bounded) until the other program has linked the file; nothing is timed.
  QDeadlineTimer deadline(60000);
  while (!HasOpen(program.processId(), shared) && !deadline.hasExpired()) QThread::msleep(20);
  ASSERT_TRUE(HasOpen(program.processId(), shared));

  StartupOptions options;
  options.numberFormat = QLocale::c();
  options.tempDir = other.path() + "/";
  const QString request = options.tempDir + "compact.tmp";
  auto writeRequest = [&] {
    QFile f(request);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((shared + "\n").toUtf8());
  };
  writeRequest();
  const ino_t before = InodeOf(shared);
  {
    Start start(options);
    EXPECT_TRUE(start.running());
    EXPECT_EQ(start.dialogs.messages(),
              QStringList({kProceed, kProgramDone,
                           "The linked database could not be compacted at this time: '" + shared +
                               "' is open in another program.\r\nThe request is kept: the compaction is tried "
                               "again at the next start."}));
  }
  EXPECT_EQ(InodeOf(shared), before);  // the other program's file is still the one at the path
  EXPECT_TRUE(QFileInfo::exists(request));
  EXPECT_EQ(program.state(), QProcess::Running);

  program.kill();
  ASSERT_TRUE(program.waitForFinished());
  const qint64 size = QFileInfo(shared).size();
  {
    Start start(options);
    EXPECT_TRUE(start.running());
    EXPECT_EQ(start.dialogs.messages(), QStringList({kProceed, kProgramDone, kDone}));
  }
  EXPECT_NE(InodeOf(shared), before);
  EXPECT_LT(QFileInfo(shared).size(), size);
  EXPECT_FALSE(QFileInfo::exists(request));
  auto compacted = db::Database::open(shared);
  EXPECT_EQ(compacted->scalar("PRAGMA integrity_check").toString(), "ok");
  EXPECT_EQ(compacted->scalar("SELECT count(*) FROM [Rx]").number(), prescriptions);
}

}  // namespace
