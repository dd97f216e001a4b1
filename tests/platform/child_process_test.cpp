// Work run in a child process: its output collected, and every way it can go wrong (a crash,
// an endless loop, a flood of output) reported instead of reaching this process.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <unistd.h>

#include "platform/db/child_process.h"
#include "platform/db/jet_reply.h"

using namespace vm;
using namespace vm::db;

namespace {

TEST(RunInChild, EveryEndOfTheChildIsReported) {
  ChildLimits limits{std::chrono::milliseconds(1000), 1 << 20};
  struct Case {
    const char* what;
    std::function<void(int)> work;
    ChildResult::End end;
    int exitCode, signal;
    QByteArray output;
  } cases[] = {
      {"finishes", [](int fd) { WriteAll(fd, "done", 4); }, ChildResult::End::Exited, 0, 0, "done"},
      {"throws", [](int fd) { WriteAll(fd, "x", 1); throw std::runtime_error("no"); }, ChildResult::End::Exited, 2, 0, "x"},
      {"crashes", [](int fd) { WriteAll(fd, "part", 4); raise(SIGSEGV); }, ChildResult::End::Signalled, 0, SIGSEGV, "part"},
      {"loops", [](int) { for (;;) pause(); }, ChildResult::End::TimedOut, 0, 0, ""},
      {"floods", [](int fd) { std::string block(65536, 'a'); for (;;) WriteAll(fd, block.data(), block.size()); },
       ChildResult::End::TooLarge, 0, 0, QByteArray(1 << 20, 'a')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChildResult r = RunInChild(c.work, limits);
    EXPECT_EQ(r.end, c.end);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.signal, c.signal);
    // A flood is cut at a block boundary at or below the limit.
    if (c.end == ChildResult::End::TooLarge)
      EXPECT_TRUE(c.output.startsWith(r.output) && r.output.size() > (1 << 20) - 65536);
    else
      EXPECT_EQ(r.output, c.output);
  }
}

// A reply written by the child's writer, as the parent receives it.
QByteArray Written(const std::function<void(JetReplyWriter&)>& write) {
  ChildResult r = RunInChild([&](int fd) { JetReplyWriter w(fd); write(w); }, ChildLimits{});
  return r.output;
}

TEST(JetReply, RoundTripOfEveryItem) {
  QByteArray bytes = Written([](JetReplyWriter& w) {
    w.column("RxName");
    w.column("Design nm");
    w.row();
    w.string("Cooke Triplet ä");
    w.number(587.56);
    w.row();
    w.null();
    w.number(-1e-300);
    w.end();
  });
  std::optional<JetReply> reply = ParseJetReply(bytes);
  ASSERT_TRUE(reply);
  EXPECT_TRUE(reply->error.isEmpty());
  EXPECT_EQ(reply->columns, QStringList({"RxName", "Design nm"}));
  ASSERT_EQ(reply->rows.size(), 2u);
  EXPECT_EQ(reply->rows[0], (std::vector<Value>{QString::fromUtf8("Cooke Triplet ä"), 587.56}));
  EXPECT_EQ(reply->rows[1], (std::vector<Value>{Value::null(), -1e-300}));
}

TEST(JetReply, IncompleteOrMalformedRepliesAreRefused) {
  const QByteArray good = Written([](JetReplyWriter& w) {
    w.table("Rx");
    w.column("A");
    w.row();
    w.string("x");
    w.end();
  });
  ASSERT_TRUE(ParseJetReply(good));
  // Every cut of a complete reply is refused: the end mark is what makes it whole.
  for (qsizetype n = 0; n < good.size(); ++n) EXPECT_FALSE(ParseJetReply(good.left(n))) << n;
  struct Case {
    const char* what;
    std::function<void(JetReplyWriter&)> write;
  } cases[] = {
      {"a row short of a value", [](JetReplyWriter& w) { w.column("A"); w.column("B"); w.row(); w.null(); w.end(); }},
      {"a row with a value too many", [](JetReplyWriter& w) { w.column("A"); w.row(); w.null(); w.null(); w.end(); }},
      {"a value outside a row", [](JetReplyWriter& w) { w.column("A"); w.null(); w.end(); }},
      {"a column after the rows", [](JetReplyWriter& w) { w.column("A"); w.row(); w.null(); w.column("B"); w.end(); }},
      {"bytes after the end", [](JetReplyWriter& w) { w.end(); w.null(); w.end(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(ParseJetReply(Written(c.write)));
  }
  // A text whose length runs past the end, and an unknown tag.
  EXPECT_FALSE(ParseJetReply(QByteArray("S\xff\xff\xff\x7fZ", 6)));
  EXPECT_FALSE(ParseJetReply(QByteArray("QZ")));
}

TEST(JetReply, AFailureTheChildNamedMayEndInTheMiddleOfARow) {
  std::optional<JetReply> reply = ParseJetReply(Written([](JetReplyWriter& w) {
    w.column("A");
    w.column("B");
    w.row();
    w.number(1);
    w.number(2);
    w.row();
    w.number(3);
    w.error("a value of table [Rx] lies outside its page");
    w.end();
  }));
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->error, "a value of table [Rx] lies outside its page");
  EXPECT_EQ(reply->rows.size(), 1u);
}

}  // namespace
