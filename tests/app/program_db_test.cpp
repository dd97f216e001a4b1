/*
 * Tests the program-database layer. It checks how the data folder is found from the environment
 * and how links to data files are stored as paths. It checks that the program database opens with
 * the data file attached as schema lgf, and how RunSQL, DLookup, NzNum and SamePathNoCase behave.
 * ProgramDbTest gives each test its own data folder, opened into an AppState whose ScriptedDialogs
 * records every message box, so a test can tell an error that is thrown from one that is shown.
 * Tests that change environment variables restore them through EnvGuard, and the file tests fork a
 * child or overwrite bytes on disk, then check what the next open finds.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cmath>
#include <csignal>

#include "app/program_db.h"
#include "platform/db/recordset.h"
#include "platform/scripted_dialogs.h"
#include "platform/services.h"
#include "support/data_folder.h"

using namespace vm;
using namespace vm::app;

namespace {

// Each test gets a fresh data folder, and SetUp opens it into state, filling DataPath and DbFile
// and opening ProgramDb before any test body runs.
struct ProgramDbTest : ::testing::Test {
  test::DataFolder folder;
  ScriptedDialogs dialogs;
  AppState state{dialogs};
  void SetUp() override {
    folder.open(state);
  }
};

// Restores an environment variable when the test ends.
struct EnvGuard {
  QByteArray name, old;
  // had separates a variable set to an empty value from an unset one, which qgetenv returns alike
  // as an empty array, so the destructor can unset instead of setting it to empty.
  bool had;
  explicit EnvGuard(const char* n) : name(n), old(qgetenv(n)), had(qEnvironmentVariableIsSet(n)) {}
  ~EnvGuard() {
    if (had) qputenv(name.constData(), old);
    else qunsetenv(name.constData());
  }
};

// Each variable overrides the ones after it: HOME alone gives HOME/.local/share/Velmora,
// XDG_DATA_HOME replaces that, and VELMORA_DATA_PATH replaces both. A trailing slash is dropped,
// so "/xdg/data/" gives "/xdg/data/Velmora" and "/tmp/vm-data/" gives "/tmp/vm-data".
TEST(DataPath, ComesFromTheEnvironmentInOrder) {
  EnvGuard a("VELMORA_DATA_PATH"), b("XDG_DATA_HOME"), c("HOME");
  qputenv("HOME", "/home/someone");
  qunsetenv("VELMORA_DATA_PATH");
  qunsetenv("XDG_DATA_HOME");
  EXPECT_EQ(ResolveDataPath(), QDir::homePath() + "/.local/share/Velmora");
  qputenv("XDG_DATA_HOME", "/xdg/data/");
  EXPECT_EQ(ResolveDataPath(), "/xdg/data/Velmora");
  qputenv("VELMORA_DATA_PATH", "/tmp/vm-data/");
  EXPECT_EQ(ResolveDataPath(), "/tmp/vm-data");
  ScriptedDialogs dialogs;
  AppState state{dialogs};
  // SetDataPaths copies the resolved folder into state and names the program database Velmora.tvl
  // inside it.
  SetDataPaths(state);
  EXPECT_EQ(state.app.DataPath, "/tmp/vm-data");
  EXPECT_EQ(state.app.DbFile, "/tmp/vm-data/Velmora.tvl");
}

// With HOME unset, HomeFolder falls back to the home directory in the user database entry for the
// current uid, so the data path never becomes a root-level "/.local/share/Velmora".
TEST(DataPath, WithoutHomeTheUserDatabaseNamesTheHomeFolder) {
  EnvGuard a("VELMORA_DATA_PATH"), b("XDG_DATA_HOME"), c("HOME");
  qunsetenv("VELMORA_DATA_PATH");
  qunsetenv("XDG_DATA_HOME");
  qunsetenv("HOME");
  const passwd* me = getpwuid(getuid());
  ASSERT_NE(me, nullptr);
  const QString home = QFile::decodeName(me->pw_dir);
  EXPECT_EQ(HomeFolder(), home);
  EXPECT_EQ(ResolveDataPath(), QDir::cleanPath(home + "/.local/share/Velmora"));
  EXPECT_FALSE(ResolveDataPath().startsWith("/.local"));
  // A relative XDG_DATA_HOME is no folder under the XDG rules.
  qputenv("HOME", "/home/someone");
  // A relative XDG_DATA_HOME is skipped, so the path falls back to the HOME default rather than
  // resolving against the working directory.
  qputenv("XDG_DATA_HOME", "relative/data");
  EXPECT_EQ(ResolveDataPath(), "/home/someone/.local/share/Velmora");
}

// A file inside the data folder is stored relative to it; any other file is stored as a clean
// absolute path. "../Shared.lgf" cleans to /data/Shared.lgf, which lies outside, so it stays
// absolute. "Velmora2" starts with the same characters but is a different folder, so the test is
// by folder and not by string prefix. The lower-case "velmora" is a different folder too, so case
// counts.
TEST(LinkPath, FilesInsideTheDataFolderAreRecordedRelativeToIt) {
  struct Case { const char* file; const char* stored; };
  const Case cases[] = {
      {"/data/Velmora/Velmora_data.lgf", "Velmora_data.lgf"},
      {"/data/Velmora/lenses/Mine.lgf", "lenses/Mine.lgf"},
      {"/data/Velmora/../Shared.lgf", "/data/Shared.lgf"},
      {"/data/Velmora2/Velmora_data.lgf", "/data/Velmora2/Velmora_data.lgf"},  // a sibling folder
      {"/data/velmora/Velmora_data.lgf", "/data/velmora/Velmora_data.lgf"},    // another folder here
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(LinkPathToStore("/data/Velmora/", c.file), c.stored);
    // ResolveLinkPath turns each stored form back into the cleaned original path, so storing and
    // resolving a link round-trips.
    EXPECT_EQ(ResolveLinkPath("/data/Velmora", c.stored), QDir::cleanPath(c.file));
  }
}

TEST_F(ProgramDbTest, OpensTheProgramDatabaseOfTheDataFolder) {
  EXPECT_EQ(state.app.DataPath, QDir::cleanPath(folder.path()));
  EXPECT_EQ(state.app.DbFile, folder.programDb());
  EXPECT_EQ(state.app.ProgramDb->path(), folder.programDb());
}

// A missing file makes OpenProgramDb throw instead of creating an empty database, and ProgramDb
// stays null.
TEST(ProgramDb, AMissingProgramDatabaseIsAnErrorAndMakesNoFile) {
  test::TempFolder dir;
  ScriptedDialogs dialogs;
  AppState state{dialogs};
  state.app.DbFile = dir.file("Velmora.tvl");
  EXPECT_THROW(OpenProgramDb(state), db::DbError);
  EXPECT_FALSE(QFileInfo::exists(dir.file("Velmora.tvl")));
  EXPECT_EQ(state.app.ProgramDb, nullptr);
}

// Queries name tables of the attached data file without a schema prefix, and "air" as a criteria
// value finds the row stored as "AIR", so the Medium comparison ignores case.
TEST_F(ProgramDbTest, TheAttachedDataFileResolvesByPlainNames) {
  EXPECT_GT(DLookup(state, "Surf", "Rx Detail", "", -1).number(), 0.0);
  EXPECT_EQ(DLookup(state, "Medium", "Glass Catalog", "[Medium] = ?", "", {"air"}).toString(), "AIR");
  EXPECT_EQ(state.app.ProgramDb->columnNames("Glass Catalog Query").size(), 21);
}

// Renaming a prescription in Rx also renames its rows in Rx Detail and Rx Detail Temp, so the
// count under the new name equals the count under the old one.
TEST_F(ProgramDbTest, ARenamedPrescriptionTakesItsSurfacesAlong) {
  db::Database& db = *state.app.ProgramDb;
  const QString name = db.scalar("SELECT RxName FROM [Rx Detail] LIMIT 1").toString();
  const Value rows = db.scalar("SELECT count(*) FROM [Rx Detail] WHERE RxName = ?", {name});
  RunSQL(state, "INSERT INTO [Rx Detail Temp] (RxName, Surf) SELECT RxName, Surf FROM [Rx Detail] WHERE RxName = ?",
         {name});
  // The old name is passed in upper case and still finds the row, so the RxName match ignores
  // case.
  RunSQL(state, "UPDATE [Rx] SET RxName = ? WHERE RxName = ?", {"Renamed", name.toUpper()});
  EXPECT_EQ(db.scalar("SELECT count(*) FROM [Rx Detail] WHERE RxName = 'Renamed'"), rows);
  EXPECT_EQ(db.scalar("SELECT count(*) FROM [Rx Detail Temp] WHERE RxName = 'Renamed'"), rows);
  EXPECT_EQ(db.scalar("SELECT count(*) FROM [Rx Detail] WHERE RxName = ?", {name}).number(), 0);
  // Other changes of [Rx] leave the surfaces where they are.
  RunSQL(state, "UPDATE [Rx] SET [ReadOnly] = 0");
  EXPECT_EQ(db.scalar("SELECT count(*) FROM [Rx Detail] WHERE RxName = 'Renamed'"), rows);
}

// Glass Catalog Query (a table in temp) passes its UPDATE, INSERT and DELETE through to Glass
// Catalog, and the UPDATE reports one changed row.
TEST_F(ProgramDbTest, TheGlassCatalogQueryWritesThroughToTheCatalogue) {
  db::Database& db = *state.app.ProgramDb;
  EXPECT_EQ(db.scalar("SELECT count(*) FROM [Glass Catalog Query]"), db.scalar("SELECT count(*) FROM [Glass Catalog]"));
  EXPECT_EQ(RunSQL(state, "UPDATE [Glass Catalog Query] SET Calc = ?, Wavelength = ? WHERE Medium = ?",
                   {1.5, 550.0, "N-BK7"}), 1);
  EXPECT_EQ(db.scalar("SELECT Calc FROM [Glass Catalog] WHERE Medium = 'N-BK7'"), Value(1.5));
  RunSQL(state, "INSERT INTO [Glass Catalog Query] (Medium, [587]) VALUES (?, ?)", {"WATER", 1.333});
  EXPECT_EQ(db.scalar("SELECT [587] FROM [Glass Catalog] WHERE Medium = 'WATER'"), Value(1.333));
  RunSQL(state, "DELETE FROM [Glass Catalog Query] WHERE Medium = ?", {"WATER"});
  EXPECT_EQ(db.scalar("SELECT count(*) FROM [Glass Catalog] WHERE Medium = 'WATER'"), Value(0));
  // The same through an updatable recordset keyed by Medium, as the catalogue window edits it.
  auto rs = db.openTable("Glass Catalog Query", "Medium = ?", {"F2"}, {}, "Medium");
  ASSERT_EQ(rs->recordCount(), 1);
  rs->edit();
  rs->setValue("Cost", 7);
  rs->update();
  EXPECT_EQ(db.scalar("SELECT Cost FROM [Glass Catalog] WHERE Medium = 'F2'"), Value(7));
}

TEST_F(ProgramDbTest, AttachingAnotherFileReplacesTheFirst) {
  db::Database& db = *state.app.ProgramDb;
  ASSERT_TRUE(QFile::copy(folder.dataFile(), folder.file("other.lgf")));
  {
    auto other = db::Database::open(folder.file("other.lgf"));
    other->execute("DELETE FROM [Rx]");
    other->execute("UPDATE [Glass Catalog] SET Cost = 3");
  }
  // Attaching other.lgf detaches the earlier data file, so its empty Rx and Cost of 3 show through
  // both the plain table and the query.
  AttachDataFile(db, folder.file("other.lgf"));
  EXPECT_EQ(db.scalar("SELECT count(*) FROM [Rx]"), Value(0));
  EXPECT_EQ(db.scalar("SELECT min(Cost) FROM [Glass Catalog Query]"), Value(3));
  EXPECT_EQ(db.scalar("SELECT count(*) FROM pragma_database_list"), Value(3));  // main, temp, lgf
}

// Refused files: one that does not exist (and is not created), one of 4096 junk bytes, and the
// program database itself. After each refusal, neither the data-file alias nor the temp query
// remains, so no half-attached state is left.
TEST_F(ProgramDbTest, AFileThatCannotServeAsDataFileIsRefusedAndNothingStaysAttached) {
  db::Database& db = *state.app.ProgramDb;
  QFile junk(folder.file("junk.lgf"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write(QByteArray(4096, 'x'));
  junk.close();
  for (const QString& path : {folder.file("missing.lgf"), folder.file("junk.lgf"), folder.programDb()}) {
    SCOPED_TRACE(path.toStdString());
    EXPECT_THROW(AttachDataFile(db, path), db::DbError);
    EXPECT_FALSE(db.isAttached(kDataFileAlias));
    EXPECT_FALSE(db.hasTable("Glass Catalog Query", "temp"));
  }
  EXPECT_FALSE(QFileInfo::exists(folder.file("missing.lgf")));
}

// The program database is held by the program's connection; the linked data file, which other
// data folders may link too, is not, and the durability is SQLite's extra one on both: the
// journal's unlink that ends a commit is flushed too.
TEST_F(ProgramDbTest, OnlyTheProgramDatabaseIsHeldExclusivelyWithExtraSyncAndARollbackJournal) {
  // main is the program database and lgf the attached data file; synchronous 3 is SQLite's EXTRA
  // level.
  db::Database& db = *state.app.ProgramDb;
  EXPECT_EQ(db.scalar("PRAGMA main.locking_mode"), Value("exclusive"));
  EXPECT_EQ(db.scalar("PRAGMA main.journal_mode"), Value("delete"));
  EXPECT_EQ(db.scalar("PRAGMA main.synchronous"), Value(3));  // EXTRA
  EXPECT_EQ(db.scalar("PRAGMA lgf.locking_mode"), Value("normal"));
  EXPECT_EQ(db.scalar("PRAGMA lgf.journal_mode"), Value("delete"));
  EXPECT_EQ(db.scalar("PRAGMA lgf.synchronous"), Value(3));

  // The program writes both files; another connection reads and writes the data file in between,
  // and the program reads what it wrote.
  RunSQL(state, "UPDATE [Program Defaults] SET Author = ?", {"Held"});
  RunSQL(state, "UPDATE [Rx] SET Description = ? WHERE rowid = 1", {"by the program"});
  {
    // Opened in its own scope, the other connection closes and releases its lock before the
    // program reads again. The program then sees the other connection's value, because lgf uses
    // normal locking.
    auto other = db::Database::open(folder.dataFile());
    EXPECT_EQ(other->scalar("SELECT Description FROM [Rx] WHERE rowid = 1"), Value("by the program"));
    EXPECT_EQ(other->execute("UPDATE [Rx] SET Description = ? WHERE rowid = 1", {"by another"}), 1);
  }
  EXPECT_EQ(db.scalar("SELECT Description FROM [Rx] WHERE rowid = 1"), Value("by another"));

  // Closed, the file keeps what was written and no journal is left beside it.
  state.app.ProgramDb.reset();
  EXPECT_FALSE(QFileInfo::exists(folder.programDb() + "-journal"));
  EXPECT_EQ(db::Database::open(folder.programDb())->scalar("SELECT Author FROM [Program Defaults]"), Value("Held"));
}

// Another connection in the middle of a read: the program cannot hold the file, and says so at
// the open (after the busy wait) instead of at its first write.
TEST(ProgramDbFile, AProgramDatabaseHeldByAnotherConnectionIsReportedAtTheOpen) {
  test::DataFolder folder;
  // The open read transaction holds a shared lock. OpenProgramDb therefore fails with the path and
  // "database is locked", leaves ProgramDb null, and succeeds once that transaction is rolled
  // back.
  auto other = db::Database::open(folder.programDb());
  other->begin();
  EXPECT_EQ(other->scalar("SELECT count(*) FROM [Program Defaults]"), Value(1));
  ScriptedDialogs dialogs;
  AppState state{dialogs};
  SetDataPaths(state);
  try {
    OpenProgramDb(state);
    ADD_FAILURE() << "opened a file another connection holds";
  } catch (const db::DbError& e) {
    EXPECT_EQ(e.message(), "'" + folder.programDb() + "' is in use by another program: database is locked");
  }
  EXPECT_EQ(state.app.ProgramDb, nullptr);
  other->rollback();
  OpenProgramDb(state);
  EXPECT_NE(state.app.ProgramDb, nullptr);
}

// Returns an empty array when the file cannot be opened, so a missing file never matches a real
// digest.
QByteArray Digest(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

// A program killed in the middle of a transaction whose pages already reached the file leaves a
// hot journal; the next open rolls it back, and the file is as it was before the transaction.
TEST(ProgramDbFile, AProgramKilledInATransactionIsRolledBackAtTheNextOpen) {
  test::DataFolder folder;
  const QByteArray before = Digest(folder.programDb());
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ScriptedDialogs dialogs;
    AppState state{dialogs};
    try {
      SetDataPaths(state);
      OpenProgramDb(state);
      db::Database& db = *state.app.ProgramDb;
      // A small page cache: the transaction's pages spill into the file before its commit.
      db.executeScript("PRAGMA main.cache_size = 10");
      db.begin();
      RunSQL(state, "UPDATE [Program Defaults] SET Author = 'Killed'");
      for (int s = 1; s <= 300; ++s)
        RunSQL(state, "INSERT INTO [Rx Detail Temp] (RxName, Surf, Components) VALUES ('Killed', ?, ?)",
               {s, QString(2000, 'x')});
    } catch (...) {
      // _exit ends the child at once on any failure, so it never returns into the test runner it
      // inherited from the parent.
      _exit(1);
    }
    // SIGKILL cannot be caught, so no destructor, rollback or commit runs, and the journal stays
    // on disk as a hot journal.
    raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended with " << status;
  // The parent confirms both halves of the crash state before reopening: a non-empty journal, and
  // file bytes that differ from the earlier digest.
  ASSERT_TRUE(QFileInfo(folder.programDb() + "-journal").size() > 0);
  ASSERT_NE(Digest(folder.programDb()), before);  // the spilled pages

  ScriptedDialogs dialogs;
  AppState state{dialogs};
  SetDataPaths(state);
  OpenProgramDb(state);
  db::Database& db = *state.app.ProgramDb;
  EXPECT_EQ(db.scalar("SELECT count(*) FROM [Rx Detail Temp] WHERE RxName = 'Killed'"), Value(0));
  EXPECT_NE(db.scalar("SELECT Author FROM [Program Defaults]"), Value("Killed"));
  EXPECT_EQ(db.scalar("PRAGMA main.integrity_check"), Value("ok"));
  state.app.ProgramDb.reset();
  // After the rollback and close, the file matches the digest taken before the fork, byte for
  // byte.
  EXPECT_EQ(Digest(folder.programDb()), before);
  EXPECT_FALSE(QFileInfo::exists(folder.programDb() + "-journal"));
}

// Bytes overwritten in the middle of the file leave its first page, and so its schema, readable;
// the open finds the damaged pages and names the file, and the file is left as it was.
TEST(ProgramDbFile, DamageInsideTheProgramDatabaseIsReportedAtTheOpenWithTheFile) {
  test::DataFolder folder;
  // The fourth page is overwritten whole, leaving page one and its schema intact; with 4096-byte
  // pages, that is bytes 12288 to 16383.
  const qint64 pageSize = db::Database::open(folder.programDb())->scalar("PRAGMA page_size").number();
  {
    QFile f(folder.programDb());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_GE(f.size(), 4 * pageSize);
    ASSERT_TRUE(f.seek(3 * pageSize));
    ASSERT_EQ(f.write(QByteArray(pageSize, char(0xA5))), pageSize);
  }
  const QByteArray damaged = Digest(folder.programDb());
  ScriptedDialogs dialogs;
  AppState state{dialogs};
  SetDataPaths(state);
  try {
    OpenProgramDb(state);
    ADD_FAILURE() << "opened a damaged program database";
  } catch (const db::DbError& e) {
    // The error carries SQLite's corruption number and the file's path. The digest check below
    // shows that the open leaves the damaged file unchanged.
    EXPECT_EQ(e.number(), db::kErrCorrupt);
    EXPECT_EQ(e.message(), "'" + folder.programDb() + "' is not a Velmora database: database disk image is malformed");
  }
  EXPECT_EQ(state.app.ProgramDb, nullptr);
  EXPECT_EQ(Digest(folder.programDb()), damaged);
}

TEST_F(ProgramDbTest, RunSqlBindsValuesAndLeavesErrorsToTheCaller) {
  // The value is bound, so its quote is stored as data; the two bad statements throw to the caller
  // and show no dialog.
  EXPECT_EQ(RunSQL(state, "UPDATE [Program Defaults] SET Author = ?", {"O'Brien"}), 1);
  EXPECT_EQ(DLookup(state, "Author", "Program Defaults", "", ""), Value("O'Brien"));
  EXPECT_THROW(RunSQL(state, "UPDATE [No Such Table] SET x = 1"), db::DbError);
  EXPECT_THROW(RunSQL(state, "UPDATE [Program Defaults] SET [No Such Field] = 1"), db::DbError);
  EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(ProgramDbTest, OrIgnoreSkipsRowsThatViolateAKeyAndChangesTheOthers) {
  for (int s = 1; s <= 4; ++s)
    RunSQL(state, "INSERT INTO [Rx Detail Temp] (RxName, Surf, Type) VALUES ('T', ?, 'Sphere')", {s});
  // Surfaces 1 and 2 would both become 3, which surface 3 holds; only 4 can move (to 6).
  EXPECT_EQ(RunSQL(state, "UPDATE OR IGNORE [Rx Detail Temp] SET Surf = Surf + 2 WHERE Surf <> 3"), 1);
  // The count of 1 and the list 1,2,3,6 show that the rows whose new number clashed were skipped
  // and only surface 4 moved.
  auto rs = state.app.ProgramDb->query("SELECT group_concat(Surf) FROM (SELECT Surf FROM [Rx Detail Temp] ORDER BY Surf)");
  EXPECT_EQ(rs->value(0).toString(), "1,2,3,6");
  // Without OR IGNORE the statement fails as a whole and changes nothing.
  EXPECT_THROW(RunSQL(state, "UPDATE [Rx Detail Temp] SET Surf = 3 WHERE Surf = 6 OR Surf = 1"), db::DbError);
  // The failed statement rolled back as a whole: the list is still 1,2,3,6.
  EXPECT_EQ(state.app.ProgramDb->query("SELECT group_concat(Surf) FROM (SELECT Surf FROM [Rx Detail Temp] ORDER BY Surf)")->value(0).toString(),
            "1,2,3,6");
  // Skipped rows of an INSERT ... SELECT: the duplicate surfaces stay out, the new ones come in.
  RunSQL(state, "INSERT INTO [Rx Detail Append] (RxName, Surf) VALUES ('T', 2), ('T', 4), ('T', 5)");
  // Append holds surfaces 2, 4 and 5. Temp already has 2 but no longer has 4, which moved to 6, so
  // 4 and 5 go in and the count is 2.
  EXPECT_EQ(RunSQL(state, "INSERT OR IGNORE INTO [Rx Detail Temp] (RxName, Surf) SELECT RxName, Surf FROM [Rx Detail Append]"), 2);
}

TEST_F(ProgramDbTest, DLookupReturnsTheDefaultOnlyWhereTheRulesSaySo) {
  RunSQL(state, "UPDATE [Glass Catalog] SET Calc = NULL WHERE Medium = 'F2'");
  RunSQL(state, "UPDATE [Glass Catalog] SET Calc = 1.61 WHERE Medium = 'F5'");
  // With criteria: no row gives the default; a Null field stays Null.
  EXPECT_EQ(DLookup(state, "Calc", "Glass Catalog", "[Medium] = ?", -2, {"NO SUCH GLASS"}), Value(-2));
  EXPECT_TRUE(DLookup(state, "Calc", "Glass Catalog", "[Medium] = ?", -2, {"F2"}).isNull());
  EXPECT_EQ(DLookup(state, "Calc", "Glass Catalog", "[Medium] = ?", -2, {"F5"}), Value(1.61));
  // A value with quotes in it is data, not SQL.
  EXPECT_EQ(DLookup(state, "Calc", "Glass Catalog", "[Medium] = ?", -2, {"F2' OR '1'='1"}), Value(-2));
  // Without criteria: the first row's field, the default replacing Null.
  EXPECT_EQ(DLookup(state, "Password", "Program Defaults", "", ""), Value(""));
  EXPECT_EQ(DLookup(state, "NewDesignNM", "Program Defaults", "", ""), Value("  587.6 Helium d"));
  // Rx Detail Temp is empty in a fresh folder, as the 3021 case below shows, so these criteria
  // match nothing and the default -2 comes back.
  EXPECT_EQ(DLookup(state, "No", "Rx Detail Temp", "[Surf] = 1", -2), Value(-2));
  EXPECT_TRUE(dialogs.calls().empty());
}

struct DLookupErrorCase {
  const char* field;
  const char* table;
  const char* criteria;
  QString message;
};

// With no criteria, an empty table gives error 3021 rather than the default, unlike the criteria
// case above. Each failure returns an empty Value and shows one information box titled Velmora,
// with the engine's number and text followed by "in DLookup".
TEST_F(ProgramDbTest, DLookupReportsEngineErrorsAndReturnsEmpty) {
  const std::vector<DLookupErrorCase> cases = {
      {"Surf", "Rx Detail Temp", "", "Error (3021): No current record. in DLookup"},
      {"Surf", "No Such Table", "", "Error (1): no such table: No Such Table in DLookup"},
      {"No Such Field", "Program Defaults", "", "Error (3265): Item not found in this collection. in DLookup"},
      {"Calc", "Glass Catalog", "[Medium] = = ?", "Error (1): near \"=\": syntax error in DLookup"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field + std::string(" / ") + c.table);
    dialogs.clear();
    db::Params params;
    // "AIR" is bound only where the criteria have a placeholder, so the syntax-error case fails
    // while parsing and not on a parameter count.
    if (QString(c.criteria).contains('?')) params.push_back("AIR");
    Value v = DLookup(state, c.field, c.table, c.criteria, -2, params);
    EXPECT_TRUE(v.isEmpty());
    ASSERT_EQ(dialogs.messages(), QStringList{c.message});
    EXPECT_EQ(dialogs.lastTitle(), "Velmora");
    EXPECT_EQ(dialogs.lastFlags(), vbInformation);
  }
}

// With no database, RunSQL throws while DLookup reports error 21 in a message box and returns an
// empty Value.
TEST(ProgramDb, WithoutAnOpenDatabaseTheProceduresFailCleanly) {
  ScriptedDialogs dialogs;
  AppState state{dialogs};
  EXPECT_THROW(RunSQL(state, "DELETE FROM [Rx Detail Temp]"), db::DbError);
  EXPECT_TRUE(DLookup(state, "Author", "Program Defaults", "", "").isEmpty());
  EXPECT_EQ(dialogs.messages(), QStringList{"Error (21): The program database is not open. in DLookup"});
}

// Null, empty, non-numeric and non-finite inputs ("-INF", "nan") all give 0, while surrounding
// spaces and exponents still parse: " -3 " gives -3 and "1E3" gives 1000.
TEST(NzNum, TurnsWhatIsNoNumberIntoZero) {
  struct Case {
    Value v;
    double want;
  };
  const std::vector<Case> cases = {
      {Value::null(), 0}, {Value(), 0}, {Value(""), 0}, {Value("abc"), 0}, {Value("2.5"), 2.5},
      {Value(7), 7}, {Value(" -3 "), -3}, {Value("1E3"), 1000}, {Value("-INF"), 0}, {Value("nan"), 0},
      {Value(-0.25), -0.25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v.toString().toStdString());
    EXPECT_EQ(NzNum(c.v), c.want);
  }
}

// Paths are cleaned before a comparison that ignores case: "/d//x/../Velmora.tvl" cleans to
// "/d/Velmora.tvl", which matches "/d/VELMORA.TVL", while the same name in another folder does not
// match.
TEST(SamePathNoCase, TheDefaultDataFileHasTwoSpellings) {
  EXPECT_TRUE(SamePathNoCase("/d/Velmora_data.lgf", "/d/Velmora_Data.lgf"));
  EXPECT_TRUE(SamePathNoCase("/d//x/../Velmora.tvl", "/d/VELMORA.TVL"));
  EXPECT_FALSE(SamePathNoCase("/d/Velmora_data.lgf", "/e/Velmora_data.lgf"));
}

}  // namespace
