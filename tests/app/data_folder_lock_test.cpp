// Two programs on one data folder: the second start says so and ends, touching nothing; the lock
// goes with the program that held it, whether it ended or died.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/app_state.h"
#include "app/data_folder_lock.h"
#include "app/frm_splash.h"
#include "app/program_control.h"
#include "fake_clock.h"
#include "platform/scripted_dialogs.h"
#include "support/data_folder.h"
#include "support/qt_print.h"

using namespace vm;
using namespace vm::app;

namespace {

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
  bool running() const { return !s.app.Ended && s.app.mainForm; }
};

QByteArray digest(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

struct DataFolderLockTest : ::testing::Test {
  test::DataFolder folder;
  test::TempFolder temp;
  StartupOptions options;
  void SetUp() override {
    options.numberFormat = QLocale::c();
    options.tempDir = temp.path() + "/";
  }
  QString inUse() const {
    return "Velmora is already running with the data folder '" + QDir::cleanPath(folder.path()) + "'.";
  }
};

TEST_F(DataFolderLockTest, ASecondStartSaysSoAndLeavesEverythingUntouched) {
  auto first = std::make_unique<Start>(options);
  ASSERT_TRUE(first->running()) << first->dialogs.messages().join("|").toStdString();
  EXPECT_TRUE(QFileInfo::exists(folder.file(kLockFileName)));
  const QByteArray programDb = digest(folder.programDb()), dataFile = digest(folder.dataFile());

  Start second(options);
  EXPECT_EQ(second.dialogs.messages(), QStringList{inUse()});
  EXPECT_TRUE(second.s.app.Ended);
  EXPECT_EQ(second.s.app.mainForm, nullptr);
  EXPECT_EQ(second.s.app.ProgramDb, nullptr);
  EXPECT_EQ(digest(folder.programDb()), programDb);
  EXPECT_EQ(digest(folder.dataFile()), dataFile);
  EXPECT_TRUE(first->running());

  // The first program ends: the next start takes the folder. The program database's journal,
  // kept while the program held the file, goes with it.
  EndProgram(first->s);
  first.reset();
  EXPECT_FALSE(QFileInfo::exists(folder.programDb() + "-journal"));
  Start third(options);
  EXPECT_TRUE(third.running()) << third.dialogs.messages().join("|").toStdString();
  EXPECT_TRUE(third.dialogs.messages().isEmpty());
}

TEST_F(DataFolderLockTest, ALockLeftByAProgramThatDiedIsTakenOver) {
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("VELMORA_DATA_PATH", folder.path());
  env.insert("QT_QPA_PLATFORM", "offscreen");
  program.setProcessEnvironment(env);
  program.start(QStringLiteral(VELMORA_PROGRAM_DIR "/velmora"), {});
  ASSERT_TRUE(program.waitForStarted());
  // Waits (bounded) until the program holds the folder; nothing is timed.
  QDeadlineTimer deadline(30000);
  while (!QFileInfo::exists(folder.file(kLockFileName)) && !deadline.hasExpired()) QThread::msleep(20);
  ASSERT_TRUE(QFileInfo::exists(folder.file(kLockFileName)));
  {
    Start meanwhile(options);
    EXPECT_EQ(meanwhile.dialogs.messages(), QStringList{inUse()});
  }
  program.kill();  // SIGKILL: no clean-up runs
  ASSERT_TRUE(program.waitForFinished());
  ASSERT_TRUE(QFileInfo::exists(folder.file(kLockFileName)));  // left behind

  Start after(options);
  EXPECT_TRUE(after.running()) << after.dialogs.messages().join("|").toStdString();
  EXPECT_TRUE(after.dialogs.messages().isEmpty());
}

// A folder that takes no new file while this lives: without write permission, or, for root,
// whom permissions do not stop, marked immutable.
class FolderTakingNoFile {
 public:
  explicit FolderTakingNoFile(const QString& path) : path_(QFile::encodeName(path)) {
    if (::geteuid() != 0) {
      ::chmod(path_.constData(), 0555);
    } else {
      flags(true);
    }
  }
  ~FolderTakingNoFile() {
    if (::geteuid() != 0) {
      ::chmod(path_.constData(), 0755);
    } else {
      flags(false);
    }
  }
  bool takesNoFile() const {
    QFile probe(QString::fromLocal8Bit(path_) + "/probe");
    if (!probe.open(QIODevice::WriteOnly)) return true;
    probe.remove();
    return false;
  }

 private:
  void flags(bool immutable) {
    const int fd = ::open(path_.constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    int f = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &f) == 0) {
      f = immutable ? (f | FS_IMMUTABLE_FL) : (f & ~FS_IMMUTABLE_FL);
      ::ioctl(fd, FS_IOC_SETFLAGS, &f);
    }
    ::close(fd);
  }
  QByteArray path_;
};

// A data folder in which no file can be made (read-only) is named at start, and the program
// ends before it changes anything: its program database could take no change.
TEST_F(DataFolderLockTest, ADataFolderThatTakesNoFileIsNamedAtStart) {
  const QByteArray programDb = digest(folder.programDb()), dataFile = digest(folder.dataFile());
  {
    FolderTakingNoFile readOnly(folder.path());
    if (!readOnly.takesNoFile()) GTEST_SKIP() << "this file system lets every file be made";
    Start start(options);
    EXPECT_EQ(start.dialogs.messages(),
              QStringList{"Velmora cannot write in its data folder '" + QDir::cleanPath(folder.path()) +
                          "': the folder is read-only, or you may not write in it.\r\n\r\nThis application will "
                          "terminate. . ."});
    EXPECT_TRUE(start.s.app.Ended);
    EXPECT_EQ(start.s.app.mainForm, nullptr);
  }
  EXPECT_EQ(digest(folder.programDb()), programDb);
  EXPECT_EQ(digest(folder.dataFile()), dataFile);
}

}  // namespace
