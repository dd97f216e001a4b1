// The Edit menu in the real window, offscreen, driven by its keys as a user would: opening it
// sets its items from the current surface, Rescale > Both doubles the focal length, Flip >
// Element turns the lens round, Delete > Surface removes a surface, and Undo brings the saved
// lens back. Pictures are left for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/edit_menu_items.h"
#include "app/file_menu_items.h"
#include "app/main_grids.h"
#include "app/object_boxes.h"
#include "catalogue/catalogue_state.h"
#include "display/drawing_state.h"
#include "support/main_window_widgets.h"
#include "support/qt_print.h"
#include "support/table_dump.h"

namespace vm {
namespace {

const QString kLens = "LA1509 Plano-Convex";  // R 51.5 N-BK7, flat behind, 3.6 thick
// Lensmaker's equation for a plano-convex lens: f = R / (n - 1), whichever face comes first;
// N-BK7 nd = 1.51680 (Schott data sheet).
constexpr double kNdBk7 = 1.51680;

class EditMenuWindow : public ::testing::Test, protected test::MainWindowWidgets {
 protected:
  void SetUp() override {
    openOn(kLens, false);
  }
  // What the cases reach of the window, as narrow views.
  app::EditMenuItems editItems() { return *form; }
  app::FileMenuItems fileMenu() { return *form; }
  app::MainGrids grids() { return *form; }
  app::ObjectBoxes objectRow() { return *form; }
  // A click on Edit in the menu bar opens the menu; each letter then picks the item with that
  // access key.
  void editMenu(const QString& letters, const char* picture = nullptr) {
    menuKeys(editItems().MenuEdit, letters, picture);
  }
  void save(QWidget* w, const char* name) { EXPECT_TRUE(w->grab().toImage().save(test::outputDir() + "/" + name)); }
  double designFL() { return state.app.ProgramDb->scalar("SELECT [Design FL] FROM [Rx] WHERE RxName = ?", {kLens}).number(); }
  double working(const char* sql) { return state.app.ProgramDb->scalar(sql).number(); }

};

TEST_F(EditMenuWindow, RescaleFlipDeleteAndUndoThroughTheMenu) {
  const double f = 51.5 / (kNdBk7 - 1);
  ASSERT_NEAR(designFL(), f, 1e-3);

  // On surface 1 (glass) the Edit menu offers Flip > Element but no Delete > Train.
  editMenu("f", "edit_menu_flip.png");
  EXPECT_EQ(grids().CommandExpand.caption(), "-");  // the surface grid brought up
  EXPECT_TRUE(window->actionFor(&editItems().MenuEditFlipElement)->isEnabled());
  EXPECT_FALSE(window->actionFor(&editItems().MenuEditDeleteTrain)->isEnabled());
  EXPECT_FALSE(window->actionFor(&editItems().MenuEditMoveSurface)->isEnabled());
  QApplication::activePopupWidget()->close();
  QApplication::activePopupWidget()->close();
  QApplication::processEvents();

  // Rescale > Both by 2: the focal length doubles.
  dialogs.queueInputBox("2");
  editMenu("rb");
  EXPECT_NEAR(grids().GridListing.column(3).value().number(), 2 * f, 1e-3);
  EXPECT_NEAR(working("SELECT R_of_C FROM [Rx Detail Temp] WHERE Surf = 1"), 103, 1e-9);
  EXPECT_TRUE(window->actionFor(&fileMenu().MenuFileSave)->isEnabled());
  save(window.get(), "edit_menu_rescaled.png");

  // Flip > Element (it saves first, asking for the rescale not saved yet): the flat comes first,
  // the lens keeps its focal length.
  dialogs.queueMsgBox(vbYes);
  dialogs.queueMsgBox(vbYes);
  editMenu("fe");
  EXPECT_EQ(dialogs.messages().mid(dialogs.messages().size() - 2),
            (QStringList{"Flip Element Defined by Surface # 1 ?", "Save changes to currently displayed Rx?"}));
  EXPECT_EQ(grids().GridDetail.cellValue(0, 2).toString(), "Flat");
  EXPECT_NEAR(working("SELECT R_of_C FROM [Rx Detail Temp] WHERE Surf = 2"), -103, 1e-9);
  EXPECT_NEAR(grids().GridListing.column(3).value().number(), 2 * f, 1e-3);
  save(window.get(), "edit_menu_flipped.png");

  // Delete > Surface on surface 2: one surface is left. (The flip's save put the surface grid
  // down: it is brought up first, as its button does.)
  ASSERT_EQ(grids().CommandExpand.caption(), "+");
  expandSurfaceGrid();
  if (HasFatalFailure()) return;
  test::ClickCell(grid, 1, 2);
  ASSERT_EQ(objectRow().TextSurf.text(), "2");
  dialogs.queueMsgBox(vbYes);
  editMenu("ds");
  EXPECT_EQ(dialogs.messages().last(), "Delete Surface # 2 ?");
  EXPECT_EQ(grids().GridDetail.rowCount(), 1);

  // Undo by its shortcut: the lens as the flip saved it (rescaled, curved face first).
  QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(grids().GridDetail.rowCount(), 2);
  EXPECT_NEAR(working("SELECT R_of_C FROM [Rx Detail Temp] WHERE Surf = 1"), 103, 1e-9);
  EXPECT_FALSE(window->actionFor(&fileMenu().MenuFileSave)->isEnabled());
  EXPECT_EQ(state.catalogue.RxModified, 0);
  save(window.get(), "edit_menu_undone.png");
  EXPECT_TRUE(state.skippedSteps.empty());
}

// Edit > Insert or Append > Rx after surface 5 of the Cooke triplet: a click on the library
// prescription in the list inserts it, and when the move of the inserted train is declined the
// drawing marks surface 5, the one the insert went after, and shows it as the current surface.
TEST_F(EditMenuWindow, TheDrawingMarksTheSurfaceALibraryInsertGoesAfter) {
  const QString triplet = "Cooke Triplet f/4 50mm";
  chooseInList(triplet);
  expandSurfaceGrid();
  if (HasFatalFailure()) return;
  test::ClickCell(grid, 4, 2);
  ASSERT_EQ(objectRow().TextSurf.text(), "5");
  dialogs.clear();
  dialogs.queueMsgBox(vbOK);  // then select the library item in the list
  editMenu("ir");
  ASSERT_EQ(state.catalogue.LibInsertAfter, 5);
  ASSERT_TRUE(list->isVisible());
  dialogs.queueMsgBox(vbYes);  // insert it after surface 5
  dialogs.queueMsgBox(vbNo);   // and do not move it
  test::ClickCell(list, listRowOf(kLens), 1);
  QApplication::processEvents();
  EXPECT_EQ(dialogs.messages(),
            (QStringList{"Click 'OK', then select the RxName of Library Item to insert after\r\nSurface # 5 from "
                         "the List of Library Items.",
                         "Insert '" + kLens + "' after Surface # 5", "Move the train defined by Surface # 6?"}));
  EXPECT_EQ(grids().GridDetail.rowCount(), 9);  // the triplet's 7 surfaces and the lens's 2
  EXPECT_EQ(state.catalogue.LibInsertAfter, 0);
  EXPECT_EQ(qobject_cast<QLineEdit*>(window->widgetFor(&objectRow().TextSurf))->text(), "5");
  // The marker: two grey arrowheads, solid, at the rims of surface 5.
  const double x5 = state.drawing.VertexX[5], span = state.drawing.PlotSpan;
  int markerLines = 0;
  for (const DrawnItem& it : plot.drawn()) {
    if (it.kind != DrawnItem::Kind::Line || it.colour != RGB(128, 128, 128) || it.style != vbSolid) continue;
    ++markerLines;
    EXPECT_NEAR(it.x1, x5, 0.1 * span);
  }
  EXPECT_EQ(markerLines, 6);
  save(window.get(), "edit_menu_insert_rx_after_5.png");
}

}  // namespace
}  // namespace vm
