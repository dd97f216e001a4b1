// File > Link, File > Unlock Library and the maintenance request: another lens & glass data file
// linked (and only such a file), the library lock set by linking a library file and lifted by
// Unlock Library, and the compaction request naming the file linked now.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/compaction.h"
#include "app/main_form.h"
#include "app/program_db.h"
#include "app/settings_state.h"
#include "catalogue/catalogue_state.h"
#include "platform/canvas.h"
#include "platform/scripted_dialogs.h"
#include "platform/services.h"
#include "support/data_folder.h"
#include "support/qt_print.h"
#include "support/temp_folder.h"

using namespace vm;

namespace {

// The one prescription that libraryFile keeps in each copy, and the name expected to be shown
// after linking.
const QString kTriplet = QStringLiteral("Cooke Triplet f/4 50mm");

// Returns an empty array if the file cannot be opened, so a missing file compares as empty.
QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets its own data folder, a program database and a loaded main form drawing on a
// canvas. All dialogs are answered from a script, and temporary files go to a folder of the test's
// own.
struct LinkTest : ::testing::Test {
  test::DataFolder folder;
  ScriptedDialogs dialogs;
  AppState s{dialogs};
  Canvas canvas;
  std::unique_ptr<MainForm> form;
  test::TempFolder other;
  QByteArray oldTmp;

  void SetUp() override {
    // The request file goes to a temporary folder of this test's own.
    oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", other.path().toUtf8());
    // The screen, data paths and program database are set up before the form is constructed and
    // loaded.
    s.app.screen = ScreenInfo::fromPixels(1280, 1024);
    app::SetDataPaths(s);
    app::OpenProgramDb(s);
    form = std::make_unique<MainForm>(s, app::LayoutSize::Medium);
    s.app.mainForm = form.get();
    s.app.PlotAspect = form->preset.PlotAspect;
    form->Plot.setCanvas(&canvas);
    form->load();
    // Loading raises no dialog, so every test starts with an empty call list.
    ASSERT_TRUE(dialogs.calls().empty());
  }
  void TearDown() override {
    // The form is destroyed before TMPDIR is restored.
    form.reset();
    qputenv("TMPDIR", oldTmp);
  }
  // A copy of the data file holding only the triplet.
  QString libraryFile(const QString& name) {
    const QString path = other.file(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    EXPECT_TRUE(QFile::copy(folder.dataFile(), path));
    // The database handle is a temporary, so it is closed at the end of this statement.
    db::Database::open(path)->execute("DELETE FROM [Rx] WHERE RxName <> ?", {kTriplet});
    return path;
  }
  QString storedLink() {
    return s.app.ProgramDb->scalar("SELECT [LinkFilePath] FROM [Program Defaults]").toString();
  }
  void link(const QString& path) {
    // Answers are queued in the order the dialogs come: OK to the linked-file question, then the
    // path for the open dialog.
    dialogs.queueMsgBox(vbOK);
    dialogs.queueOpenFile(path);
    form->MenuFileLink_Click();
  }
  void expectLocked(bool locked) {
    // A locked library stores -1 in LibraryLocked and disables editing, deleting and the detail
    // grid, while enabling Unlock Library; unlocked is the reverse, with 0 stored.
    EXPECT_EQ(s.settings.LibraryLocked, locked ? -1 : 0);
    EXPECT_EQ(form->MenuFileUnlockLibrary.enabled(), locked);
    EXPECT_EQ(form->MenuEdit.enabled(), !locked);
    EXPECT_EQ(form->MenuFileDelete.enabled(), !locked);
    EXPECT_EQ(form->GridDetail.enabled(), !locked);
  }
};

// The file sits in a Library folder. The next test links a Lenses.lgf outside it and gets no
// library note and no lock.
TEST_F(LinkTest, ALibraryFileIsLinkedLockedUnlockedAndLockedAgainByTheNextLink) {
  const QString lib = libraryFile("Library/Lenses.LGF");
  link(lib);
  // Two messages: the question about the current link, then the library note shown after linking.
  ASSERT_EQ(dialogs.messages().size(), 2);
  EXPECT_EQ(dialogs.messages()[0],
            "This Application is currently linked to the following Velmora Lens & Glass Data File: \r\n\r\n" +
                folder.dataFile() + "\r\n\r\nClick 'OK' to locate and link to an alternate Lens & Glass Data File.");
  EXPECT_EQ(dialogs.calls()[0].title, "Linked File Information");
  EXPECT_EQ(dialogs.calls()[0].flags, vbOKCancel);
  EXPECT_EQ(dialogs.calls(ScriptedDialogs::Kind::OpenFile).at(0).filter, "Velmora Lens & Glass Data Files (*.lgf)|*.lgf|");
  EXPECT_EQ(dialogs.messages()[1],
            "IMPORTANT NOTE: The Rx data records in this linked 'Library' data file\r\nmay not be edited or deleted "
            "without first selecting 'Unlock Library' from the <File> Menu.");
  EXPECT_EQ(storedLink(), lib);
  // The count is 1 because libraryFile deleted every other prescription.
  EXPECT_EQ(form->GridListing.toolTipText(), "1 Rx Record(s)");
  EXPECT_EQ(s.catalogue.CurRxName, kTriplet);
  expectLocked(true);

  dialogs.clear();
  // Cancel to the unlock question must leave the lock as it was.
  dialogs.queueMsgBox(vbCancel);
  form->MenuFileUnlockLibrary_Click();
  EXPECT_EQ(dialogs.messages(), QStringList{"Click 'OK' to Unlock this Library File.\r\n\r\nRelinking to this Library "
                                            "File will Reset the Lock."});
  EXPECT_EQ(dialogs.calls()[0].flags, vbOKCancel);
  expectLocked(true);

  dialogs.queueMsgBox(vbOK);
  form->MenuFileUnlockLibrary_Click();
  expectLocked(false);

  dialogs.clear();
  // Linking the same file again brings back the lock that Unlock Library lifted.
  link(lib);
  expectLocked(true);
  EXPECT_TRUE(s.skippedSteps.empty());
}

// The compaction request is a file named compact.tmp in the temp folder that holds the linked
// path. It keeps naming that file even after the link changes, and the next start compacts it and
// deletes the request.
TEST_F(LinkTest, TheMaintenanceRequestNamesTheFileLinkedNowAndTheStartCompactsIt) {
  const QString lenses = libraryFile("Lenses.lgf");
  link(lenses);
  EXPECT_EQ(storedLink(), lenses);
  EXPECT_EQ(dialogs.messages().size(), 1);  // no library note
  expectLocked(false);

  dialogs.queueMsgBox(vbOK);
  form->MenuFileMaintain_Click();
  // The request must lie under the fixture's folder, which shows that the TMPDIR set in SetUp
  // decides where it is written.
  const QString request = GetTempDir() + "compact.tmp";
  ASSERT_TRUE(request.startsWith(other.path()));
  EXPECT_EQ(Bytes(request), (lenses + "\n").toUtf8());

  // Linked back to the data folder's own file before the next start: the request still names
  // the file it was made for, and the start compacts that one.
  link(folder.dataFile());
  // The data folder's own file is stored by its bare name, not by its full path.
  EXPECT_EQ(storedLink(), "Velmora_data.lgf");
  const int prescriptions = static_cast<int>(db::Database::open(lenses)->scalar("SELECT count(*) FROM [Rx]").number());
  dialogs.clear();
  // The form and program database are released first, so the reopened database has nothing
  // attached.
  form.reset();
  s.app.ProgramDb.reset();
  app::OpenProgramDb(s);  // as the next start opens it: nothing attached
  app::CompactOnRequest(s, GetTempDir());
  EXPECT_EQ(dialogs.messages(),
            QStringList({"Application database compacting will proceed. . .",
                         "Compaction Complete! Compacting of the linked database file will now proceed. . .",
                         "Compaction Complete!"}));
  auto compacted = db::Database::open(lenses);
  EXPECT_EQ(compacted->scalar("PRAGMA integrity_check").toString(), "ok");
  EXPECT_EQ(compacted->scalar("SELECT count(*) FROM [Rx]").number(), prescriptions);
  EXPECT_FALSE(QFile::exists(request));
}

// Each case ends without changing the stored link and with every queued answer used. Cancelling or
// choosing a missing file shows nothing after the question; every other bad choice shows one
// message saying why.
TEST_F(LinkTest, OnlyAnExistingLensAndGlassDataFileIsLinked) {
  // The file lies in a folder named old.lgf but has a .txt extension, so only the real extension
  // counts.
  const QString notes = other.file("old.lgf/notes.txt");  // ".lgf" in the path, not the extension
  QDir().mkpath(other.file("old.lgf"));
  QFile::copy(folder.dataFile(), notes);
  const QString noTables = other.file("empty.lgf");
  // Only [Rx] is created, so the check reports the missing [Rx Detail].
  db::Database::open(noTables, true)->execute("CREATE TABLE [Rx] (RxName TEXT)");
  const QString text = other.file("text.lgf");
  {
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(3000, 'z'));
  }
  struct Case {
    const char* what;
    int answer;         // to the first question
    QString chosen;     // in the open dialog
    QString message;    // the last message, "" for none after the question
  } cases[] = {
      {"question cancelled", vbCancel, QString(), QString()},
      {"dialog cancelled", vbOK, QString(), QString()},
      {"no such file", vbOK, other.file("missing.lgf"), QString()},
      {"no .lgf extension", vbOK, notes, "You may link only to a Velmora Lens & Glass Data File!"},
      {"the program database", vbOK, folder.programDb(), "You may link only to a Velmora Lens & Glass Data File!"},
      {"a database without the tables", vbOK, noTables,
       "The lens and glass data file '" + noTables + "' cannot be linked: it has no table [Rx Detail]."},
      {"no database", vbOK, text,
       "The lens and glass data file '" + text + "' cannot be linked: the file is damaged or is not a Velmora database."},
  };
  const QString linkBefore = storedLink();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dialogs.clear();
    dialogs.queueMsgBox(c.answer);
    // A path is queued only when the answer is OK, because Cancel never opens the file dialog.
    if (c.answer == vbOK) dialogs.queueOpenFile(c.chosen);
    form->MenuFileLink_Click();
    EXPECT_EQ(dialogs.calls(ScriptedDialogs::Kind::OpenFile).size(), c.answer == vbOK ? 1u : 0u);
    const QStringList messages = dialogs.messages();
    // A count of one means only the first question was shown.
    EXPECT_EQ(messages.size(), c.message.isEmpty() ? 1 : 2);
    if (!c.message.isEmpty()) {
      EXPECT_EQ(messages.last(), c.message);
    }
    EXPECT_EQ(storedLink(), linkBefore);
    // No answer is left over, so no expected dialog was skipped.
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
  }
  EXPECT_EQ(Bytes(text), QByteArray(3000, 'z'));
}

TEST_F(LinkTest, UnsavedEditsAreOfferedForSavingFirst) {
  // Marking the shown Rx as modified makes Link ask to save first. Cancel then stops the command
  // before the linked-file question and leaves the flag at -1.
  s.catalogue.RxModified = -1;
  dialogs.queueMsgBox(vbCancel);
  form->MenuFileLink_Click();
  EXPECT_EQ(dialogs.messages(), QStringList{"Save changes to currently displayed Rx?"});
  EXPECT_EQ(dialogs.calls()[0].flags, vbYesNoCancel);
  EXPECT_EQ(s.catalogue.RxModified, -1);
}

}  // namespace
