// File > Export, Link and Unlock Library chosen in the real main window, offscreen, by their
// keys: the file dialogs are scripted, everything else is the window's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTableView>
#include <QTest>

#include "app/edit_menu_items.h"
#include "app/file_menu_items.h"
#include "app/main_grids.h"
#include "app/program_db.h"
#include "app/settings_state.h"
#include "exchange/exchange_state.h"
#include "gui/form_window.h"
#include "gui/one_file_dialog.h"
#include "gui/qt_dialogs.h"
#include "imaging/file_bytes.h"
#include "platform/db/sync_counter.h"
#include "support/main_window_widgets.h"
#include "support/modal_steps.h"
#include "support/qt_print.h"
#include "support/table_dump.h"
#include "support/temp_folder.h"

namespace vm {
namespace {

const QString kTriplet = QStringLiteral("Cooke Triplet f/4 50mm");

class ExchangeWindow : public ::testing::Test, protected test::MainWindowWidgets {
 protected:
  void SetUp() override { open(); }

  // What the cases reach of the window, as narrow views.
  app::FileMenuItems fileMenu() { return *form; }
  app::EditMenuItems editMenu() { return *form; }
  app::MainGrids grids() { return *form; }

  void Choose(const QString& name) {
    chooseInList(name, 0);
  }
  // Alt+F, then the item's accelerator key.
  void FileKey(char key) {
    window->activateWindow();
    QTest::keyClick(window.get(), Qt::Key_F, Qt::AltModifier);
    QTest::qWait(50);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    QTest::keyClick(popup, key);
    QApplication::processEvents();
  }
};

TEST_F(ExchangeWindow, ExportWritesTheTextTableOfTheChosenPrescription) {
  Choose(kTriplet);
  test::TempFolder out;
  dialogs.queueSaveFile(out.file("triplet"), 1);
  FileKey('e');
  ASSERT_EQ(dialogs.calls(ScriptedDialogs::Kind::SaveFile).size(), 1u);
  EXPECT_EQ(dialogs.calls(ScriptedDialogs::Kind::SaveFile)[0].defaultText, "Cooke Triplet f^4 50mm");
  EXPECT_EQ(dialogs.messages(), QStringList{"Export to " + out.file("triplet.txt") + " Complete!"});
  QFile f(out.file("triplet.txt"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll().count("\r\n"), 8);  // the header and seven surfaces
}

// File > Export to a disk with no space left: the export says so and why, never "Complete!", and
// the file of that name is as it was (a text table or a lens export file there before is kept to
// the byte, none is made where there was none); no scratch file is left. With space again the
// same export is written.
TEST_F(ExchangeWindow, AnExportThatFindsNoSpaceSaysSoAndLeavesTheOldFileAsItWas) {
  const QString kFailed = QStringLiteral("An unspecified export error has occurred.\r\n\r\n");
  struct Case {
    const char* what;
    QString name;
    int filterIndex;
    bool there;      // a file of that name is there before
    QString reason;  // what the message says after kFailed, %1 the file
  } cases[] = {
      {"a text table in place of an older one", "triplet.txt", 1, true, "'%1' cannot be written: No space is left on the disk."},
      {"a new text table", "triplet.txt", 1, false, "'%1' cannot be written: No space is left on the disk."},
      {"a new lens export file", "triplet.lxf", 2, false, "'%1' cannot be written: No space is left on the disk."},
      {"into a lens export file there before", "triplet.lxf", 2, true,
       "database or disk is full\r\nNo space is left on the disk."},
  };
  Choose(kTriplet);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempFolder out;
    const QString path = out.file(c.name);
    if (c.there && c.name.endsWith(".txt")) {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      for (int i = 0; i < 1000; ++i) f.write("an older export of 36,000 bytes\r\n");
    } else if (c.there) {
      ASSERT_TRUE(QFile::copy(folder.path() + "/" + app::kStructureFileName, path));
      QFile(path).setPermissions(QFile(path).permissions() | QFileDevice::WriteOwner);
    }
    const QByteArray before = test::fileBytes(path);
    const QStringList filesBefore = QDir(out.path()).entryList(QDir::Files);
    {
      db::SyncCounter disk;
      disk.diskFull(true);
      dialogs.clear();
      dialogs.queueSaveFile(path, c.filterIndex);
      FileKey('e');
    }
    EXPECT_EQ(dialogs.messages(), QStringList{kFailed + c.reason.arg(path)});
    EXPECT_EQ(QFileInfo::exists(path), c.there);
    EXPECT_EQ(test::fileBytes(path), before);
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), filesBefore);

    dialogs.clear();
    dialogs.queueSaveFile(path, c.filterIndex);
    FileKey('e');
    EXPECT_EQ(dialogs.messages(), QStringList{"Export to " + path + " Complete!"});
    EXPECT_NE(test::fileBytes(path), before);
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{c.name});
  }
}

// File > Export by its keys, with the real save dialog: the name `it's "q" x; drop.lxf`, which
// the dialog reads as the list ("q") and once wrote q.txt into the folder shown, is refused in
// the dialog; the name typed next is the file written, and it is the only file written.
TEST_F(ExchangeWindow, AQuotedNameTypedForExportIsRefusedAndNoOtherFileIsWritten) {
  Choose(kTriplet);
  test::TempFolder out;
  state.exchange.LastFileDir = out.path();
  gui::QtDialogs real(window.get());
  state.dialogs = &real;
  QString refusal, done;
  {
    test::ModalSteps steps({test::TypeFileName(R"(it's "q" x; drop.lxf)"), test::ReadMessage(&refusal),
                            test::TypeFileName("it's q x; drop.lxf"), test::ReadMessage(&done)});
    FileKey('e');
  }
  state.dialogs = &dialogs;
  EXPECT_EQ(refusal, gui::kMsgQuoteInFileName);
  EXPECT_EQ(done, "Export to " + out.file("it's q x; drop.lxf") + " Complete!");
  EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{"it's q x; drop.lxf"});
  EXPECT_TRUE(QDir(folder.path()).entryList({"q*"}, QDir::Files).isEmpty());
  auto written = db::Database::open(out.file("it's q x; drop.lxf"));
  EXPECT_EQ(written->scalar("SELECT RxName FROM [Rx]"), Value(kTriplet));
  EXPECT_EQ(written->scalar("SELECT count(*) FROM [Rx Detail]").number(), 7);
}

TEST_F(ExchangeWindow, LinkingALibraryLocksEditingUntilUnlockLibrary) {
  Choose(kTriplet);
  test::TempFolder other;
  QDir().mkpath(other.file("Library"));
  const QString lib = other.file("Library/lenses.lgf");
  ASSERT_TRUE(QFile::copy(folder.dataFile(), lib));
  dialogs.queueMsgBox(vbOK);
  dialogs.queueOpenFile(lib);
  FileKey('l');
  EXPECT_EQ(dialogs.messages().size(), 2);  // the question and the library note
  EXPECT_EQ(state.settings.LibraryLocked, -1);
  EXPECT_FALSE(editMenu().MenuEdit.enabled());
  EXPECT_FALSE(grids().GridDetail.enabled());
  EXPECT_FALSE(window->widgetFor(&grids().GridDetail)->isEnabled());

  dialogs.queueMsgBox(vbOK);
  FileKey('u');
  EXPECT_EQ(state.settings.LibraryLocked, 0);
  EXPECT_TRUE(editMenu().MenuEdit.enabled());
  EXPECT_TRUE(window->widgetFor(&grids().GridDetail)->isEnabled());
  EXPECT_FALSE(fileMenu().MenuFileUnlockLibrary.enabled());
  EXPECT_TRUE(state.skippedSteps.empty());
}

// File > Import of a Zemax file whose glass the catalogue does not have (N-SF99 on surface 1):
// loading and drawing the imported prescription say once that its index is missing.
TEST_F(ExchangeWindow, AZemaxImportWithAnUnknownGlassSaysOnceThatItsIndexIsMissing) {
  dialogs.clear();
  dialogs.queueOpenFile(QString(VELMORA_TESTS_DIR) + "/exchange/zmx/unknown_glass.zmx");
  chooseFromMenu(fileMenu().MenuFileImport);
  const QString missing =
      "Glass Catalog index data for 'N-SF99' is not available or could not be calculated for the design "
      "wavelength.\r\n\r\nSelect or Enter a different design wavelength.";
  EXPECT_EQ(dialogs.messages().count(missing), 1) << dialogs.messages().join("\n|").toStdString();
  EXPECT_EQ(dialogs.messages().last(), "Import Operation Complete!");
  EXPECT_TRUE(window->grab().toImage().save(test::outputDir() + "/zmx_import_unknown_glass.png"));
}

}  // namespace
}  // namespace vm
