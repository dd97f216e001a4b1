// The one error path: the program's run-time errors share a base, the skip helper skips only
// those and reports them, and a fault of the program passes through it.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/db/database.h"
#include "platform/forms/control_array.h"
#include "platform/forms/controls.h"
#include "platform/vb.h"

namespace vm {
namespace {

TEST(SkipFailedStep, SkipsTheProgramsRunTimeErrorsAndReportsThem) {
  SkippedSteps sink;
  int ran = 0;
  EXPECT_FALSE(SkipFailedStep(sink, [] { CDbl(Value::null()); }));
  EXPECT_FALSE(SkipFailedStep(sink, [] { throw db::DbError(3021, QStringLiteral("No current record.")); }));
  EXPECT_TRUE(SkipFailedStep(sink, [&] { ++ran; }));
  EXPECT_EQ(ran, 1);
  ASSERT_EQ(sink.count(), 2u);
  EXPECT_EQ(sink.entries()[0].number, 94);
  EXPECT_EQ(sink.entries()[0].message, "Invalid use of Null");
  EXPECT_EQ(sink.entries()[1].number, 3021);
  EXPECT_EQ(sink.entries()[1].message, "No current record.");
}

// An error says why it failed in the user's words: a database error by the kind of its code (the
// codes are SQLite's: 8 SQLITE_READONLY, 5 SQLITE_BUSY, 19 SQLITE_CONSTRAINT, 1 SQLITE_ERROR),
// any other by its message. Held as a RuntimeError, the database error still answers for itself.
TEST(RuntimeErrors, SayTheirOwnPlainReason) {
  struct Case {
    std::shared_ptr<RuntimeError> error;
    const char* reason;
  } cases[] = {
      {std::make_shared<db::DbError>(8, "attempt to write a readonly database"), "the file is read-only"},
      {std::make_shared<db::DbError>(5, "database is locked"), "the file is in use by another program"},
      {std::make_shared<db::DbError>(19 | (3 << 8), "CHECK constraint failed: Diameter"),
       "the value does not suit this field"},
      {std::make_shared<db::DbError>(1, "no such table: Glass Catalog"), "no such table: Glass Catalog"},
      {std::make_shared<RuntimeError>(75, "Path/File access error"), "Path/File access error"},
      {std::make_shared<VbError>(13, "Type mismatch"), "Type mismatch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error->message().toStdString());
    const RuntimeError& held = *c.error;
    EXPECT_EQ(held.plainReason(), c.reason);
  }
}

// A command that turns a skipped step into its own failure tells the cause the step met: the
// error it throws keeps the kind of the one skipped (13 SQLITE_FULL, 5 SQLITE_BUSY).
TEST(SkipFailedStep, AStepFailureThrownAgainKeepsItsKind) {
  struct Case {
    int number;
    const char* message;
    ErrorKind kind;
    const char* reason;
  } cases[] = {
      {13, "database or disk is full", ErrorKind::Full, "the disk is full"},
      {5, "database is locked", ErrorKind::InUse, "the file is in use by another program"},
      {11, "database disk image is malformed", ErrorKind::Damaged, "the file is damaged or is not a Velmora database"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    SkippedSteps sink;
    SkipFailedStep(sink, [&] { throw db::DbError(c.number, QString::fromLatin1(c.message)); });
    try {
      sink.throwIfSkippedSince(0);
      ADD_FAILURE() << "nothing thrown";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), c.number);
      EXPECT_EQ(e.kind(), c.kind);
      EXPECT_EQ(e.plainReason(), c.reason);
    }
  }
}

TEST(SkipFailedStep, LetsAFaultOfTheProgramThrough) {
  SkippedSteps sink;
  forms::ControlArray<forms::TextBox> boxes(nullptr, QStringLiteral("TextD"), 0, 2);
  EXPECT_THROW(SkipFailedStep(sink, [&] { boxes[3].setText(QStringLiteral("x")); }), std::out_of_range);
  EXPECT_THROW(SkipFailedStep(sink, [] { throw std::logic_error("fault"); }), std::logic_error);
  EXPECT_TRUE(sink.empty());
}

TEST(SkipFailedStep, KeepsTheLastReportsAndCountsThemAll) {
  SkippedSteps sink;
  for (int i = 1; i <= 120; ++i) SkipFailedStep(sink, [i] { throw RuntimeError(i, QString::number(i)); });
  EXPECT_EQ(sink.count(), 120u);
  ASSERT_EQ(sink.entries().size(), 50u);
  EXPECT_EQ(sink.entries().front().number, 71);
  EXPECT_EQ(sink.entries().back().number, 120);
}

}  // namespace
}  // namespace vm
