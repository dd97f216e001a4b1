/*
 * Tests the per-user temporary folder and the test for an existing visible ordinary file. The
 * fixture points TMPDIR and XDG_CACHE_HOME into a fresh folder and restores both afterwards.
 * GetTempDir is expected to use TMPDIR/velmora-<uid>/, or the cache folder's velmora-tmp when that
 * name is taken by something other than a folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <unistd.h>

#include "platform/services.h"
#include "support/temp_folder.h"

using namespace vm;

namespace {

// Points $TMPDIR and $XDG_CACHE_HOME into a fresh folder for one test.
struct TempEnvironment : ::testing::Test {
  test::TempFolder dir;
  QByteArray oldTmp = qgetenv("TMPDIR"), oldCache = qgetenv("XDG_CACHE_HOME");
  // The folder GetTempDir is expected to make inside TMPDIR, named after the real user id.
  QString own = dir.file("velmora-" + QString::number(::getuid()));
  TempEnvironment() {
    qputenv("TMPDIR", dir.path().toUtf8());
    qputenv("XDG_CACHE_HOME", dir.file("cache").toUtf8());
  }
  ~TempEnvironment() override {
    restore("TMPDIR", oldTmp);
    restore("XDG_CACHE_HOME", oldCache);
  }
  // An unset variable reads back as a null QByteArray, so it is unset again rather than set to an
  // empty value.
  static void restore(const char* name, const QByteArray& value) {
    if (value.isNull()) qunsetenv(name); else qputenv(name, value);
  }
};

TEST_F(TempEnvironment, TempDirIsTheUsersOwnFolderEndingWithASeparator) {
  const QString t = GetTempDir();
  EXPECT_EQ(t, own + "/");
  const QFileInfo fi(t);
  EXPECT_TRUE(fi.isDir());
  // No group or other permission bit may be set: the folder is open to its owner alone.
  EXPECT_EQ(QFile::permissions(own) & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                       QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
            QFile::Permissions());
  EXPECT_EQ(GetTempDir(), t);  // a second call finds the folder made by the first
  QFile f(t + "compact.tmp");
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST_F(TempEnvironment, TempDirOpenToOthersIsClosed) {
  ASSERT_TRUE(QDir().mkdir(own));
  // Sets every permission bit, then expects GetTempDir to keep the folder but take away write
  // access for others.
  QFile::setPermissions(own, QFile::Permissions(0x7777));
  EXPECT_EQ(GetTempDir(), own + "/");
  EXPECT_FALSE(QFile::permissions(own) & QFile::WriteOther);
}

TEST_F(TempEnvironment, TempDirPlantedAsALinkOrFileIsNotUsed) {
  for (bool asLink : {true, false}) {
    SCOPED_TRACE(asLink ? "symbolic link" : "ordinary file");
    QDir(dir.file("elsewhere")).mkpath(".");
    if (asLink) {
      ASSERT_TRUE(QFile::link(dir.file("elsewhere"), own));
    } else {
      QFile f(own);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Whether the name is a link or a file, it is refused, and the folder under XDG_CACHE_HOME is
    // made and used instead.
    EXPECT_EQ(GetTempDir(), dir.file("cache") + "/velmora-tmp/");
    EXPECT_TRUE(QFileInfo(dir.file("cache/velmora-tmp")).isDir());
    QFile::remove(own);
  }
}

TEST(FileExists, OnlyVisibleOrdinaryFiles) {
  test::TempFolder dir;
  QDir(dir.path()).mkpath("folder/.hidden");
  for (const char* name : {"a.tvl", ".secret", "folder/.hidden/inside.txt"}) {
    QFile f(dir.file(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name;
  }
  ASSERT_TRUE(QFile::link(dir.file("a.tvl"), dir.file("link.tvl")));
  ASSERT_TRUE(QFile::link(dir.file("missing"), dir.file("dangling.tvl")));
  struct Row { QString path; bool expected; const char* why; };
  const Row rows[] = {
      {dir.file("a.tvl"), true, "ordinary file"},
      {dir.file("link.tvl"), true, "link to a file"},
      {dir.file("folder/.hidden/inside.txt"), true, "visible file in a hidden folder"},
      {dir.file(".secret"), false, "hidden file"},
      {dir.file("folder"), false, "folder"},
      {dir.path(), false, "the folder itself"},
      {dir.file("missing"), false, "missing file"},
      {dir.file("dangling.tvl"), false, "link to nothing"},
      {dir.file("a.tvl/x"), false, "below a file"},
      {QString(), false, "empty path"},
      {dir.file("a.tvl") + QChar(0) + "x", false, "NUL in the path"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.why);
    EXPECT_EQ(FileExists(r.path), r.expected);
  }
}

}  // namespace
