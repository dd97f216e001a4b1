// The compaction request's refusals as the user reads them at the start: the real message box,
// its title and text, and both database files as they were.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTest>

#include "app/app_state.h"
#include "app/compaction.h"
#include "gui/qt_dialogs.h"
#include "platform/db/database.h"
#include "support/modal_steps.h"
#include "support/temp_folder.h"

namespace vm::test {
namespace {

// Hashes the file's whole content with SHA-256; a file that cannot be opened gives an empty array,
// so two missing files would compare equal.
QByteArray hashOf(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A database with freed pages, which a compaction would shrink and so change.
void makeBloated(const QString& path, const QString& table) {
  auto db = db::Database::open(path, true);
  // Writes 500 rows of 1000-byte blobs and then deletes all but the first 50, so about nine tenths
  // of the file's pages are freed while its size stays.
  db->executeScript(QString("CREATE TABLE [%1] (k INTEGER PRIMARY KEY, v BLOB);"
                            "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM c WHERE i < 500) "
                            "INSERT INTO [%1] SELECT i, zeroblob(1000) FROM c;"
                            "DELETE FROM [%1] WHERE k > 50;")
                        .arg(table));
}

struct Shown {
  QString title, text;
};

// Reads the box on the screen and presses its default button, as the user does.
ModalStep ReadBox(Shown* shown) {
  // Gives false for any modal widget that is not a visible message box, and true once it has
  // copied that box's title and text and answered it.
  return [shown](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box || !box->isVisible()) return false;
    shown->title = box->windowTitle();
    shown->text = box->text();
    // Return presses the default button, which closes the box so the code under test can go on to
    // its next step.
    QTest::keyClick(box, Qt::Key_Return);
    return true;
  };
}

TEST(CompactionMessagesWindow, ARequestNamingNoUsableFileSaysWhatWasCompacted) {
  TempFolder dir;
  QDir().mkpath(dir.file("data"));
  QDir().mkpath(dir.file("tmp"));
  gui::QtDialogs dialogs;
  AppState s{dialogs};
  s.app.DataPath = dir.file("data");
  s.app.DbFile = s.app.DataPath + "/Velmora.tvl";
  const QString dataFile = s.app.DataPath + "/Velmora_data.lgf";
  // Both files are bloated, so a compaction of either one would change its hash and shrink its
  // size.
  makeBloated(s.app.DbFile, "Program Defaults");
  makeBloated(dataFile, "Rx");
  const QString tempDir = dir.file("tmp") + "/";
  const QString request = tempDir + "compact.tmp";
  const QString gone = s.app.DataPath + "/Moved away.lgf";

  struct Case {
    const char* name;
    QByteArray request;
    QStringList messages;
    bool programCompacted;
  } cases[] = {
      {"empty request", "",
       {"One or both Velmora database files could not be compacted. Make sure that no other users have the "
        "application\nor the lens and glass data (.lgf) file open. Then select 'vl Maintenance' from the "
        "application file menu again."},
       false},
      // The program database is compacted as the messages say; the file that is gone is named.
      {"a file that does not exist", gone.toUtf8() + "\r\n",
       {"Application database compacting will proceed. . .",
        "Compaction Complete! Compacting of the linked database file will now proceed. . .",
        "The lens and glass data file '" + gone +
            "' named by the compaction request does not exist: it was not compacted."},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Hashes and size are taken anew for each case; the empty request runs first and leaves the
    // program file bloated, so the second case still starts from a file that compaction would
    // shrink.
    const QByteArray before = hashOf(s.app.DbFile), dataBefore = hashOf(dataFile);
    const qint64 size = QFileInfo(s.app.DbFile).size();
    {
      QFile f(request);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.request);
    }
    // One entry per expected box; a box that never appears leaves its entry empty, and the text
    // check below then fails.
    std::vector<Shown> shown(c.messages.size());
    {
      std::vector<ModalStep> reads;
      for (Shown& box : shown) reads.push_back(ReadBox(&box));
      ModalSteps steps(reads);
      // The program database is opened afresh for each case because it is closed again below,
      // before the file is hashed or measured.
      s.app.ProgramDb = db::Database::open(s.app.DbFile);
      CompactOnRequest(s, tempDir);
    }
    for (int i = 0; i < c.messages.size(); ++i) {
      EXPECT_EQ(shown[i].title, "Velmora");
      EXPECT_EQ(shown[i].text, c.messages[i]);
    }
    s.app.ProgramDb.reset();
    if (c.programCompacted) {
      // Only 50 of the 500 rows remain, so a compacted file is well under a quarter of the bloated
      // size.
      EXPECT_LT(QFileInfo(s.app.DbFile).size(), size / 4);
    } else {
      EXPECT_EQ(hashOf(s.app.DbFile), before);
    }
    // Neither request names a usable data file, so the data file keeps its content in both cases.
    EXPECT_EQ(hashOf(dataFile), dataBefore);
    // The request is removed in both cases, and no temporary copy is left in the data folder.
    EXPECT_FALSE(QFile::exists(request));
    EXPECT_FALSE(QFile::exists(s.app.DataPath + "/temp.tvl"));
  }
}

}  // namespace
}  // namespace vm::test
