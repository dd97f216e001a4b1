/*
 * Exercises the database layer against real files in a temporary folder. A Database opened on a
 * path runs scripts, bound statements and scalar queries, hands out Recordsets that read and write
 * table rows, and attaches other files. Errors surface as DbError, whose number KindOf maps to an
 * ErrorKind. Most tests share DbFixture, which builds a fresh folder and connection for each test,
 * so every test starts on an empty file. Outcomes are checked through plain scalar SQL, so a write
 * is judged by what the file holds, and one test counts the process's open descriptors to see
 * whether a connection has let go of its file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <limits>

#include "platform/db/database.h"
#include "platform/db/error_kind.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"
#include "support/temp_folder.h"

using namespace vm;
using namespace vm::db;

namespace {

// Members are built in declaration order: dir comes first so that its folder exists when db's
// initializer opens a.tvl inside it.
struct DbFixture : ::testing::Test {
  test::TempFolder dir;
  std::unique_ptr<Database> db = Database::open(dir.file("a.tvl"), true);
};

// The name column is COLLATE NOCASE, so the upper-cased text in the lookup still finds the row.
// The quotes and the DROP text travel only as bound data, and the table still being there to
// answer shows none of it ran as SQL.
TEST_F(DbFixture, BoundParametersKeepQuotesAsData) {
  db->executeScript("CREATE TABLE [Rx] (RxName TEXT COLLATE NOCASE UNIQUE, Author TEXT)");
  db->execute("INSERT INTO [Rx] VALUES (?, ?)", {"Bob's lens'); DROP TABLE Rx; --", "O'Brien"});
  EXPECT_EQ(db->scalar("SELECT Author FROM [Rx] WHERE RxName = ?", {"BOB'S LENS'); DROP TABLE RX; --"}).toString(),
            "O'Brien");
}

TEST_F(DbFixture, OrIgnoreSkipsFailingRowsAndCountsTheOthers) {
  db->executeScript("CREATE TABLE t (k INTEGER PRIMARY KEY, v TEXT NOT NULL);"
                    "INSERT INTO t VALUES (1,'a');");
  // Of the four rows, key 1 clashes with the existing primary key and key 3 breaks NOT NULL, so OR
  // IGNORE drops both. execute returns the rows changed: keys 2 and 4, making 2.
  EXPECT_EQ(db->execute("INSERT OR IGNORE INTO t VALUES (1,'dup'),(2,'b'),(3,NULL),(4,'d')"), 2);
  // A statement that fails outright, here on a table that does not exist, throws rather than
  // returning zero.
  EXPECT_THROW(db->execute("INSERT INTO nowhere VALUES (1)"), DbError);
}

// A number that is not finite is never stored through a bound value: SQLite would keep an
// Infinity and make a NaN Null. The statement does not run; the error is a value refused.
TEST_F(DbFixture, ABoundNumberThatIsNotFiniteIsRefusedAndNothingIsWritten) {
  // Each of the three values is tried two ways, through a bound parameter to execute and through a
  // recordset edit, and after both the stored 2.5 must be unchanged.
  db->executeScript("CREATE TABLE t (k INTEGER, v REAL); INSERT INTO t VALUES (1, 2.5);");
  for (double bad : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::nan("")}) {
    SCOPED_TRACE(bad);
    try {
      db->execute("UPDATE t SET v = ? WHERE k = 1", {bad});
      ADD_FAILURE() << "stored";
    } catch (const DbError& e) {
      EXPECT_EQ(KindOf(e.number()), ErrorKind::ValueRefused);
      EXPECT_TRUE(e.message().startsWith("A number that is not finite")) << e.message().toStdString();
    }
    // The recordset path must refuse the same value at update. cancelUpdate then drops the pending
    // edit, so nothing is left held when rs goes out of scope.
    auto rs = db->openTable("t");
    ASSERT_EQ(rs->recordCount(), 1);
    rs->moveFirst();
    rs->edit();
    rs->setValue("v", Value(bad));
    EXPECT_THROW(rs->update(), DbError);
    rs->cancelUpdate();
    EXPECT_EQ(db->scalar("SELECT v FROM t WHERE k = 1").number(), 2.5);
  }
}

TEST_F(DbFixture, RecordsetEditsAndAddsThroughToTheTable) {
  db->executeScript("CREATE TABLE [Rx Detail] (RxName TEXT, Surf INTEGER, Radius REAL)");
  db->execute("INSERT INTO [Rx Detail] VALUES ('A',1,50),('A',2,-50),('B',1,10)");
  // openTable takes a where clause with its own bound values and an ordering column, so rs holds
  // only the two rows of A, in Surf order.
  auto rs = db->openTable("Rx Detail", "RxName = ?", {"A"}, "Surf");
  ASSERT_EQ(rs->recordCount(), 2);
  // findFirst tests each row with the predicate. noMatch stays false when a row is found and turns
  // true after a failed search, as the search for Surf 9 below shows.
  rs->findFirst([](const Recordset& r) { return r["Surf"].number() == 2; });
  ASSERT_FALSE(rs->noMatch());
  rs->edit();
  rs->setValue("Radius", -60.0);
  rs->update();
  rs->addNew();
  rs->setValue("RxName", "A");
  rs->setValue("Surf", 3);
  rs->update();
  EXPECT_EQ(db->scalar("SELECT Radius FROM [Rx Detail] WHERE RxName='A' AND Surf=2").number(), -60.0);
  EXPECT_EQ(db->scalar("SELECT count(*) FROM [Rx Detail] WHERE RxName='A'").number(), 3.0);
  rs->findFirst([](const Recordset& r) { return r["Surf"].number() == 9; });
  EXPECT_TRUE(rs->noMatch());
  // In Surf order the first row is Surf 1, so remove deletes that row and the count for A with
  // Surf 1 drops to zero.
  rs->moveFirst();
  rs->remove();
  EXPECT_EQ(db->scalar("SELECT count(*) FROM [Rx Detail] WHERE RxName='A' AND Surf=1").number(), 0.0);
}

TEST_F(DbFixture, AttachedTablesResolveByPlainName) {
  {
    auto other = Database::open(dir.file("data.lgf"), true);
    other->executeScript("CREATE TABLE [Glass Catalog] (Medium TEXT); INSERT INTO [Glass Catalog] VALUES ('AIR');");
  }
  db->attach(dir.file("data.lgf"), "lgf");
  EXPECT_TRUE(db->isAttached("lgf"));
  EXPECT_EQ(db->scalar("SELECT Medium FROM [Glass Catalog]").toString(), "AIR");
  db->detach("lgf");
  EXPECT_FALSE(db->isAttached("lgf"));
}

TEST_F(DbFixture, AFileThatIsNoDatabaseIsRefusedAtOpen) {
  QFile f(dir.file("junk.lgf"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // 4096 bytes of 'x' make a file the size of a page but without a database header. open must
  // throw at once, not hand back a connection that fails later.
  f.write(QByteArray(4096, 'x'));
  f.close();
  EXPECT_THROW(Database::open(dir.file("junk.lgf")), DbError);
}

// How many of this process's open file descriptors name the file.
int OpenDescriptorsOf(const QString& path) {
  // Each entry under /proc/self/fd is a link to the resolved path, so the argument is made
  // canonical first; a path through a symlink or .. would otherwise never match.
  const QString canonical = QFileInfo(path).canonicalFilePath();
  int n = 0;
  for (const QFileInfo& fd : QDir("/proc/self/fd").entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
    if (fd.symLinkTarget() == canonical) ++n;
  return n;
}

TEST(DatabaseRelease, AStatementThatFailsToBindLeavesNoStatementHoldingTheFile) {
  test::TempFolder dir;
  const QString file = dir.file("held.tvl");
  {
    auto db = Database::open(file, true);
    db->executeScript("CREATE TABLE t (v INTEGER)");
    // Both the one-off path and the kept-statement path are tried. Binding fails before anything
    // runs, with kErrRange and a message giving the expected and given counts.
    for (Reuse reuse : {Reuse::No, Reuse::Yes}) {
      try {
        db->execute("INSERT INTO t VALUES (?)", {}, reuse);
        FAIL() << "a missing parameter must fail";
      } catch (const DbError& e) {
        EXPECT_EQ(e.number(), kErrRange);
        EXPECT_EQ(e.message(), "The statement expects 1 parameter(s), 0 given");
      }
    }
    // While the connection is open it alone holds the file, so the failed statements added no
    // descriptor.
    EXPECT_EQ(OpenDescriptorsOf(file), 1);
  }
  // An unfinalized statement would keep the closed connection, and its file, open.
  EXPECT_EQ(OpenDescriptorsOf(file), 0);
}

// Reuse::Yes keeps the prepared statement for the same SQL text, so the three inserts and the
// three queries each reuse one cached statement with new bindings. totalChanges counts rows
// changed on the connection: three here.
TEST_F(DbFixture, KeptStatementsGiveTheSameResultsAndLeaveNothingRunning) {
  db->executeScript("CREATE TABLE t (k INTEGER, v REAL)");
  const int64_t before = db->totalChanges();
  for (int k = 1; k <= 3; ++k)
    EXPECT_EQ(db->execute("INSERT INTO t VALUES (?, ?)", {k, k * 1.5}, Reuse::Yes), 1);
  EXPECT_EQ(db->totalChanges() - before, 3);
  for (int k = 1; k <= 3; ++k) {
    auto rs = db->query("SELECT v FROM t WHERE k = ?", {k}, Reuse::Yes);
    rs->moveFirst();
    EXPECT_EQ(rs->value(0).number(), k * 1.5);
  }
  // VACUUM refuses to run while any statement is still stepping: the kept ones were reset.
  EXPECT_NO_THROW(db->vacuumInto(dir.file("copy.tvl")));
  // Making a vacuum copy changes no row, so the count stays at three.
  EXPECT_EQ(db->totalChanges() - before, 3);
}

// A prepared statement binds typed values by position and runs again after a reset; a kept one
// comes back from the cache with its bindings cleared.
TEST_F(DbFixture, PreparedStatementBindsTypedValuesAndRunsAgain) {
  db->executeScript("CREATE TABLE t (k INTEGER, v REAL, s TEXT)");
  {
    // insert lives in its own block so it is handed back before again asks for the same SQL; the
    // three-Null row proves the cached statement returned without its old bindings.
    Statement insert = db->prepare("INSERT INTO t VALUES (?, ?, ?)", Reuse::Yes);
    insert.bindInteger(1, 1);
    insert.bindDouble(2, 2.0);  // a whole number stays a double
    insert.bindText(3, "O'Brien");
    EXPECT_EQ(insert.run(), 1);
    // reset lets the statement run again. Each marker is then rebound, so nothing from the first
    // row carries over.
    insert.reset();
    insert.bindInteger(1, 2);
    insert.bindDouble(2, std::nan(""));  // stored as Null, SQLite's rule
    insert.bindNull(3);
    EXPECT_EQ(insert.run(), 1);
  }
  Statement again = db->prepare("INSERT INTO t VALUES (?, ?, ?)", Reuse::Yes);
  EXPECT_EQ(again.run(), 1);  // nothing bound: three Nulls
  // typeof reports real for the 2.0 bound as a double, and || joins it with the text column into
  // one string to compare.
  EXPECT_EQ(db->scalar("SELECT typeof(v) || '/' || s FROM t WHERE k = 1").toString(), "real/O'Brien");
  EXPECT_EQ(db->scalar("SELECT count(*) FROM t WHERE k = 2 AND v IS NULL AND s IS NULL").number(), 1);
  EXPECT_EQ(db->scalar("SELECT count(*) FROM t WHERE k IS NULL").number(), 1);
  Statement read = db->prepare("SELECT v, s FROM t WHERE k = ?");
  read.bindInteger(1, 1);
  // step is true while a row is ready and false once the statement is done; the single matching
  // row makes it true exactly once.
  ASSERT_TRUE(read.step());
  EXPECT_EQ(read.columnCount(), 2);
  EXPECT_EQ(read.column(0).number(), 2.0);
  EXPECT_FALSE(read.step());
  // Markers are numbered from 1 and the SQL has two, so position 3 is out of range.
  EXPECT_THROW(read.bindDouble(3, 1.0), DbError);  // no third marker
}

// The change stamp moves with every row changed, script run and file attached or detached, and
// with nothing else; each connection has its own serial.
TEST_F(DbFixture, ChangeStampMovesWithRowsScriptsAndLinks) {
  db->executeScript("CREATE TABLE t (v REAL)");
  int64_t stamp = db->changeStamp();
  // A read and an UPDATE that matches no row leave the stamp where it was.
  db->scalar("SELECT count(*) FROM t");
  db->execute("UPDATE t SET v = 1");  // no row to change
  EXPECT_EQ(db->changeStamp(), stamp);
  db->execute("INSERT INTO t VALUES (1)");
  EXPECT_GT(db->changeStamp(), stamp);
  stamp = db->changeStamp();
  auto other = Database::open(dir.file("b.tvl"), true);
  // Two connections in one process get different serials.
  EXPECT_NE(other->serial(), db->serial());
  // Attach and detach move the stamp even though no row changed.
  db->attach(dir.file("b.tvl"), "linked");
  EXPECT_GT(db->changeStamp(), stamp);
  stamp = db->changeStamp();
  db->detach("linked");
  EXPECT_GT(db->changeStamp(), stamp);
  stamp = db->changeStamp();
  db->executeScript("CREATE TABLE u (v REAL)");
  EXPECT_GT(db->changeStamp(), stamp);
}

TEST_F(DbFixture, ValueAtReadsAnyRowWithoutMovingTheCurrentOne) {
  db->executeScript("CREATE TABLE t (v INTEGER); INSERT INTO t VALUES (10), (20), (30);");
  // Row and column indexes start at 0. Row 2 holds 30; row 3 lies past the three rows and column 1
  // past the one column, and both read as Null rather than throwing. The current row stays the
  // second, 20.
  auto rs = db->query("SELECT v FROM t ORDER BY v");
  rs->moveFirst();
  rs->moveNext();
  EXPECT_EQ(rs->valueAt(2, 0).number(), 30);
  EXPECT_TRUE(rs->valueAt(3, 0).isNull());
  EXPECT_TRUE(rs->valueAt(0, 1).isNull());
  EXPECT_EQ(rs->value(0).number(), 20);
}

}  // namespace
