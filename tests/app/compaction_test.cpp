#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/app_state.h"
#include "app/compaction.h"
#include "platform/db/database.h"
#include "platform/scripted_dialogs.h"
#include "support/temp_folder.h"

using namespace vm;
using namespace vm::app;

namespace {

const QString kProceed = "Application database compacting will proceed. . .";
const QString kProgramDone = "Compaction Complete! Compacting of the linked database file will now proceed. . .";
const QString kLinkedBusy = "The linked database could not be compacted at this time.";
const QString kDone = "Compaction Complete!";
const QString kError =
    "One or both Velmora database files could not be compacted. Make sure that no other users have the "
    "application\r\nor the lens and glass data (.lgf) file open. Then select 'vl Maintenance' from the "
    "application file menu again.";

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
    makeBloated(dataFile, "Rx");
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

TEST_F(CompactionTest, MissingDataFileCompactsOnlyTheProgramDatabase) {
  writeRequest((s.app.DataPath + "/Gone.lgf\n").toUtf8());
  QByteArray dataBefore = hashOf(dataFile);
  qint64 dbSize = QFileInfo(s.app.DbFile).size();
  CompactOnRequest(s, tempDir);
  EXPECT_EQ(dialogs.messages(), QStringList({kProceed, kProgramDone}));
  EXPECT_LT(QFileInfo(s.app.DbFile).size(), dbSize / 4);
  EXPECT_EQ(hashOf(dataFile), dataBefore);
  EXPECT_FALSE(QFileInfo::exists(request));
  EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(CompactionTest, DataFileInUseIsLeftAlone) {
  writeRequest(dataFile.toUtf8());
  auto other = db::Database::open(dataFile);  // another user, in the middle of a write
  other->execute("BEGIN IMMEDIATE");
  other->execute("INSERT INTO [Rx] (k) VALUES (5000)");
  QByteArray dataBefore = hashOf(dataFile);
  qint64 dbSize = QFileInfo(s.app.DbFile).size();
  CompactOnRequest(s, tempDir);
  EXPECT_EQ(dialogs.messages(), QStringList({kProceed, kProgramDone, kLinkedBusy}));
  EXPECT_LT(QFileInfo(s.app.DbFile).size(), dbSize / 4);
  EXPECT_EQ(hashOf(dataFile), dataBefore);
  EXPECT_FALSE(QFileInfo::exists(request));
  EXPECT_FALSE(QFileInfo::exists(target));
  other->execute("COMMIT");
  EXPECT_EQ(rows(dataFile, "Rx"), 201);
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

TEST_F(CompactionTest, RequestsThatNameNoUsableFileTakeTheErrorPath) {
  QFile::link(dataFile, s.app.DataPath + "/link.lgf");
  QDir().mkpath(s.app.DataPath + "/folder.lgf");
  makeBloated(dir.file("stranger.db"), "Mine");
  struct Case { const char* name; QByteArray text; };
  const Case cases[] = {
      {"empty request", ""},
      {"empty first line", "\n" + dataFile.toUtf8()},
      {"a symbolic link to the linked file", (s.app.DataPath + "/link.lgf").toUtf8()},
      {"a folder", (s.app.DataPath + "/folder.lgf").toUtf8()},
      {"a database that is not the linked file", dir.file("stranger.db").toUtf8()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.clear();
    if (!s.app.ProgramDb) openProgramDb();
    s.app.ProgramDb.reset();
    QByteArray before = hashOf(s.app.DbFile), dataBefore = hashOf(dataFile),
               strangerBefore = hashOf(dir.file("stranger.db"));
    openProgramDb();
    writeRequest(c.text);
    CompactOnRequest(s, tempDir);
    EXPECT_EQ(dialogs.messages(), QStringList({kError}));
    EXPECT_EQ(hashOf(s.app.DbFile), before);
    EXPECT_EQ(hashOf(dataFile), dataBefore);
    EXPECT_EQ(hashOf(dir.file("stranger.db")), strangerBefore);
    EXPECT_FALSE(QFileInfo::exists(request));
    EXPECT_FALSE(QFileInfo::exists(target));
  }
}

TEST_F(CompactionTest, LinkedFileElsewhereIsCompacted) {
  QString elsewhere = dir.file("My Lenses.lgf");
  makeBloated(elsewhere, "Rx");
  s.app.ProgramDb->execute("UPDATE [Program Defaults] SET LinkFilePath = ?", {elsewhere});
  writeRequest(elsewhere.toUtf8());
  qint64 size = QFileInfo(elsewhere).size();
  CompactOnRequest(s, tempDir);
  EXPECT_EQ(dialogs.messages(), QStringList({kProceed, kProgramDone, kDone}));
  EXPECT_LT(QFileInfo(elsewhere).size(), size / 4);
  EXPECT_EQ(rows(elsewhere, "Rx"), 200);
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

TEST(DatabaseInUse, TellsAWriteLockOfAnotherConnection) {
  test::TempFolder dir;
  QString file = dir.file("a.lgf");
  makeBloated(file, "Rx");
  EXPECT_FALSE(DatabaseInUse(file));
  auto other = db::Database::open(file);
  other->execute("BEGIN IMMEDIATE");
  EXPECT_TRUE(DatabaseInUse(file));
  other->execute("ROLLBACK");
  EXPECT_FALSE(DatabaseInUse(file));
}

}  // namespace
