/*
 * Tests how a data folder stores its master password. WriteMasterPassword stores a hash of the
 * text, never the text itself, in a file that only its owner may read and write, and an empty text
 * deletes that file. ReadMasterPasswordHash returns the stored hash, or an empty string when the
 * file is missing or holds plain text. The last test runs the velmora-setup program as a child
 * process and passes the password on its standard input.
 */
#include "app/master_password.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "platform/password.h"
#include "support/temp_folder.h"

namespace vm::app {
namespace {

TEST(MasterPassword, AbsentMeansNone) {
  test::TempFolder data;
  EXPECT_EQ(ReadMasterPasswordHash(data.path()), "");
}

TEST(MasterPassword, StoredHashedAndReadableByTheUserOnly) {
  test::TempFolder data;
  QString error;
  ASSERT_TRUE(WriteMasterPassword(data.path(), "Open-Sesame", &error)) << error.toStdString();
  const QString path = MasterPasswordPath(data.path());
  EXPECT_EQ(path, data.path() + "/Velmora_master.pw");
  // The mask clears only the current-user read and write bits, so the test passes only if the
  // owner read and write bits are all that remain, with no group or other access.
  EXPECT_EQ(QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
            QFile::ReadOwner | QFile::WriteOwner);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray content = f.readAll();
  EXPECT_FALSE(content.contains("Open-Sesame"));
  const QString hash = ReadMasterPasswordHash(data.path());
  EXPECT_TRUE(password::IsHashed(hash));
  EXPECT_TRUE(password::Verify("Open-Sesame", hash));
  // No ".tmp" file may remain beside the stored file once the write has returned.
  EXPECT_FALSE(QFile::exists(path + ".tmp"));

  // Replaced, then removed.
  ASSERT_TRUE(WriteMasterPassword(data.path(), "another"));
  EXPECT_TRUE(password::Verify("another", ReadMasterPasswordHash(data.path())));
  // An empty password deletes the file instead of storing a hash of nothing, so the read falls
  // back to the empty string.
  ASSERT_TRUE(WriteMasterPassword(data.path(), ""));
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_EQ(ReadMasterPasswordHash(data.path()), "");
}

TEST(MasterPassword, APlainTextInTheFileIsIgnored) {
  test::TempFolder data;
  QFile f(MasterPasswordPath(data.path()));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("letmein\n");
  f.close();
  EXPECT_EQ(ReadMasterPasswordHash(data.path()), "");
}

}  // namespace
}  // namespace vm::app

namespace vm::app {
namespace {

// The setup step writes the master password from standard input, never from its arguments.
TEST(MasterPassword, SetupStepStoresItFromStandardInput) {
  test::TempFolder data;
  QProcess setup;
  setup.start(QStringLiteral(VELMORA_PROGRAM_DIR "/velmora-setup"), {"--master-password", data.path()});
  ASSERT_TRUE(setup.waitForStarted());
  setup.write("from-stdin\n");
  // Closing the write channel ends the child's input after the one line, so its read of standard
  // input returns instead of waiting for more.
  setup.closeWriteChannel();
  ASSERT_TRUE(setup.waitForFinished());
  EXPECT_EQ(setup.exitCode(), 0) << setup.readAllStandardError().toStdString();
  EXPECT_TRUE(password::Verify("from-stdin", ReadMasterPasswordHash(data.path())));
}

}  // namespace
}  // namespace vm::app
