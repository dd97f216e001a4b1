// The use of a shared database file: shared holders do not exclude each other, an exclusive
// holder excludes every other, and programs naming one file by different paths take one lock.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/db/database.h"
#include "platform/file_use_lock.h"
#include "support/temp_folder.h"

using namespace vm;

namespace {

using Mode = FileUseLock::Mode;
using Result = FileUseLock::Result;

TEST(FileUseLock, SharedUsesExcludeAnExclusiveOneAndItExcludesThem) {
  test::TempFolder dir;
  const QString file = dir.file("Lenses.lgf");
  db::Database::open(file, true)->execute("CREATE TABLE [Rx] (RxName TEXT)");
  QDir().mkpath(dir.file("other"));
  // A symlink to the folder and a path through .. both name the same file. lockFileOf must map all
  // three paths to one lock file, or programs using different paths would each lock a different
  // file.
  ASSERT_TRUE(QFile::link(dir.path(), dir.file("other/link")));
  const QString viaLink = dir.file("other/link/Lenses.lgf"), relative = dir.file("other/../Lenses.lgf");
  EXPECT_EQ(FileUseLock::lockFileOf(viaLink), FileUseLock::lockFileOf(file));
  EXPECT_EQ(FileUseLock::lockFileOf(relative), FileUseLock::lockFileOf(file));

  // Three lock objects stand for three users. Shared holders coexist, and the exclusive take is
  // refused while any shared holder remains, as the release order below shows.
  FileUseLock a, b, compaction;
  EXPECT_EQ(a.tryTake(file, Mode::Shared), Result::Taken);
  EXPECT_EQ(b.tryTake(viaLink, Mode::Shared), Result::Taken);
  EXPECT_EQ(compaction.tryTake(relative, Mode::Exclusive), Result::InUse);
  a.release();
  EXPECT_EQ(compaction.tryTake(file, Mode::Exclusive), Result::InUse);
  b.release();
  EXPECT_EQ(compaction.tryTake(file, Mode::Exclusive), Result::Taken);
  // Once the exclusive lock is held, even a shared take through another path is refused.
  EXPECT_EQ(a.tryTake(viaLink, Mode::Shared), Result::InUse);
  compaction.release();
  EXPECT_EQ(a.tryTake(viaLink, Mode::Shared), Result::Taken);
  // The lock is a side file named after the database with -lock appended, present while a holds
  // its share.
  EXPECT_TRUE(QFileInfo::exists(file + "-lock"));
}

TEST(FileUseLock, AnAttachedFileIsInUseUntilItIsDetachedOrTheConnectionCloses) {
  test::TempFolder dir;
  const QString file = dir.file("Lenses.lgf");
  db::Database::open(file, true)->execute("CREATE TABLE [Rx] (RxName TEXT)");
  auto program = db::Database::open(dir.file("Velmora.tvl"), true);
  FileUseLock compaction;
  // Attaching a file takes a shared use of it, so an exclusive take stays InUse until detach.
  program->attach(file, "lgf");
  EXPECT_EQ(compaction.tryTake(file, Mode::Exclusive), Result::InUse);
  program->detach("lgf");
  EXPECT_EQ(compaction.tryTake(file, Mode::Exclusive), Result::Taken);
  compaction.release();
  program->attach(file, "lgf");
  // Destroying the connection while the file is still attached frees the file as detach does.
  program.reset();
  EXPECT_EQ(compaction.tryTake(file, Mode::Exclusive), Result::Taken);
}

// A file replaced by a rename under a connection that has it attached is seen as moved; the
// file at the path, attached again, takes the writes.
TEST(FileUseLock, AFileReplacedUnderTheConnectionIsSeenAsMoved) {
  test::TempFolder dir;
  const QString file = dir.file("Lenses.lgf");
  db::Database::open(file, true)->execute("CREATE TABLE [Rx] (RxName TEXT)");
  auto program = db::Database::open(dir.file("Velmora.tvl"), true);
  program->attach(file, "lgf");
  EXPECT_FALSE(program->fileMoved("lgf"));
  ASSERT_TRUE(QFile::copy(file, dir.file("copy.lgf")));
  // std::rename replaces the directory entry, so the connection keeps its open file while the path
  // now names the copy. fileMoved reports that the attached file and the file at the path are no
  // longer the same.
  ASSERT_EQ(std::rename(QFile::encodeName(dir.file("copy.lgf")).constData(), QFile::encodeName(file).constData()), 0);
  EXPECT_TRUE(program->fileMoved("lgf"));
  // Writes through the stale attachment are refused, so nothing reaches the replaced file.
  EXPECT_THROW(program->execute("INSERT INTO lgf.[Rx] VALUES ('lost')"), db::DbError);
  program->detach("lgf");
  program->attach(file, "lgf");
  EXPECT_FALSE(program->fileMoved("lgf"));
  program->execute("INSERT INTO lgf.[Rx] VALUES ('kept')");
  program.reset();
  // A fresh connection on the path sees only the row written after the reattach.
  EXPECT_EQ(db::Database::open(file)->scalar("SELECT RxName FROM [Rx]").toString(), "kept");
}

}  // namespace
