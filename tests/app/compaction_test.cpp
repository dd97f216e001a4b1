#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

#include "app/app_state.h"
#include "app/compaction.h"
#include "platform/db/database.h"
#include "platform/db/sync_counter.h"
#include "platform/scripted_dialogs.h"
#include "support/temp_folder.h"

using namespace vm;
using namespace vm::app;

namespace {

const QString kProceed = "Application database compacting will proceed. . .";
const QString kProgramDone = "Compaction Complete! Compacting of the linked database file will now proceed. . .";
QString linkedBusy(const QString& file) {
  return "The linked database could not be compacted at this time: '" + file +
         "' is open in another program.\r\nThe request is kept: the compaction is tried again at the next start.";
}
const QString kDone = "Compaction Complete!";
const QString kNotCompacted =
    "One or both Velmora database files could not be compacted. Make sure that no other users have the "
    "application\r\nor the lens and glass data (.lgf) file open. Then select 'vl Maintenance' from the application "
    "file menu again.";

struct Crash {};  // not an error the compaction handles: stands for the process dying

QByteArray hashOf(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A database with 200 kept rows and a lot of freed pages, so compaction visibly shrinks it.
void makeBloated(const QString& path, const QString& table, const QString& extraSql = {}) {
  auto db = db::Database::open(path, true);
  db->executeScript(QString("CREATE TABLE [%1] (k INTEGER PRIMARY KEY, v BLOB);"
                            "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM c WHERE i < 2000) "
                            "INSERT INTO [%1] SELECT i, zeroblob(1000) FROM c;"
                            "DELETE FROM [%1] WHERE k > 200;")
                        .arg(table) + extraSql);
}

// A lens & glass data file (the three tables) with freed pages to compact away.
void makeDataFile(const QString& path) {
  makeBloated(path, "Rx", "CREATE TABLE [Rx Detail] (RxName TEXT); CREATE TABLE [Glass Catalog] (Medium TEXT);");
}

struct CompactionTest : ::testing::Test {
  test::TempFolder dir;
  ScriptedDialogs dialogs;
  AppState s{dialogs};
  QString tempDir, dataFile, request, target;

  void SetUp() override {
    QDir().mkpath(dir.file("data"));
    QDir().mkpath(dir.file("tmp"));
    s.app.DataPath = dir.file("data");
    s.app.DbFile = s.app.DataPath + "/Velmora.tvl";
    tempDir = dir.file("tmp") + "/";
    request = tempDir + "compact.tmp";
    dataFile = s.app.DataPath + "/Velmora_data.lgf";
    target = s.app.DataPath + "/temp.tvl";
    makeBloated(s.app.DbFile, "Rx Detail Temp",
                "CREATE TABLE [Program Defaults] (LinkFilePath TEXT);"
                "INSERT INTO [Program Defaults] VALUES ('" + dataFile + "');");
    makeDataFile(dataFile);
    openProgramDb();
  }
  // Held as the program holds it (OpenProgramDb): the compaction must let go of it first.
  void openProgramDb() {
    s.app.ProgramDb = db::Database::open(s.app.DbFile);
    s.app.ProgramDb->holdExclusively();
  }
  void writeRequest(const QByteArray& text) {
    QFile f(request);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  static double rows(const QString& file, const QString& table) {
    auto db = db::Database::open(file);
    return db->scalar(QString("SELECT count(*) FROM [%1]").arg(table)).number();
  }
};

TEST_F(CompactionTest, NoRequestTouchesNothing) {
  QByteArray before = hashOf(s.app.DbFile), dataBefore = hashOf(dataFile);
  CompactOnRequest(s, tempDir);
  EXPECT_TRUE(dialogs.calls().empty());
  EXPECT_TRUE(s.app.ProgramDb != nullptr);
  s.app.ProgramDb.reset();
  EXPECT_EQ(hashOf(s.app.DbFile), before);
  EXPECT_EQ(hashOf(dataFile), dataBefore);
}

TEST_F(CompactionTest, SuccessReplacesBothFilesWithCompactedCopies) {
  writeRequest(dataFile.toUtf8() + "\nsecond line is ignored\n");
  qint64 dbSize = QFileInfo(s.app.DbFile).size(), dataSize = QFileInfo(dataFile).size();
  CompactOnRequest(s, tempDir);
  EXPECT_EQ(dialogs.messages(), QStringList({kProceed, kProgramDone, kDone}));
  for (const auto& call : dialogs.calls()) {
    EXPECT_EQ(call.title, "Velmora");
    EXPECT_EQ(call.flags, vbOKOnly);
  }
  EXPECT_EQ(s.app.ProgramDb, nullptr);
  EXPECT_FALSE(QFileInfo::exists(request));
  EXPECT_FALSE(QFileInfo::exists(target));
  EXPECT_LT(QFileInfo(s.app.DbFile).size(), dbSize / 4);
  EXPECT_LT(QFileInfo(dataFile).size(), dataSize / 4);
  EXPECT_EQ(rows(s.app.DbFile, "Rx Detail Temp"), 200);
  EXPECT_EQ(rows(s.app.DbFile, "Program Defaults"), 1);
  EXPECT_EQ(rows(dataFile, "Rx"), 200);
}

// A request naming a file that is gone compacts the program database, as it says it does, and
// then names the file it could not compact, instead of promising the linked file's compaction and
// then saying nothing.
TEST_F(CompactionTest, MissingDataFileIsNamedAfterTheProgramDatabaseIsCompacted) {
  writeRequest((s.app.DataPath + "/Gone.lgf\n").toUtf8());
  const qint64 dbSize = QFileInfo(s.app.DbFile).size();
  const QByteArray dataBefore = hashOf(dataFile);
  CompactOnRequest(s, tempDir);
  EXPECT_EQ(dialogs.messages(),
            QStringList({kProceed, kProgramDone,
                         "The lens and glass data file '" + s.app.DataPath +
                             "/Gone.lgf' named by the compaction request does not exist: it was not compacted."}));
  EXPECT_LT(QFileInfo(s.app.DbFile).size(), dbSize / 4);
  EXPECT_EQ(rows(s.app.DbFile, "Rx Detail Temp"), 200);
  EXPECT_EQ(hashOf(dataFile), dataBefore);
  EXPECT_FALSE(QFileInfo::exists(request));
  EXPECT_FALSE(QFileInfo::exists(target));
  EXPECT_FALSE(QFileInfo::exists(s.app.DataPath + "/Gone.lgf"));
}

// A file another connection holds is left alone, and the request stays for the next start.
TEST_F(CompactionTest, DataFileInUseIsLeftAloneAndTheRequestKept) {
  writeRequest(dataFile.toUtf8());
  auto other = db::Database::open(dataFile);  // another user, in the middle of a write
  other->execute("BEGIN IMMEDIATE");
  other->execute("INSERT INTO [Rx] (k) VALUES (5000)");
  QByteArray dataBefore = hashOf(dataFile);
  qint64 dbSize = QFileInfo(s.app.DbFile).size();
  CompactOnRequest(s, tempDir);
  EXPECT_EQ(dialogs.messages(), QStringList({kProceed, kProgramDone, linkedBusy(dataFile)}));
  EXPECT_LT(QFileInfo(s.app.DbFile).size(), dbSize / 4);
  EXPECT_EQ(hashOf(dataFile), dataBefore);
  EXPECT_TRUE(QFileInfo::exists(request));
  EXPECT_FALSE(QFileInfo::exists(target));
  other->execute("COMMIT");
  EXPECT_EQ(rows(dataFile, "Rx"), 201);
}

// A program that has the file attached holds its use (a shared lock on the lock file beside it),
// idle or not: the compaction leaves the file alone and keeps the request; once the program let
// go, the kept request is carried out.
TEST_F(CompactionTest, DataFileAttachedByAnotherProgramIsLeftAloneUntilItLetsGo) {
  writeRequest(dataFile.toUtf8());
  auto other = db::Database::open(dir.file("other.tvl"), true);
  other->attach(dataFile, "lgf");  // idle: no transaction, no lock of the database engine
  const QByteArray dataBefore = hashOf(dataFile);
  CompactOnRequest(s, tempDir);
  EXPECT_EQ(dialogs.messages(), QStringList({kProceed, kProgramDone, linkedBusy(dataFile)}));
  EXPECT_EQ(hashOf(dataFile), dataBefore);
  EXPECT_TRUE(QFileInfo::exists(request));
  EXPECT_TRUE(QFileInfo::exists(dataFile + "-lock"));
  // Its writes still reach the file at the path.
  other->execute("INSERT INTO lgf.[Rx] (k) VALUES (5000)");
  EXPECT_EQ(rows(dataFile, "Rx"), 201);

  other->detach("lgf");
  dialogs.clear();
  openProgramDb();
  const qint64 size = QFileInfo(dataFile).size();
  CompactOnRequest(s, tempDir);
  EXPECT_EQ(dialogs.messages(), QStringList({kProceed, kProgramDone, kDone}));
  EXPECT_LT(QFileInfo(dataFile).size(), size / 4);
  EXPECT_EQ(rows(dataFile, "Rx"), 201);
  EXPECT_FALSE(QFileInfo::exists(request));
}

// What an interrupted compaction leaves (its scratch copy, and the journal SQLite keeps beside
// it while it writes one) is removed at the next start, request or not, with a message that
// says so; a pending request is then carried out. The databases themselves are not touched by
// the clearing.
TEST_F(CompactionTest, ALeftoverScratchFileIsRemovedAndTheCompactionGoesOn) {
  struct Case {
    const char* what;
    bool journal;
    bool request;
  } cases[] = {{"copy and request", false, true},
               {"copy, its journal and request", true, true},
               {"copy alone, no request", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dialogs.clear();
    if (!s.app.ProgramDb) openProgramDb();
    s.app.ProgramDb.reset();
    ASSERT_TRUE(QFile::copy(s.app.DbFile, target));  // a whole copy, as one killed before its rename
    if (c.journal) {
      QFile j(target + "-journal");
      ASSERT_TRUE(j.open(QIODevice::WriteOnly));
      j.write("a journal of the copy being written");
    }
    const QByteArray before = hashOf(s.app.DbFile), dataBefore = hashOf(dataFile);
    openProgramDb();
    if (c.request) writeRequest(dataFile.toUtf8());
    CompactOnRequest(s, tempDir);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_FALSE(QFileInfo::exists(target + "-journal"));
    EXPECT_FALSE(QFileInfo::exists(request));
    if (c.request) {
      EXPECT_EQ(dialogs.messages(), QStringList({kLeftoverRemoved, kProceed, kProgramDone, kDone}));
      EXPECT_EQ(rows(s.app.DbFile, "Rx Detail Temp"), 200);
      EXPECT_EQ(rows(dataFile, "Rx"), 200);
    } else {
      EXPECT_EQ(dialogs.messages(), QStringList({kLeftoverRemoved}));
      s.app.ProgramDb.reset();
      EXPECT_EQ(hashOf(s.app.DbFile), before);
      EXPECT_EQ(hashOf(dataFile), dataBefore);
    }
  }
}

// A "temp.tvl" that cannot be removed (a folder of that name) stops the compaction with a message
// that names it, instead of blaming other users; the request goes and nothing else changes.
TEST_F(CompactionTest, AScratchNameThatCannotBeClearedIsNamed) {
  ASSERT_TRUE(QDir().mkpath(target));
  writeRequest(dataFile.toUtf8());
  s.app.ProgramDb.reset();
  const QByteArray before = hashOf(s.app.DbFile), dataBefore = hashOf(dataFile);
  openProgramDb();
  CompactOnRequest(s, tempDir);
  EXPECT_EQ(dialogs.messages(),
            QStringList({"A compaction that did not finish left its scratch file behind, and '" + target +
                         "' is a folder.\r\nRemove it, then select 'vl Maintenance' from the application file menu "
                         "again."}));
  EXPECT_FALSE(QFileInfo::exists(request));
  EXPECT_TRUE(QFileInfo(target).isDir());
  s.app.ProgramDb.reset();
  EXPECT_EQ(hashOf(s.app.DbFile), before);
  EXPECT_EQ(hashOf(dataFile), dataBefore);
}

// A request that names no file, or a file that is no lens & glass data file, compacts nothing
// and says so (which file and why, where it names one); the request goes.
TEST_F(CompactionTest, RequestsThatNameNoUsableFileAreRefusedWithTheReason) {
  QFile::link(dataFile, s.app.DataPath + "/link.lgf");
  QDir().mkpath(s.app.DataPath + "/folder.lgf");
  makeBloated(dir.file("stranger.db"), "Mine");
  const QString damaged = dir.file("damaged.lgf");
  ASSERT_TRUE(QFile::copy(dataFile, damaged));
  {
    QFile f(damaged);  // the header overwritten: no longer a database
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.write(QByteArray(100, 'x'));
  }
  auto failed = [](const QString& file, const QString& reason) {
    return "The database file '" + file + "' could not be compacted: " + reason + ".";
  };
  struct Case { const char* name; QByteArray text; QString message; };
  const Case cases[] = {
      {"empty request", "", kNotCompacted},
      {"empty first line", "\n" + dataFile.toUtf8(), kNotCompacted},
      {"a symbolic link to the linked file", (s.app.DataPath + "/link.lgf").toUtf8(),
       failed(s.app.DataPath + "/link.lgf", "it is a symbolic link")},
      {"a folder", (s.app.DataPath + "/folder.lgf").toUtf8(), failed(s.app.DataPath + "/folder.lgf", "it is not a file")},
      {"a database that is no lens & glass data file", dir.file("stranger.db").toUtf8(),
       failed(dir.file("stranger.db"), "it has no table [Rx]")},
      {"a damaged data file", damaged.toUtf8(),
       failed(damaged, "the file is damaged or is not a Velmora database")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.clear();
    if (!s.app.ProgramDb) openProgramDb();
    s.app.ProgramDb.reset();
    QByteArray before = hashOf(s.app.DbFile), dataBefore = hashOf(dataFile),
               strangerBefore = hashOf(dir.file("stranger.db")), damagedBefore = hashOf(damaged);
    openProgramDb();
    writeRequest(c.text);
    CompactOnRequest(s, tempDir);
    EXPECT_EQ(dialogs.messages(), QStringList({c.message}));
    EXPECT_EQ(hashOf(s.app.DbFile), before);
    EXPECT_EQ(hashOf(dataFile), dataBefore);
    EXPECT_EQ(hashOf(dir.file("stranger.db")), strangerBefore);
    EXPECT_EQ(hashOf(damaged), damagedBefore);
    EXPECT_FALSE(QFileInfo::exists(request));
    EXPECT_FALSE(QFileInfo::exists(target));
  }
}

// A request names the file it compacts: a data file that is not the one linked now (File > Link
// chose another after the request) is compacted all the same.
TEST_F(CompactionTest, ARequestCompactsTheDataFileItNamesAlsoWhenAnotherIsLinked) {
  const QString library = dir.file("MyLibrary.lgf");
  makeDataFile(library);
  writeRequest(library.toUtf8() + "\n");
  const qint64 size = QFileInfo(library).size();
  const QByteArray dataBefore = hashOf(dataFile);
  CompactOnRequest(s, tempDir);
  EXPECT_EQ(dialogs.messages(), QStringList({kProceed, kProgramDone, kDone}));
  EXPECT_LT(QFileInfo(library).size(), size / 4);
  EXPECT_EQ(rows(library, "Rx"), 200);
  EXPECT_EQ(hashOf(dataFile), dataBefore);
  EXPECT_FALSE(QFileInfo::exists(request));
}

TEST_F(CompactionTest, LinkedFileElsewhereIsCompacted) {
  QString elsewhere = dir.file("My Lenses.lgf");
  makeDataFile(elsewhere);
  s.app.ProgramDb->execute("UPDATE [Program Defaults] SET LinkFilePath = ?", {elsewhere});
  writeRequest(elsewhere.toUtf8());
  qint64 size = QFileInfo(elsewhere).size();
  CompactOnRequest(s, tempDir);
  EXPECT_EQ(dialogs.messages(), QStringList({kProceed, kProgramDone, kDone}));
  EXPECT_LT(QFileInfo(elsewhere).size(), size / 4);
  EXPECT_EQ(rows(elsewhere, "Rx"), 200);
}

// A lens file on another file system than the data folder: the finished copy cannot be renamed
// into its place ("Invalid cross-device link"). The copy goes with the failure, so the next
// start finds no scratch file to call the leftover of an interrupted compaction.
TEST_F(CompactionTest, ACopyThatCannotTakeItsPlaceIsRemoved) {
  QTemporaryDir other("/dev/shm/velmora-test-XXXXXX");
  struct stat here {}, there {};
  if (!other.isValid() || ::stat(QFile::encodeName(s.app.DataPath).constData(), &here) != 0 ||
      ::stat(QFile::encodeName(other.path()).constData(), &there) != 0 || here.st_dev == there.st_dev)
    GTEST_SKIP() << "no second file system at /dev/shm";
  const QString elsewhere = other.filePath("Lenses.lgf");
  makeDataFile(elsewhere);
  writeRequest(elsewhere.toUtf8());
  const QByteArray before = hashOf(elsewhere);
  CompactOnRequest(s, tempDir);
  EXPECT_EQ(dialogs.messages(),
            QStringList({kProceed, kProgramDone,
                         "The database file '" + elsewhere + "' could not be compacted: its copy '" + target +
                             "' cannot take its place (Invalid cross-device link)."}));
  EXPECT_FALSE(QFileInfo::exists(target));
  EXPECT_FALSE(QFileInfo::exists(request));
  EXPECT_EQ(hashOf(elsewhere), before);
  EXPECT_EQ(rows(elsewhere, "Rx"), 200);

  dialogs.clear();
  openProgramDb();
  CompactOnRequest(s, tempDir);
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
}

// A lens file that two data folders link through two names (a hard link) stays one file: a
// compaction would put its copy in the place of one name only and leave the other with the old
// file, so it is refused with the reason, and both names still reach the one file.
TEST_F(CompactionTest, AFileWithASecondNameIsNotSplitByACompaction) {
  QDir().mkpath(dir.file("second"));
  const QString second = dir.file("second/Shared.lgf");
  ASSERT_EQ(::link(QFile::encodeName(dataFile).constData(), QFile::encodeName(second).constData()), 0);
  writeRequest(dataFile.toUtf8());
  s.app.ProgramDb.reset();
  const QByteArray before = hashOf(s.app.DbFile), dataBefore = hashOf(dataFile);
  openProgramDb();
  CompactOnRequest(s, tempDir);
  EXPECT_EQ(dialogs.messages(),
            QStringList({"The database file '" + dataFile +
                         "' could not be compacted: it has 2 names (hard links), and its compacted copy could "
                         "take the place of one of them only."}));
  EXPECT_FALSE(QFileInfo::exists(request));
  EXPECT_FALSE(QFileInfo::exists(target));
  EXPECT_EQ(hashOf(dataFile), dataBefore);
  EXPECT_EQ(hashOf(s.app.DbFile), before);
  struct stat a {}, b {};
  ASSERT_EQ(::stat(QFile::encodeName(dataFile).constData(), &a), 0);
  ASSERT_EQ(::stat(QFile::encodeName(second).constData(), &b), 0);
  EXPECT_EQ(a.st_ino, b.st_ino);
  EXPECT_EQ(a.st_nlink, 2u);
}

// Each copy is flushed to the disk before it takes the original's place, and the folder's
// entries after the rename: without the first, a power loss could leave a renamed but
// incomplete file under the name; without the second, the old file under it. A copy is flushed
// twice: by the engine at the end of VACUUM INTO (as the full syncs of the connection ask) and
// by the compaction itself, whatever the engine did.
TEST_F(CompactionTest, EachCopyIsFlushedBeforeItsRenameAndItsFolderAfter) {
  s.app.ProgramDb.reset();
  db::SyncCounter counter;
  openProgramDb();
  writeRequest(dataFile.toUtf8());
  const QString copy = "/temp.tvl";
  std::map<CompactStep, std::pair<int, int>> seen;  // flushes of the copy, of the folder
  CompactionHooks hooks;
  hooks.atStep = [&](CompactStep st) { seen[st] = {counter.of(copy), counter.of(s.app.DataPath)}; };
  CompactOnRequest(s, tempDir, hooks);
  EXPECT_EQ(dialogs.messages(), QStringList({kProceed, kProgramDone, kDone}));
  using Seen = std::pair<int, int>;
  EXPECT_EQ(seen[CompactStep::ProgramCopied], Seen(2, 0));
  EXPECT_EQ(seen[CompactStep::ProgramReplaced], Seen(2, 1));
  EXPECT_EQ(seen[CompactStep::DataCopied], Seen(4, 1));
  EXPECT_EQ(seen[CompactStep::DataReplaced], Seen(4, 2));
}

TEST_F(CompactionTest, CrashAtAnyStepLeavesBothFilesWhole) {
  const CompactStep steps[] = {CompactStep::ProgramCopied, CompactStep::ProgramReplaced,
                               CompactStep::DataCopied, CompactStep::DataReplaced};
  for (CompactStep crashAt : steps) {
    SCOPED_TRACE(static_cast<int>(crashAt));
    QFile::remove(target);
    dialogs.clear();
    if (!s.app.ProgramDb) openProgramDb();
    writeRequest(dataFile.toUtf8());
    CompactionHooks hooks;
    hooks.atStep = [crashAt](CompactStep st) {
      if (st == crashAt) throw Crash{};
    };
    EXPECT_THROW(CompactOnRequest(s, tempDir, hooks), Crash);
    // Whatever the moment, each name holds one complete database with all its rows.
    EXPECT_EQ(rows(s.app.DbFile, "Rx Detail Temp"), 200);
    EXPECT_EQ(rows(s.app.DbFile, "Program Defaults"), 1);
    EXPECT_EQ(rows(dataFile, "Rx"), 200);
    bool copyPending = crashAt == CompactStep::ProgramCopied || crashAt == CompactStep::DataCopied;
    EXPECT_EQ(QFileInfo::exists(target), copyPending);
    // The next start clears what was left and compacts again when asked.
    dialogs.clear();
    openProgramDb();
    writeRequest(dataFile.toUtf8());
    CompactOnRequest(s, tempDir);
    QStringList expected = {kProceed, kProgramDone, kDone};
    if (copyPending) expected.prepend(kLeftoverRemoved);
    EXPECT_EQ(dialogs.messages(), expected);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(rows(s.app.DbFile, "Rx Detail Temp"), 200);
    EXPECT_EQ(rows(dataFile, "Rx"), 200);
  }
}

TEST(DatabaseInUse, TellsAWriteLockOfAnotherConnectionAndNothingElse) {
  test::TempFolder dir;
  QString file = dir.file("a.lgf");
  makeBloated(file, "Rx");
  EXPECT_FALSE(DatabaseInUse(file));
  auto other = db::Database::open(file);
  other->execute("BEGIN IMMEDIATE");
  EXPECT_TRUE(DatabaseInUse(file));
  other->execute("ROLLBACK");
  EXPECT_FALSE(DatabaseInUse(file));
  // A damaged file is not "in use": its error says what it is.
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  f.write(QByteArray(100, 'x'));
  f.close();
  try {
    DatabaseInUse(file);
    ADD_FAILURE() << "no error";
  } catch (const db::DbError& e) {
    EXPECT_EQ(e.plainReason(), "the file is damaged or is not a Velmora database");
  }
}

}  // namespace
