// The writes a connection holds back (Database::defer) and the nesting of its transactions:
// where a held-back write goes, what a rollback does with it, and how many times the file is
// flushed to the disk for it (SyncCounter, the file-system shim that counts).
#include <gtest/gtest.h>

#include <memory>

#include "platform/db/database.h"
#include "platform/db/statement.h"
#include "platform/db/sync_counter.h"
#include "support/temp_folder.h"

namespace vm::db {
namespace {

// One value for row 1 of t, written when the connection needs it.
class HeldValue : public DeferredWrite {
 public:
  explicit HeldValue(double v) : v_(v) {}
  void write(Database& db) override { db.execute("UPDATE t SET v = ? WHERE k = 1", {v_}); }

 private:
  double v_;
};

struct HeldWrites : ::testing::Test {
  SyncCounter syncs;  // before the connection: its files are counted
  test::TempFolder dir;
  std::unique_ptr<Database> db = Database::open(dir.file("a.tvl"), true);

  void SetUp() override {
    db->executeScript("CREATE TABLE t (k INTEGER PRIMARY KEY, v REAL); INSERT INTO t VALUES (1, 0), (2, 0);"
                      "CREATE TABLE u (k INTEGER PRIMARY KEY, w REAL); INSERT INTO u VALUES (1, 0);");
    syncs.reset();
  }
  void hold(double v) { db->defer("t.v of 1", {"main", {"main.t"}, {"main.t.k"}, {"main.t.v"}}, std::make_shared<HeldValue>(v)); }
  // What the file holds, read by a connection of its own: what a crash would leave.
  double stored() { return Database::open(dir.file("a.tvl"))->scalar("SELECT v FROM t WHERE k = 1").number(); }
  // Syncs of the database file itself: one per commit that changed it.
  int commits() const { return syncs.of("a.tvl"); }
};

TEST_F(HeldWrites, AHeldWriteMakesNoCommitUntilAStatementNeedsIt) {
  hold(5);
  EXPECT_EQ(syncs.total(), 0);
  EXPECT_EQ(stored(), 0);
  // Another table's read needs nothing.
  EXPECT_EQ(db->scalar("SELECT w FROM u").number(), 0);
  EXPECT_EQ(syncs.total(), 0);
  // A read of the held column gets it first, in a commit of its own.
  EXPECT_EQ(db->scalar("SELECT v FROM t WHERE k = 1").number(), 5);
  EXPECT_EQ(commits(), 1);
  EXPECT_EQ(stored(), 5);
}

TEST_F(HeldWrites, AChangeOfTheFileTakesTheHeldWriteIntoItsOwnCommit) {
  hold(5);
  // A row of another table of the same file changed: one commit, with the held write in it.
  EXPECT_EQ(db->execute("UPDATE u SET w = 1"), 1);  // the count is the statement's own
  EXPECT_EQ(commits(), 1);
  EXPECT_EQ(stored(), 5);
  // Written: the next change makes no second write of it.
  hold(6);
  syncs.reset();
  db->execute("UPDATE u SET w = 1");  // changes no value, counted as a change by SQLite
  EXPECT_EQ(stored(), 6);
  EXPECT_EQ(commits(), 1);
}

TEST_F(HeldWrites, AStatementThatChangesNoRowLeavesItHeld) {
  hold(5);
  EXPECT_EQ(db->execute("UPDATE u SET w = 1 WHERE k = 99"), 0);
  EXPECT_EQ(syncs.total(), 0);
  EXPECT_EQ(stored(), 0);
}

TEST_F(HeldWrites, AWriteOfTheHeldTableGetsItFirstSoTheStatementWins) {
  hold(5);
  db->execute("UPDATE t SET v = v + 1 WHERE k = 1");
  EXPECT_EQ(stored(), 6);
  EXPECT_EQ(commits(), 1);
}

TEST_F(HeldWrites, NestedTransactionsCommitOnceAndTakeTheHeldWriteAtTheEnd) {
  {
    Transaction outer(*db);
    {
      Transaction inner(*db);
      db->execute("UPDATE u SET w = 2");
      inner.commit();
    }
    hold(7);  // held inside: goes in with the outer commit, which changed the file
    {
      Transaction failing(*db);
      db->execute("UPDATE u SET w = 3");
    }  // rolled back alone
    EXPECT_EQ(syncs.total(), 0);
    outer.commit();
  }
  EXPECT_EQ(commits(), 1);
  EXPECT_EQ(stored(), 7);
  EXPECT_EQ(Database::open(dir.file("a.tvl"))->scalar("SELECT w FROM u").number(), 2);
}

TEST_F(HeldWrites, ARollbackDropsWhatWasHeldInsideAndHoldsAgainWhatWasHeldBefore) {
  hold(5);  // before the transaction
  {
    Transaction t(*db);
    db->execute("UPDATE u SET w = 4");  // takes the held 5 in
    db->defer("t.v of 2", {"main", {"main.t"}, {"main.t.k"}, {"main.t.v"}}, std::make_shared<HeldValue>(9));
  }  // rolled back
  EXPECT_EQ(stored(), 0);
  EXPECT_NE(db->deferred("t.v of 1"), nullptr);
  EXPECT_EQ(db->deferred("t.v of 2"), nullptr);
  db->writeDeferred();
  EXPECT_EQ(stored(), 5);
}

TEST_F(HeldWrites, ATransactionOfPlainStatementsTakesItOnce) {
  hold(5);
  db->execute("BEGIN");
  db->execute("UPDATE t SET v = v + 1 WHERE k = 1");  // needs the held write first
  db->execute("COMMIT");
  EXPECT_EQ(stored(), 6);
  EXPECT_EQ(db->deferred("t.v of 1"), nullptr);
  db->execute("UPDATE t SET v = 1 WHERE k = 1");
  db->execute("UPDATE u SET w = 7");  // writes nothing held again
  EXPECT_EQ(stored(), 1);
}

TEST_F(HeldWrites, TheCloseWritesWhatIsStillHeld) {
  hold(8);
  db.reset();
  EXPECT_EQ(stored(), 8);
}

TEST_F(HeldWrites, AReadBehindSeesTheStoredValue) {
  hold(5);
  Statement st = db->prepare("SELECT v FROM t WHERE k = 1", Reuse::No, Deferred::Behind);
  ASSERT_TRUE(st.step());
  EXPECT_EQ(st.column(0).number(), 0);
  EXPECT_EQ(syncs.total(), 0);
}

}  // namespace
}  // namespace vm::db
