// File > Exit in the real window with an edit on a lens file that cannot be written (made
// read-only while the program was not running): each answer to the save question does what it
// says. Yes tries, says why it failed and stays with the edit; No ends the program and leaves the
// files as they were; Cancel stays.
#include <gtest/gtest.h>

#include <QTableView>
#include <QTest>

#include "app/file_menu_items.h"
#include "catalogue/catalogue_state.h"
#include "platform/db/sync_counter.h"
#include "support/main_window_widgets.h"
#include "support/table_dump.h"

namespace vm {
namespace {

// The window's File menu, as a narrow view.
app::FileMenuItems fileMenu(test::MainWindowWidgets& w) { return *w.form; }

const QString kTriplet = QStringLiteral("Cooke Triplet f/4 50mm");
const QString kSure = QStringLiteral("Are you sure you want to exit this application?");
const QString kSave = QStringLiteral("Save changes to currently displayed Rx?");

TEST(ReadOnlyExitWindow, EachAnswerToTheSaveQuestionDoesWhatItSays) {
  struct Case {
    const char* answer;
    int reply;
    bool ends;
    QStringList messages;
  } cases[] = {
      {"Yes", vbYes, false,
       {kSure, kSave,
        "The save operation may not have been successfully completed.\r\nThe file is read-only: nothing could be "
        "written to it."}},
      {"No", vbNo, true, {kSure, kSave}},
      {"Cancel", vbCancel, false, {kSure, kSave}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    db::SyncCounter disk;  // made first: the program's connection opens its files through it
    test::MainWindowWidgets w;
    disk.readOnly("Velmora_data.lgf");  // the fresh folder's lens file, as chmod a-w leaves it
    w.openOn(kTriplet, true);
    if (::testing::Test::HasFatalFailure()) return;
    // Read as another program reads the file, past what the program holds back.
    const QStringList surfaces = test::DumpTable(*db::Database::open(w.folder.dataFile()), "Rx Detail");
    const QStringList records = test::DumpTable(*db::Database::open(w.folder.dataFile()), "Rx");

    test::ClickCell(w.grid, 0, 6);  // the radius of surface 1
    w.keys("60");
    w.key(Qt::Key_Tab);
    ASSERT_TRUE(w.dialogs.messages().isEmpty()) << w.dialogs.messages().join("|").toStdString();
    ASSERT_EQ(w.state.catalogue.RxModified, -1);

    w.dialogs.queueMsgBox(vbYes);
    w.dialogs.queueMsgBox(c.reply);
    w.chooseFromMenu(fileMenu(w).MenuFileExit);
    EXPECT_EQ(w.dialogs.messages(), c.messages);
    EXPECT_EQ(w.dialogs.calls().at(1).flags, vbYesNoCancel);
    EXPECT_EQ(w.state.app.Ended, c.ends);
    if (!c.ends) {
      // Still open, with the edit on the screen and Save offered.
      EXPECT_EQ(w.state.catalogue.RxModified, -1);
      EXPECT_TRUE(fileMenu(w).MenuFileSave.enabled());
      EXPECT_EQ(w.state.app.ProgramDb->scalar("SELECT R_of_C FROM [Rx Detail Temp] WHERE Surf = 1").number(), 60);
    }
    disk.readOnly({});
    auto file = db::Database::open(w.folder.dataFile());
    EXPECT_EQ(test::DumpTable(*file, "Rx Detail"), surfaces);
    EXPECT_EQ(test::DumpTable(*file, "Rx"), records);
  }
}

}  // namespace
}  // namespace vm
