// Two programs on one data folder: the second start says so and ends, touching nothing; the lock
// goes with the program that held it, whether it ended or died.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QThread>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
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
    const QString path = QDir::cleanPath(folder.path());
    return "Velmora is already running with the data folder '" + path + "': that program holds its lock file '" +
           path + "/Velmora.lock'.";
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

// What a power loss leaves right after the lock file was made (nothing, or part of what the
// program writes in it), or a file of a program that died whose number another process has
// since: no program holds the lock, so the start takes it over and the folder works.
TEST_F(DataFolderLockTest, ALockFileThatNoProgramHoldsIsTakenOverWhateverItHolds) {
  struct Case {
    const char* what;
    QByteArray content;
  } cases[] = {{"empty", ""}, {"half written", "12"}, {"a number of a running process", "1\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      QFile lock(folder.file(kLockFileName));
      ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
      lock.write(c.content);
    }
    auto start = std::make_unique<Start>(options);
    EXPECT_TRUE(start->running()) << start->dialogs.messages().join("|").toStdString();
    EXPECT_TRUE(start->dialogs.messages().isEmpty());
    // Held now: a second start is refused and names the lock file.
    Start second(options);
    EXPECT_EQ(second.dialogs.messages(), QStringList{inUse()});
    EndProgram(start->s);
    start.reset();
    EXPECT_FALSE(QFileInfo::exists(folder.file(kLockFileName)));
  }
}

// The data folder on a disk with no space left: the start names that, not a read-only folder,
// and ends before it changes anything. The folder is put on a small file system of its own,
// filled up (root only: mounting needs it).
TEST_F(DataFolderLockTest, ADataFolderOnAFullDiskIsNamedAtStart) {
  const QString path = QDir::cleanPath(folder.path());
  QMap<QString, QByteArray> files;
  for (const QString& name : {QStringLiteral("Velmora.tvl"), QStringLiteral("Velmora_data.lgf")}) {
    QFile f(folder.file(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    files[name] = f.readAll();
  }
  const QByteArray mountPoint = QFile::encodeName(path);
  const QByteArray size = "size=" + QByteArray::number((files.first().size() + files.last().size()) / 1024 + 512) + "k";
  if (::mount("velmora-test", mountPoint.constData(), "tmpfs", 0, size.constData()) != 0)
    GTEST_SKIP() << "a small file system cannot be mounted here";
  struct Unmount {
    QByteArray at;
    ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
  } unmount{mountPoint};
  for (auto it = files.cbegin(); it != files.cend(); ++it) {
    QFile f(folder.file(it.key()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(it.value()), it.value().size());
  }
  {
    QFile filler(folder.file("filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
  }
  const QByteArray programDb = digest(folder.programDb()), dataFile = digest(folder.dataFile());
  Start start(options);
  EXPECT_EQ(start.dialogs.messages(),
            QStringList{"Velmora cannot write in its data folder '" + path +
                        "': no space is left on its disk.\r\n\r\nThis application will terminate. . ."});
  EXPECT_TRUE(start.s.app.Ended);
  EXPECT_EQ(start.s.app.mainForm, nullptr);
  EXPECT_EQ(digest(folder.programDb()), programDb);
  EXPECT_EQ(digest(folder.dataFile()), dataFile);
  EXPECT_FALSE(QFileInfo::exists(folder.file(kLockFileName)));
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
