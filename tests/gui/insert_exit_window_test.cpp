// The placing of a surface just inserted, ended by each way out of the insert, in the real
// window offscreen: Edit > Insert > Surface arms a move that the next left click on the drawing
// completes; after Undo, the deletion of the new row, another prescription, New Rx, Insert > Rx,
// Esc or [ - ] a plain click only redraws, and the working copy's distances stay as they are.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>

#include "app/edit_menu_items.h"
#include "app/file_menu_items.h"
#include "app/main_grids.h"
#include "app/object_boxes.h"
#include "app/plot_boxes.h"
#include "app/program_db.h"
#include "catalogue/catalogue_state.h"
#include "editing/editing_state.h"
#include "support/main_window_widgets.h"
#include "support/qt_print.h"
#include "support/table_dump.h"

namespace vm {
namespace {

// Thorlabs AC254-100-A: centre thicknesses 4.0 and 2.5 mm (the maker's drawing).
const QString kLens = "AC254-100-A Achromat";
const QString kOther = "LA1509 Plano-Convex";

// Surf and XDist of every row of a table of surfaces, in surface order, for one prescription
// (the working copy holds one).
QStringList Distances(db::Database& db, const QString& table, const QString& rxName) {
  QStringList out;
  const auto rs = db.query("SELECT Surf, XDist FROM [" + table + "] WHERE RxName = ? ORDER BY Surf", {rxName});
  for (rs->moveFirst(); !rs->eof(); rs->moveNext())
    out << rs->value("Surf").toString() + ":" + rs->value("XDist").toString();
  return out;
}

class InsertExitWindow : public test::MainWindowWidgets {
 public:
  // What the cases reach of the window, as narrow views.
  app::EditMenuItems editMenu() { return *form; }
  app::FileMenuItems fileMenu() { return *form; }
  app::MainGrids grids() { return *form; }
  app::ObjectBoxes objectRow() { return *form; }
  app::PlotBoxes plotBoxes() { return *form; }
  void insertAfterRow2() {
    test::ClickCell(grid, 1, 2);  // surface 2
    ASSERT_EQ(objectRow().TextSurf.text(), "2");
    dialogs.queueMsgBox(vbYes);
    chooseFromMenu(editMenu().MenuEditInsertSurface);
    ASSERT_EQ(dialogs.messages().value(0), "Insert a new surface after Surface # 2 ?");
    ASSERT_EQ(state.editing.MoveSurfArmed, -1);
    ASSERT_EQ(state.editing.InsertedSurf, 3);
  }
  void pressExpand() {
    QTest::mouseClick(qobject_cast<QPushButton*>(window->widgetFor(&grids().CommandExpand)), Qt::LeftButton);
    QApplication::processEvents();
  }
  // A plain left click in the middle of the drawing.
  void clickDrawing() {
    QWidget* picture = window->widgetFor(&plotBoxes().Plot);
    QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().center());
    QApplication::processEvents();
  }
  QStringList working() { return Distances(*state.app.ProgramDb, "Rx Detail Temp", state.catalogue.CurRxName); }
  QStringList stored(const QString& name) { return Distances(*state.app.ProgramDb, "Rx Detail", name); }
};

TEST(InsertExitWindowTest, EveryWayOutOfAnInsertEndsItsMoveAndAPlainClickMovesNothing) {
  struct Case {
    const char* way;
    std::function<void(InsertExitWindow&)> leave;
    const char* rxAfter;  // the prescription the working copy then holds
    bool asStored;        // the working copy then holds the stored surfaces
  };
  const Case cases[] = {
      {"Delete > Surface of the new row",
       [](InsertExitWindow& w) {
         w.dialogs.queueMsgBox(vbYes);
         w.chooseFromMenu(w.editMenu().MenuEditDeleteSurface);
         EXPECT_EQ(w.dialogs.messages().value(0), "Delete Surface # 3 ?");
       },
       "AC254-100-A Achromat", true},
      {"Undo",
       [](InsertExitWindow& w) {
         w.menuKeys(w.fileMenu().MenuFile);  // opened and closed: Save, and so Undo, is offered
         w.chooseFromMenu(w.editMenu().MenuEditUndo);
       },
       "AC254-100-A Achromat", true},
      {"another prescription",
       [](InsertExitWindow& w) {
         w.chooseInList(kOther);  // Save, not offered since the File menu opened, asks nothing
         if (w.grids().CommandExpand.caption() == "+") w.expandSurfaceGrid();
       },
       "LA1509 Plano-Convex", true},
      {"[ - ]",
       [](InsertExitWindow& w) {
         test::ClickCell(w.grid, 1, 2);  // back on surface 2, whose row the drawing's click checks
         w.pressExpand();
       },
       "AC254-100-A Achromat", false},
      {"Insert > Rx",
       [](InsertExitWindow& w) {
         test::ClickCell(w.grid, 1, 2);  // after surface 2, inside the doublet
         w.dialogs.queueMsgBox(vbYes);
         w.dialogs.queueMsgBox(vbOK);  // the list then waits for the library item
         w.chooseFromMenu(w.editMenu().MenuEditInsertLibrary);
         ASSERT_EQ(w.dialogs.messages().size(), 2);
         EXPECT_EQ(w.dialogs.messages()[0],
                   "Are you sure you want to insert the Library Element between Surface #2 and Surface #3 ?");
         EXPECT_EQ(w.grids().CommandExpand.caption(), "+");
       },
       "AC254-100-A Achromat", false},
      {"Esc in the surface grid",
       [](InsertExitWindow& w) {
         w.grid->setFocus();
         w.key(Qt::Key_Escape);
         test::ClickCell(w.grid, 1, 2);
       },
       "AC254-100-A Achromat", false},
      {"New Rx",
       [](InsertExitWindow& w) {
         w.dialogs.queueMsgBox(vbNo);  // the edits are not saved
         w.dialogs.queueInputBox("Probe Rx");
         w.chooseFromMenu(w.fileMenu().MenuFileNewRx);
       },
       "Probe Rx", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    InsertExitWindow w;
    w.openOn(kLens, true);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_EQ(w.working(), w.stored(kLens));
    ASSERT_EQ(w.working(), (QStringList{"1:0", "2:4", "3:2.5"}));
    w.insertAfterRow2();
    if (::testing::Test::HasFatalFailure()) return;
    w.dialogs.clear();
    c.leave(w);
    EXPECT_EQ(w.state.catalogue.CurRxName, c.rxAfter);
    EXPECT_EQ(w.state.editing.MoveSurfArmed, 0);
    EXPECT_EQ(w.state.editing.InsertedSurf, 0);
    if (w.state.catalogue.NewRxMode == -1) continue;  // a click there places surface 1

    // Surface 2 chosen (as the insert had it), then a click anywhere on the drawing.
    if (w.grids().CommandExpand.caption() == "-") test::ClickCell(w.grid, 1, 2);
    const QStringList before = w.working();
    const QStringList table = test::DumpTable(*w.state.app.ProgramDb, "Rx Detail");
    w.dialogs.clear();
    w.clickDrawing();
    EXPECT_EQ(w.working(), before);
    if (c.asStored) {
      EXPECT_EQ(w.working(), w.stored(c.rxAfter));
    }
    EXPECT_EQ(test::DumpTable(*w.state.app.ProgramDb, "Rx Detail"), table);
    EXPECT_TRUE(w.dialogs.calls().empty()) << w.dialogs.messages().join("|").toStdString();
  }
}

}  // namespace
}  // namespace vm
