// No box waits for the user inside a transaction: for each command that shows a box, given in
// the real window with each box shown as a real modal box, the program's connection has no
// transaction open while the box is up, and another program writes the lens file and reads
// back what it wrote (a transaction of this program that had read or written the file would
// keep its lock, and the other program would get "database is locked").
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <functional>

#include "app/edit_menu_items.h"
#include "app/file_menu_items.h"
#include "app/object_boxes.h"
#include "catalogue/catalogue_state.h"
#include "display/draw_rx.h"
#include "display/drawing_state.h"
#include "editing/edit_commands.h"
#include "platform/db/database.h"
#include "platform/vb.h"
#include "support/data_folder.h"
#include "support/main_window_widgets.h"
#include "support/table_dump.h"
#include "support/temp_folder.h"

namespace vm {
namespace {

const QString kTriplet = QStringLiteral("Cooke Triplet f/4 50mm");
const QString kSinglet = QStringLiteral("LA1509 Plano-Convex");
const QString kMirror = QStringLiteral("Spherical Mirror f/10");
// A plate of N-BK7 whose first face is tilted 10 degrees: the drawing tells how a tilt of the
// next surface would restore the path's direction. Its neighbour in the list, after it, is a
// copy of the singlet.
const QString kTilted = QStringLiteral("Tilted Plate");
const QString kUntilted = QStringLiteral("Untilted Plate");
// The prescription the other program writes into.
const QString kOthers = QStringLiteral("HST Ritchey-Chretien");

// The two plates in the lens file, written as another program would before the window opens.
void StorePlates(const QString& dataFile) {
  auto file = db::Database::open(dataFile);
  for (const QString& name : {kTilted, kUntilted}) {
    file->execute("CREATE TEMP TABLE [Copied] AS SELECT * FROM [Rx] WHERE RxName = ?", {kSinglet});
    file->execute("UPDATE [Copied] SET RxName = ?", {name});
    file->execute("INSERT INTO [Rx] SELECT * FROM [Copied]");
    file->execute("DROP TABLE [Copied]");
  }
  const QString surfaces =
      "INSERT INTO [Rx Detail] (RxName, Surf, Type, Medium, Diameter, R_of_C, Ecc, BVal, CVal, DVal, mAxis, XDist, "
      "YDist) VALUES (?, ?, 'Flat', ?, 25, 0, 0, 0, 0, 0, ?, ?, 0)";
  for (const QString& name : {kTilted, kUntilted}) {
    const double tilt = name == kTilted ? 10.0 : 0.0;
    file->execute(surfaces, {name, 1, "AIR", 0.0, 0.0});
    file->execute(surfaces, {name, 2, "N-BK7", tilt, 5.0});
    file->execute(surfaces, {name, 3, "AIR", 0.0, 3.0});
  }
}

// A lens export file made from the folder's template with two prescriptions: the triplet under
// its own name (a clash) and the singlet under a new one.
QString ImportFile(const test::DataFolder& folder, const test::TempFolder& out) {
  const QString path = out.file("two.lxf");
  EXPECT_TRUE(QFile::copy(folder.path() + "/Velmora_structure.lxf", path));
  QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  auto file = db::Database::open(path);
  file->execute("ATTACH DATABASE ? AS [Source]", {folder.dataFile()});
  file->execute("INSERT INTO [Rx] SELECT * FROM [Source].[Rx] WHERE RxName IN (?, ?) ORDER BY RxName DESC",
                {kTriplet, kSinglet});
  file->execute("INSERT INTO [Rx Detail] SELECT * FROM [Source].[Rx Detail] WHERE RxName IN (?, ?)",
                {kTriplet, kSinglet});
  file->execute("DETACH DATABASE [Source]");
  file->execute("UPDATE [Rx] SET RxName = 'Imported Singlet' WHERE RxName = ?", {kSinglet});
  file->execute("UPDATE [Rx Detail] SET RxName = 'Imported Singlet' WHERE RxName = ?", {kSinglet});
  return path;
}

const QString kMsgHint5 =
    "After setting values for Surface #1 in the Rx Detail Grid, click in the plot area\r\n"
    "to set the position of the vertex of Surface # 1.\r\n\r\n"
    "For subsequent surfaces, click anywhere in the plot area to refresh the Rx Drawing.\r\n\r\n"
    "When the Rx is saved, the last surface with Surface Type = 'New' will be deleted.";
const QString kMsgHint7 =
    "Click OK, then change the Surface Type of the 'New' surface by entering the first letter of the Surf Type "
    "required (S for 'sphere', F for 'flat', etc.), then enter remaining surface parameters.\r\n\r\nClick anywhere "
    "in the Plot area to redraw the Rx.\r\n\r\nReminder: You can suppress all Hint Messages by opening the "
    "'Defaults' Form from the 'View' Menu and checking the appropriate box.";
const QString kNotice =
    "If you are importing a large library file, be advised that the import procedure may take several minutes.\r\n"
    "A message will be displayed when the import procedure is complete.";

class BoxLockWindow;

// A command and the boxes it shows, each of which is looked at while it is up.
struct BoxCase {
  const char* name;
  // Opens the window where the command starts and scripts its answers.
  std::function<void(BoxLockWindow&)> prepare;
  // The command, through the window.
  std::function<void(BoxLockWindow&)> command;
  // The texts of its boxes, in order (the restore-tilt hint's angle is the drawing's).
  std::function<QStringList(BoxLockWindow&)> boxes;
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class BoxLockWindow : public ::testing::TestWithParam<BoxCase>, public test::MainWindowWidgets {
 public:
  app::FileMenuItems fileMenu() { return *form; }
  app::EditMenuItems editMenu() { return *form; }
  app::ObjectBoxes objectRow() { return *form; }

  // The list on name, with whatever its load told cleared.
  void openAndChoose(const QString& name, bool showGrid) {
    open();
    if (HasFatalFailure()) return;
    chooseInList(name);
    if (showGrid) expandSurfaceGrid();
    dialogs.clear();
  }
  // Every statement that changes the working copy fails, as on a full disk.
  void failEdits() {
    for (const char* op : {"INSERT", "UPDATE", "DELETE"})
      state.app.ProgramDb->execute(QString("CREATE TEMP TRIGGER [Fail %1] BEFORE %1 ON [Rx Detail Temp] BEGIN "
                                           "SELECT RAISE(ABORT, 'disk I/O error'); END")
                                       .arg(op));
  }
  // The tilted plate's front face turns the axis inside the glass; its back face restores it (the
  // angle itself is checked against Snell's law by the drawing's own tests).
  QString restoreTiltHint() {
    return display::RestoreTiltHint(2, 3, CStr(state.drawing.RestoreTiltDeg[3].number()));
  }

  test::TempFolder out;
};

TEST_P(BoxLockWindow, EveryBoxWaitsWithNoTransactionOpenAndTheLensFileFreeForOtherPrograms) {
  const BoxCase& c = GetParam();
  c.prepare(*this);
  ASSERT_FALSE(HasFatalFailure());
  db::Database& db = *state.app.ProgramDb;
  auto other = db::Database::open(folder.dataFile());
  other->setBusyTimeout(0);
  struct Seen {
    QString box;
    bool inTransaction;
    QString written;  // what the other program read back after its write, or its error
  };
  std::vector<Seen> seen;
  dialogs.whileShown = [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    Seen s{box ? box->text() : QString(), db.inTransaction(), {}};
    const QString mark = QStringLiteral("written while box %1 was up").arg(seen.size() + 1);
    try {
      other->execute("UPDATE [Rx] SET Description = ? WHERE RxName = ?", {mark, kOthers});
      s.written = other->scalar("SELECT Description FROM [Rx] WHERE RxName = ?", {kOthers}).toString();
    } catch (const RuntimeError& e) {
      s.written = e.message();
    }
    seen.push_back(s);
  };
  dialogs.showBoxes(true);
  c.command(*this);
  dialogs.showBoxes(false);
  dialogs.whileShown = nullptr;

  EXPECT_EQ(dialogs.messages(), c.boxes(*this));
  EXPECT_EQ(seen.size(), static_cast<size_t>(dialogs.messages().size()));
  for (size_t k = 0; k < seen.size(); ++k) {
    SCOPED_TRACE(seen[k].box.toStdString());
    EXPECT_FALSE(seen[k].inTransaction);
    EXPECT_EQ(seen[k].written, QStringLiteral("written while box %1 was up").arg(k + 1));
  }
  EXPECT_EQ(dialogs.pendingAnswers(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, BoxLockWindow,
    ::testing::Values(
        BoxCase{"EditDeleteSurface",
                [](BoxLockWindow& w) {
                  w.openAndChoose(kTriplet, true);
                  test::ClickCell(w.grid, 1, 6);
                  w.dialogs.queueMsgBox(vbYes);
                },
                [](BoxLockWindow& w) { w.chooseFromMenu(w.editMenu().MenuEditDeleteSurface); },
                [](BoxLockWindow&) { return QStringList{"Delete Surface # 2 ?"}; }},
        // The next prescription in the list is loaded, and its drawing tells its hint.
        BoxCase{"FileDeleteRx",
                [](BoxLockWindow& w) {
                  StorePlates(w.folder.dataFile());
                  w.openAndChoose(kUntilted, false);
                  w.dialogs.queueMsgBox(vbYes);
                },
                [](BoxLockWindow& w) { w.chooseFromMenu(w.fileMenu().MenuFileDelete); },
                [](BoxLockWindow& w) {
                  return QStringList{"Are you sure you want to permanently delete '" + kUntilted + "' ?",
                                     w.restoreTiltHint()};
                }},
        // Flip Rx saves first, then asks about the mirror.
        BoxCase{"EditFlipRx",
                [](BoxLockWindow& w) {
                  w.openAndChoose(kMirror, true);
                  w.dialogs.queueMsgBox(vbYes);
                  w.dialogs.queueMsgBox(vbYes);
                },
                [](BoxLockWindow& w) { w.chooseFromMenu(w.editMenu().MenuEditFlipRx); },
                [](BoxLockWindow&) {
                  return QStringList{"Flip Entire Rx?",
                                     "Flipping an Rx containing tilted or reflective surfaces may yield "
                                     "unpredictable results. Continue?"};
                }},
        BoxCase{"EditFlipSurface",
                [](BoxLockWindow& w) {
                  w.openAndChoose(kTriplet, true);
                  test::ClickCell(w.grid, 1, 6);
                  w.dialogs.queueMsgBox(vbYes);
                },
                [](BoxLockWindow& w) { w.chooseFromMenu(w.editMenu().MenuEditFlipSurface); },
                [](BoxLockWindow&) { return QStringList{"Flip Surface # 2 ?"}; }},
        // A rescale the working copy refuses says so.
        BoxCase{"EditRescaleBoth",
                [](BoxLockWindow& w) {
                  w.openAndChoose(kTriplet, true);
                  w.failEdits();
                  w.dialogs.queueInputBox("2");
                },
                [](BoxLockWindow& w) { w.chooseFromMenu(w.editMenu().MenuEditRescaleBoth); },
                [](BoxLockWindow&) {
                  return QStringList{
                      "The change could not be made: the value does not suit this field. The surfaces are as "
                      "they were."};
                }},
        BoxCase{"EditInsertSurface",
                [](BoxLockWindow& w) {
                  w.openAndChoose(kTriplet, true);
                  test::ClickCell(w.grid, 1, 6);
                  w.dialogs.queueMsgBox(vbYes);
                },
                [](BoxLockWindow& w) { w.chooseFromMenu(w.editMenu().MenuEditInsertSurface); },
                [](BoxLockWindow&) { return QStringList{"Insert a new surface after Surface # 2 ?", kMsgHint7}; }},
        // The library prescription picked in the list is inserted, and its train's move offered.
        BoxCase{"EditInsertLibrary",
                [](BoxLockWindow& w) {
                  w.openAndChoose(kTriplet, true);
                  test::ClickCell(w.grid, 6, 2);
                  w.dialogs.queueMsgBox(vbOK);
                  w.chooseFromMenu(w.editMenu().MenuEditInsertLibrary);
                  w.dialogs.clear();
                  w.dialogs.queueMsgBox(vbYes);  // insert it after surface 7
                  w.dialogs.queueMsgBox(vbNo);   // but do not move it
                },
                [](BoxLockWindow& w) { test::ClickCell(w.list, w.listRowOf(kSinglet), 1); },
                [](BoxLockWindow&) {
                  return QStringList{"Insert '" + kSinglet + "' after Surface # 7",
                                     "Move the train defined by Surface # 8?"};
                }},
        // The conversion loads the prescription again, whose drawing tells its hint, and saves.
        BoxCase{"UnitConversion",
                [](BoxLockWindow& w) {
                  StorePlates(w.folder.dataFile());
                  w.openAndChoose(kTilted, false);
                },
                [](BoxLockWindow& w) {
                  auto* units = qobject_cast<QComboBox*>(w.window->widgetFor(&w.objectRow().TextUnits));
                  ASSERT_NE(units, nullptr);
                  ASSERT_TRUE(test::PickFromList(units, "in"));
                },
                [](BoxLockWindow& w) { return QStringList{w.restoreTiltHint()}; }},
        BoxCase{"ChoosingInTheList",
                [](BoxLockWindow& w) {
                  StorePlates(w.folder.dataFile());
                  w.openAndChoose(kTriplet, false);
                },
                [](BoxLockWindow& w) { w.chooseInList(kTilted); },
                [](BoxLockWindow& w) { return QStringList{w.restoreTiltHint()}; }},
        // A save that fails after the record and the old surfaces were written.
        BoxCase{"FileSave",
                [](BoxLockWindow& w) {
                  w.openAndChoose(kTriplet, true);
                  test::ClickCell(w.grid, 0, 6);
                  w.keys("60");
                  w.key(Qt::Key_Tab);
                  w.state.app.ProgramDb->execute("CREATE TEMP TRIGGER [Fail Save] AFTER INSERT ON [Rx Detail] BEGIN "
                                                 "SELECT RAISE(ABORT, 'disk I/O error'); END");
                },
                [](BoxLockWindow& w) { w.chooseFromMenu(w.fileMenu().MenuFileSave); },
                [](BoxLockWindow&) {
                  return QStringList{"The save operation may not have been successfully completed."};
                }},
        BoxCase{"FileNewRx",
                [](BoxLockWindow& w) {
                  w.openAndChoose(kTriplet, false);
                  w.dialogs.queueInputBox("Made here");
                },
                [](BoxLockWindow& w) { w.chooseFromMenu(w.fileMenu().MenuFileNewRx); },
                [](BoxLockWindow&) { return QStringList{kMsgHint5}; }},
        BoxCase{"FileImport",
                [](BoxLockWindow& w) {
                  w.openAndChoose(kTriplet, false);
                  w.dialogs.queueOpenFile(ImportFile(w.folder, w.out));
                  w.dialogs.queueMsgBox(vbOK);   // the notice
                  w.dialogs.queueMsgBox(vbYes);  // write over the triplet
                  w.dialogs.queueMsgBox(vbNo);   // but ask again for any other
                },
                [](BoxLockWindow& w) { w.chooseFromMenu(w.fileMenu().MenuFileImport); },
                [](BoxLockWindow&) {
                  return QStringList{kNotice,
                                     "Attempting to import Rx '" + kTriplet +
                                         "' which already exists in the Velmora database. Overwrite existing design?",
                                     "Overwrite all existing Rx with import designs of same name?"};
                }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vm
