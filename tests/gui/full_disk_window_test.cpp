// The saves on a disk with no space left, one whose flushes fail so that only the command's final
// commit fails, one that fails its writes, or a file the system does not let anyone write (made
// immutable), in the real window: the message names the cause, and the stored prescriptions are
// as before, so the edit can be saved once the disk works again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTableView>
#include <QTest>
#include <cerrno>
#include <functional>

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
const QString kNoSpace = QStringLiteral("\r\nNo space is left on the disk.");
const QString kDiskFault = QStringLiteral("\r\nThe disk could not read or write the file.");
const QString kNotWritable = QStringLiteral("\r\nThe file is read-only: nothing could be written to it.");

TEST(FullDiskWindow, ASaveThatFindsNoSpaceSaysSoAndStoresNothing) {
  const auto save = [](test::MainWindowWidgets& w) { w.chooseFromMenu(fileMenu(w).MenuFileSave); };
  const auto saveAs = [](test::MainWindowWidgets& w) {
    w.dialogs.queueInputBox("Triplet copy");
    w.chooseFromMenu(fileMenu(w).MenuFileCopy);
  };
  const auto noSpace = [](db::SyncCounter& disk, bool on) { disk.diskFull(on); };
  const auto failedFlush = [](db::SyncCounter& disk, bool on) { disk.failSyncs(on); };
  const auto failedWrite = [](db::SyncCounter& disk, bool on) { disk.failWrites(on ? EIO : 0); };
  const auto immutable = [](db::SyncCounter& disk, bool on) { disk.failWrites(on ? EPERM : 0); };
  const auto noAccess = [](db::SyncCounter& disk, bool on) { disk.failWrites(on ? EACCES : 0); };
  struct Case {
    const char* command;
    std::function<void(test::MainWindowWidgets&)> run;
    std::function<void(db::SyncCounter&, bool)> fault;
    QString message;  // what the failure says
  } cases[] = {
      {"File > Save, no space", save, noSpace, "The save operation may not have been successfully completed." + kNoSpace},
      {"File > Save As, no space", saveAs, noSpace, "An unspecified data error has occurred." + kNoSpace},
      // The statements succeed and the commit that ends the command fails: the command must not
      // report its changes stored.
      {"File > Save, failed commit", save, failedFlush,
       "The save operation may not have been successfully completed." + kDiskFault},
      {"File > Save As, failed commit", saveAs, failedFlush, "An unspecified data error has occurred." + kDiskFault},
      {"File > Save, failed write", save, failedWrite,
       "The save operation may not have been successfully completed." + kDiskFault},
      {"File > Save, immutable file", save, immutable,
       "The save operation may not have been successfully completed." + kNotWritable},
      {"File > Save, write not permitted", save, noAccess,
       "The save operation may not have been successfully completed." + kNotWritable},
      {"File > Save As, failed write", saveAs, failedWrite, "An unspecified data error has occurred." + kDiskFault},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    db::SyncCounter disk;  // made first: the program's connection writes through it
    test::MainWindowWidgets w;
    w.openOn(kTriplet, true);
    db::Database& db = *w.state.app.ProgramDb;
    const QStringList surfaces = test::DumpTable(db, "Rx Detail"), records = test::DumpTable(db, "Rx");

    test::ClickCell(w.grid, 0, 6);  // the radius of surface 1
    w.keys("60");
    w.key(Qt::Key_Tab);
    ASSERT_TRUE(w.dialogs.messages().isEmpty()) << w.dialogs.messages().join("|").toStdString();

    c.fault(disk, true);
    c.run(w);
    c.fault(disk, false);
    EXPECT_EQ(w.dialogs.messages(), QStringList{c.message});
    EXPECT_EQ(test::DumpTable(db, "Rx Detail"), surfaces);
    EXPECT_EQ(test::DumpTable(db, "Rx"), records);
    EXPECT_EQ(w.state.catalogue.RxModified, -1);
    EXPECT_EQ(w.state.catalogue.CurRxName, kTriplet);
    EXPECT_TRUE(fileMenu(w).MenuFileSave.enabled());

    // With space again the same command stores the edit.
    w.dialogs.clear();
    c.run(w);
    EXPECT_TRUE(w.dialogs.messages().isEmpty()) << w.dialogs.messages().join("|").toStdString();
    EXPECT_NE(test::DumpTable(db, "Rx Detail"), surfaces);
    EXPECT_EQ(w.state.catalogue.RxModified, 0);
  }
}

}  // namespace
}  // namespace vm
