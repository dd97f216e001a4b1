// The lens file while File > Save tells the user something in the real window: the box waits for
// the user with the save's transaction ended, so another program can read and write the file; and
// a save whose commit is refused is not reported as saved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTableView>
#include <QTest>

#include "app/file_menu_items.h"
#include "catalogue/catalogue_state.h"
#include "platform/db/database.h"
#include "support/main_window_widgets.h"
#include "support/table_dump.h"

namespace vm {
namespace {

const QString kTriplet = QStringLiteral("Cooke Triplet f/4 50mm");

class SaveLockWindow : public ::testing::Test, public test::MainWindowWidgets {
 public:
  // What the case reaches of the window, as a narrow view.
  app::FileMenuItems fileMenu() { return *form; }
};

TEST_F(SaveLockWindow, TheFailureIsToldWithTheFileFreeForOtherPrograms) {
  openOn(kTriplet, true);
  ASSERT_FALSE(HasFatalFailure());
  db::Database& db = *state.app.ProgramDb;
  const QStringList surfaces = test::DumpTable(db, "Rx Detail"), records = test::DumpTable(db, "Rx");
  test::ClickCell(grid, 0, 6);  // the radius of surface 1
  keys("60");
  key(Qt::Key_Tab);
  ASSERT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("|").toStdString();
  // The surfaces' insert fails after the record and the old surfaces were written.
  db.execute("CREATE TEMP TRIGGER [Fail Save] AFTER INSERT ON [Rx Detail] BEGIN "
             "SELECT RAISE(ABORT, 'disk I/O error'); END");

  // Another program, while the box is up, writes to the file and reads it.
  auto other = db::Database::open(folder.dataFile());
  other->setBusyTimeout(0);
  int checked = 0;
  QString written;
  dialogs.whileShown = [&] {
    ++checked;
    try {
      other->execute("UPDATE [Rx] SET Description = 'other program' WHERE RxName = 'HST Ritchey-Chretien'");
      written = other->scalar("SELECT Description FROM [Rx] WHERE RxName = 'HST Ritchey-Chretien'").toString();
    } catch (const RuntimeError& e) {
      written = e.message();
    }
  };
  dialogs.showBoxes(true);
  chooseFromMenu(fileMenu().MenuFileSave);
  dialogs.showBoxes(false);
  dialogs.whileShown = nullptr;
  db.execute("DROP TRIGGER [Fail Save]");

  EXPECT_EQ(dialogs.messages(), QStringList{"The save operation may not have been successfully completed."});
  EXPECT_EQ(checked, 1);
  EXPECT_EQ(written, "other program");
  EXPECT_EQ(test::DumpTable(db, "Rx Detail"), surfaces);
  QStringList now = test::DumpTable(db, "Rx");
  now.replaceInStrings("|other program|", "|Hubble Space Telescope optical telescope assembly, f/24|");
  EXPECT_EQ(now, records);
  EXPECT_EQ(state.catalogue.RxModified, -1);
  EXPECT_TRUE(fileMenu().MenuFileSave.enabled());
}

// A save whose every statement succeeds and whose commit is refused (a deferred rule of the
// database that only the commit checks): the save says it may not have been completed, nothing
// of it is stored and the edit stays unsaved, as for a commit whose flush fails.
TEST_F(SaveLockWindow, ASaveWhoseCommitIsRefusedIsNotReportedAsSaved) {
  openOn(kTriplet, true);
  ASSERT_FALSE(HasFatalFailure());
  db::Database& db = *state.app.ProgramDb;
  const QStringList surfaces = test::DumpTable(db, "Rx Detail"), records = test::DumpTable(db, "Rx");
  test::ClickCell(grid, 0, 6);  // the radius of surface 1
  keys("60");
  key(Qt::Key_Tab);
  ASSERT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("|").toStdString();
  db.execute("PRAGMA foreign_keys = ON");
  db.execute("CREATE TEMP TABLE [Owner] (id INTEGER PRIMARY KEY)");
  db.execute("CREATE TEMP TABLE [Owned] (owner INTEGER REFERENCES [Owner](id) DEFERRABLE INITIALLY DEFERRED)");
  db.execute("CREATE TEMP TRIGGER [Refuse Commit] AFTER INSERT ON [Rx Detail] BEGIN "
             "INSERT INTO [Owned] VALUES (1); END");

  chooseFromMenu(fileMenu().MenuFileSave);
  db.execute("DROP TRIGGER [Refuse Commit]");
  db.execute("DELETE FROM [Owned]");

  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_TRUE(dialogs.messages().front().startsWith("The save operation may not have been successfully completed."))
      << dialogs.messages().front().toStdString();
  EXPECT_EQ(test::DumpTable(db, "Rx Detail"), surfaces);
  EXPECT_EQ(test::DumpTable(db, "Rx"), records);
  EXPECT_EQ(state.catalogue.RxModified, -1);
  EXPECT_TRUE(fileMenu().MenuFileSave.enabled());
  EXPECT_FALSE(db.inTransaction());
}

}  // namespace
}  // namespace vm
