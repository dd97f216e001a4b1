// The Edit commands in the real window, offscreen, driven as a person drives them, where a
// command used to act on something else than the user had in front of them: a save (and the
// flips that save first) with a surface still "New" in the table, a type changed by a
// double-click and then left, commands given while the table highlights another surface than
// the one the Current Surface box named, a click-move on an axis that runs down, and the menus
// while the train of an inserted prescription waits for its click. What is stored is read from
// the lens file. Pictures are left for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableView>
#include <QTest>
#include <cmath>

#include "app/edit_menu_items.h"
#include "app/file_menu_items.h"
#include "app/main_grids.h"
#include "app/object_boxes.h"
#include "app/plot_boxes.h"
#include "app/plot_menu_items.h"
#include "app/program_db.h"
#include "app/settings_state.h"
#include "app/trace_menu_items.h"
#include "app/view_menu_items.h"
#include "catalogue/catalogue_state.h"
#include "display/drawing_state.h"
#include "editing/editing_state.h"
#include "platform/vb.h"
#include "support/main_window_widgets.h"
#include "support/table_dump.h"
#include "support/temp_folder.h"

namespace vm {
namespace {

// J. Sasian's Cooke triplet as the library holds it: 7 surfaces, f = 50 mm (the list's Design
// FL 50.001); surfaces 1-2 the front N-LAK9 singlet, 3 the stop (Iris, AIR), 4-5 the N-SF5
// flint, 6-7 the rear N-LAK9 singlet.
const QString kCooke = "Cooke Triplet f/4 50mm";
const QString kMirror = "Spherical Mirror f/10";  // one Sphere, MIRROR, R -2000: f = 1000
const QString kNewton = "Newtonian 150mm f/8";    // paraboloid, then a 45-degree flat 1000 in front
const QString kLens = "LA1509 Plano-Convex";      // two surfaces, for the library insert
const QString kSelectType = "Select a Surface Type: S,F,I,E,P,H,G";
const QString kSaveQuestion = "Save changes to currently displayed Rx?";
constexpr int kType = 2, kMedium = 3;

QString insertPrompt(int n) {
  return QStringLiteral("Click 'OK', then select the RxName of Library Item to insert after\r\nSurface # ") +
         QString::number(n) + QStringLiteral(" from the List of Library Items.");
}

class EditSurfaceChoiceWindow : public ::testing::Test, protected test::MainWindowWidgets {
 protected:
  // What the cases reach of the window, as narrow views.
  app::EditMenuItems editMenu() { return *form; }
  app::FileMenuItems fileMenu() { return *form; }
  app::MainGrids grids() { return *form; }
  app::ObjectBoxes objectRow() { return *form; }
  app::PlotBoxes plotBoxes() { return *form; }
  app::PlotMenuItems plotMenu() { return *form; }
  app::TraceMenuItems traceMenu() { return *form; }
  app::ViewMenuItems viewMenu() { return *form; }
  void SetUp() override { open(); }
  void start(const QString& name) {
    chooseInList(name);
    if (HasFatalFailure()) return;
    if (grids().CommandExpand.caption() == "+") expandSurfaceGrid();
    if (HasFatalFailure()) return;
    state.settings.SuppressHints = -1;
    dialogs.clear();
  }
  // The stored surfaces of a prescription in the lens file, in order: "Surf Type Medium R XDist".
  QStringList stored(const QString& name) {
    QStringList rows;
    auto rs = state.app.ProgramDb->query(
        "SELECT Surf, Type, Medium, R_of_C, XDist FROM [Rx Detail] WHERE RxName = ? ORDER BY Surf", {name});
    if (rs->eof()) return rows;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
      rows << QString("%1 %2 %3 %4 %5")
                  .arg(rs->value(0).toString(), rs->value(1).toString(), rs->value(2).toString(),
                       rs->value(3).toString(), rs->value(4).toString());
    return rows;
  }
  QList<int> workingSurfs() {
    QList<int> surfs;
    auto rs = state.app.ProgramDb->query("SELECT Surf FROM [Rx Detail Temp] ORDER BY Surf");
    if (rs->eof()) return surfs;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) surfs << static_cast<int>(rs->value(0).number());
    return surfs;
  }
  double working(const char* column, int surf) {
    return state.app.ProgramDb->scalar(QString("SELECT [%1] FROM [Rx Detail Temp] WHERE Surf = ?").arg(column), {surf})
        .number();
  }
  QString shownSurface() { return qobject_cast<QLineEdit*>(window->widgetFor(&objectRow().TextSurf))->text(); }
  int gridRow() { return grid->currentIndex().row(); }
  // Grey solid lines of the current-surface marker, all at the vertex of surface s.
  int markerLinesAt(int s) {
    const double x = state.drawing.VertexX[static_cast<size_t>(s)], span = state.drawing.PlotSpan;
    int lines = 0;
    for (const DrawnItem& it : plot.drawn()) {
      if (it.kind != DrawnItem::Kind::Line || it.colour != RGB(128, 128, 128) || it.style != vbSolid) continue;
      if (std::abs(it.x1 - x) > 0.1 * span) return -1;
      ++lines;
    }
    return lines;
  }
  void save(const char* name) { EXPECT_TRUE(window->grab().toImage().save(test::outputDir() + "/" + name)); }
};

// Edit > Insert > Surface after surface 1 of the triplet leaves a "New" row 2 in the table. A
// save, and each flip through the save it runs first, stores the triplet as it was, numbered
// 1..7 without a gap (it used to store 1, 3, 4, ... 8, which Undo then loaded as a lens of
// focal length 46.248); a flip of the "New" row itself is refused before anything is saved.
TEST_F(EditSurfaceChoiceWindow, NoSaveOrFlipStoresAGapForASurfaceStillNew) {
  struct Case {
    const char* what;
    int rowClicked;             // the table row clicked after the insert (-1: stay on the new row)
    forms::MenuItem* command;
    std::vector<int> answers;   // the answers to the command's questions
    QStringList messages;       // what the command asks or says
    QList<int> workingAfter;    // the working copy's surfaces afterwards
  };
  const QList<int> seven{1, 2, 3, 4, 5, 6, 7};
  const QList<int> eight{1, 2, 3, 4, 5, 6, 7, 8};
  const Case cases[] = {
      // The inserted row is a change not saved yet: the flip's save asks for it first.
      {"Flip > Rx, Yes", -1, &editMenu().MenuEditFlipRx, {vbYes, vbYes},
       {"Flip Entire Rx?", "Save changes to currently displayed Rx?"}, seven},
      {"Flip > Surface on surface 1, No", 0, &editMenu().MenuEditFlipSurface, {vbYes, vbNo},
       {"Save changes to currently displayed Rx?", "Flip Surface # 1 ?"}, seven},
      {"Flip > Surface on the new row", -1, &editMenu().MenuEditFlipSurface, {}, {kSelectType}, eight},
      {"Flip > Element on the new row", -1, &editMenu().MenuEditFlipElement, {}, {kSelectType}, eight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start(kCooke);
    if (HasFatalFailure()) return;
    const QStringList before = stored(kCooke);
    ASSERT_EQ(before.size(), 7);
    const double designFL = grids().GridListing.column(3).value().number();
    ASSERT_NEAR(designFL, 50, 0.01);  // the library's f = 50 mm

    test::ClickCell(grid, 0, kType);
    dialogs.queueMsgBox(vbYes);
    chooseFromMenu(editMenu().MenuEditInsertSurface);
    ASSERT_EQ(workingSurfs(), eight);
    ASSERT_EQ(grids().GridDetail.cellValue(1, kType).toString(), "New");
    // (Out of the new row's Medium cell, which has no check on a "New" row.)
    if (c.rowClicked >= 0) test::ClickCell(grid, c.rowClicked, kMedium);
    ASSERT_EQ(shownSurface(), c.rowClicked >= 0 ? QString::number(c.rowClicked + 1) : "2");
    dialogs.clear();
    for (int a : c.answers) dialogs.queueMsgBox(a);
    chooseFromMenu(*c.command);
    EXPECT_EQ(dialogs.messages(), c.messages);
    save("edit_choice_flip_after_insert.png");

    // The lens file holds the triplet as it was: seven surfaces numbered 1..7.
    EXPECT_EQ(stored(kCooke), before);
    EXPECT_EQ(workingSurfs(), c.workingAfter);
    if (c.workingAfter == seven && c.command != &editMenu().MenuEditFlipRx) {
      // The new row went as a deleted surface goes: the surfaces behind it kept their places.
      EXPECT_DOUBLE_EQ(working("XDist", 2), 4.831);
      EXPECT_DOUBLE_EQ(working("R_of_C", 2), 7331.288);
    }

    // Undo brings back what is stored: the triplet of focal length 50. A refused flip leaves the
    // untouched "New" row, and with nothing typed there is nothing to save or undo yet.
    if (c.workingAfter == seven) {
      chooseFromMenu(editMenu().MenuEditUndo);
      EXPECT_EQ(workingSurfs(), seven);
      EXPECT_NEAR(grids().GridListing.column(3).value().number(), designFL, 1e-3);
    } else {
      EXPECT_FALSE(fileMenu().MenuFileSave.enabled());
    }
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
    // The next case starts from another prescription.
    chooseInList(kLens);
    if (HasFatalFailure()) return;
  }
}

// A double-click on the Type cell steps the type on (Sphere to Flat, Rc 0): that is a change of
// the prescription like a typed one, so choosing another prescription asks to save it. Yes
// stores the flat; No drops it, and the list's row shows the stored mirror's focal length of
// 1000 again, not the none of the flat a redraw of the edit had written there.
TEST_F(EditSurfaceChoiceWindow, ATypeChangedByDoubleClickIsOfferedForSaving) {
  for (int answer : {vbNo, vbYes}) {
    SCOPED_TRACE(answer == vbYes ? "Yes" : "No");
    start(kMirror);
    if (HasFatalFailure()) return;
    ASSERT_EQ(stored(kMirror), QStringList{"1 Sphere MIRROR -2000 0"});
    test::ClickCell(grid, 0, kType);
    const QRect cell = grid->visualRect(grid->model()->index(0, kType));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QApplication::processEvents();
    ASSERT_EQ(grids().GridDetail.cellValue(0, kType).toString(), "Flat");
    EXPECT_TRUE(window->actionFor(&fileMenu().MenuFileSave)->isEnabled());
    // A click on the drawing redraws the flat mirror: no focal length in the list's row.
    QWidget* picture = window->widgetFor(&plotBoxes().Plot);
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(picture->width() / 2, picture->height() / 4));
    QApplication::processEvents();
    const int mirrorRow = listRowOf(kMirror);
    EXPECT_NEAR(grids().GridListing.cellValue(mirrorRow, 12).number(), 1e11, 1);
    save("edit_choice_type_double_clicked.png");

    dialogs.queueMsgBox(answer);
    chooseInList(kCooke);
    if (HasFatalFailure()) return;
    EXPECT_EQ(dialogs.messages(), QStringList{kSaveQuestion});
    EXPECT_EQ(stored(kMirror), answer == vbYes ? QStringList{"1 Flat MIRROR 0 0"}
                                               : QStringList{"1 Sphere MIRROR -2000 0"});
    // The list shows the mirror's focal length as stored: f = R / 2 = 1000 (none for a flat).
    const Value fl = grids().GridListing.cellValue(mirrorRow, 3);
    if (answer == vbYes) {
      EXPECT_TRUE(fl.isNull() || fl.toString().isEmpty()) << fl.toString().toStdString();
    } else {
      EXPECT_NEAR(fl.number(), 1000, 1e-3) << fl.toString().toStdString();
      EXPECT_NEAR(grids().GridListing.cellValue(mirrorRow, 12).number(), 1000, 1e-3);
    }
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
  }
}

// Commands act on the surface the table highlights, and the Current Surface box names it:
// Ctrl+V (vertex of the current surface to the centre) on surface 4 keeps surface 4 current,
// marked and named, so Delete > Element then asks about surface 4; Insert > Rx cancelled on
// surface 7 keeps surface 7, so the next Insert > Rx offers surface 7 again.
TEST_F(EditSurfaceChoiceWindow, CommandsActOnTheSurfaceTheTableHighlights) {
  start(kCooke);
  if (HasFatalFailure()) return;
  test::ClickCell(grid, 3, kType);
  ASSERT_EQ(shownSurface(), "4");
  QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(shownSurface(), "4");
  EXPECT_EQ(gridRow(), 3);
  // Its vertex at the centre of the drawing, and the marker on it.
  EXPECT_NEAR(state.drawing.VertexX[4], 0, 1e-9);
  EXPECT_NEAR(state.drawing.VertexY[4], 0, 1e-9);
  EXPECT_EQ(markerLinesAt(4), 6);
  save("edit_choice_vertex_to_centre.png");
  dialogs.queueMsgBox(vbNo);
  chooseFromMenu(editMenu().MenuEditDeleteElement);
  EXPECT_EQ(dialogs.messages(), QStringList{"Delete the Element Defined By Surface # 4 ?"});
  EXPECT_EQ(workingSurfs().size(), 7);

  dialogs.clear();
  test::ClickCell(grid, 6, kType);
  ASSERT_EQ(shownSurface(), "7");
  dialogs.queueMsgBox(vbCancel);
  chooseFromMenu(editMenu().MenuEditInsertLibrary);
  EXPECT_EQ(shownSurface(), "7");
  EXPECT_EQ(gridRow(), 6);
  dialogs.queueMsgBox(vbCancel);
  chooseFromMenu(editMenu().MenuEditInsertLibrary);
  EXPECT_EQ(dialogs.messages(), (QStringList{insertPrompt(7), insertPrompt(7)}));
  EXPECT_EQ(shownSurface(), "7");
  EXPECT_EQ(state.catalogue.LibInsertAfter, 0);
  EXPECT_EQ(dialogs.pendingAnswers(), 0);
}

// The Newtonian's 45-degree flat turns the axis down. A flat inserted 200 behind it and then
// moved with Edit > Move > Surface by a click 150 below the flat lands where the click was:
// its distance is the height clicked along the downward axis (it used to take the opposite
// sign and land 150 above the flat).
TEST_F(EditSurfaceChoiceWindow, AClickMoveOnAnAxisRunningDownLandsAtTheClick) {
  start(kNewton);
  if (HasFatalFailure()) return;
  QWidget* picture = window->widgetFor(&plotBoxes().Plot);
  ASSERT_NE(picture, nullptr);
  const auto pixelOf = [&](double x, double y) {
    return QPoint(static_cast<int>(std::lround(plot.toDeviceX(x))), static_cast<int>(std::lround(plot.toDeviceY(y))));
  };
  const auto clickAt = [&](const QPoint& p) {
    QTest::mouseMove(picture, p);
    QApplication::processEvents();
    QTest::mouseClick(picture, Qt::LeftButton, {}, p);
    QApplication::processEvents();
  };

  // A flat in air after surface 2, 40 across, 200 behind the flat; a click places it.
  test::ClickCell(grid, 1, kType);
  dialogs.queueMsgBox(vbYes);
  chooseFromMenu(editMenu().MenuEditInsertSurface);
  ASSERT_EQ(grids().GridDetail.cellValue(2, kType).toString(), "New");
  test::ClickCell(grid, 2, kType);
  key('F');
  ASSERT_EQ(grid->currentIndex().column(), kMedium);
  keys("AIR");
  key(Qt::Key_Tab);
  keys("40");
  key(Qt::Key_Tab);
  keys("200");
  key(Qt::Key_Tab);
  clickAt(pixelOf(0, 0));
  ASSERT_EQ(dialogs.messages(), QStringList{"Insert a new surface after Surface # 2 ?"});
  ASSERT_DOUBLE_EQ(working("XDist", 3), 200);
  const double x2 = state.drawing.VertexX[2], y2 = state.drawing.VertexY[2];
  // The axis after the flat runs down: the new flat is drawn 200 below it.
  ASSERT_NEAR(state.drawing.VertexX[3], x2, 1e-6);
  ASSERT_NEAR(state.drawing.VertexY[3], y2 - 200, 1e-6);

  test::ClickCell(grid, 2, kType);
  chooseFromMenu(editMenu().MenuEditMoveSurface);
  ASSERT_EQ(shownSurface(), "2");
  const QPoint at = pixelOf(x2, y2 - 150);
  clickAt(at);
  const double clickedY = Val(objectRow().TextThisY.text());
  EXPECT_NEAR(clickedY, -150, 1);
  // The vertex where the click was: 150 along the downward axis, below the flat.
  EXPECT_NEAR(working("XDist", 3), -clickedY, 1e-3);
  EXPECT_NEAR(state.drawing.VertexY[3] - y2, clickedY, 1e-3);
  EXPECT_NEAR(state.drawing.VertexX[3], x2, 1e-6);
  save("edit_choice_move_on_downward_axis.png");
  EXPECT_EQ(dialogs.pendingAnswers(), 0);
}

// After Edit > Insert > Rx the inserted train waits for the click that places it, with the
// window locked as Move Train locks it: the File, View, Trace and XY Plot menus are off until
// the click (they used to leave File on).
TEST_F(EditSurfaceChoiceWindow, TheInsertedTrainsMoveLocksTheFileMenu) {
  start(kCooke);
  if (HasFatalFailure()) return;
  test::ClickCell(grid, 6, kType);
  dialogs.queueMsgBox(vbOK);   // then select the library item in the list
  chooseFromMenu(editMenu().MenuEditInsertLibrary);
  dialogs.queueMsgBox(vbYes);  // insert it after surface 7
  dialogs.queueMsgBox(vbYes);  // and move it
  test::ClickCell(list, listRowOf(kLens), 1);
  QApplication::processEvents();
  ASSERT_EQ(dialogs.messages(), (QStringList{insertPrompt(7), "Insert '" + kLens + "' after Surface # 7",
                                             "Move the train defined by Surface # 8?"}));
  ASSERT_EQ(state.editing.MoveTrainSurf, 8);
  save("edit_choice_train_armed.png");
  for (forms::MenuItem* menu :
       {&fileMenu().MenuFile, &viewMenu().MenuView, &traceMenu().MenuTrace, &plotMenu().MenuPlot})
    EXPECT_FALSE(menuEnabled(*menu)) << menu->name().toStdString();
  EXPECT_TRUE(window->widgetFor(&grids().CommandExpand)->isEnabled());

  // The click places the train and unlocks the window.
  QWidget* picture = window->widgetFor(&plotBoxes().Plot);
  const QPoint p(picture->width() * 3 / 4, picture->height() / 2);
  QTest::mouseMove(picture, p);
  QTest::mouseClick(picture, Qt::LeftButton, {}, p);
  QApplication::processEvents();
  EXPECT_EQ(state.editing.MoveTrainSurf, 0);
  EXPECT_TRUE(menuEnabled(fileMenu().MenuFile));
}

}  // namespace
}  // namespace vm

namespace vm {
namespace {

// No to "Insert '...' after Surface # n" keeps the pick going: the window stays locked as the
// pick locked it, so that neither File nor Edit runs on a prescription half way into an insert,
// and Cancel on the next pick ends it with the working copy as it was.
TEST_F(EditSurfaceChoiceWindow, ALibraryPickAnsweredNoKeepsTheFileAndEditMenusLocked) {
  start(kCooke);
  if (HasFatalFailure()) return;
  const QStringList before = test::DumpTable(*state.app.ProgramDb, "Rx Detail Temp");
  test::ClickCell(grid, 6, kType);
  dialogs.queueMsgBox(vbOK);
  chooseFromMenu(editMenu().MenuEditInsertLibrary);
  EXPECT_FALSE(menuEnabled(fileMenu().MenuFile));
  EXPECT_FALSE(menuEnabled(editMenu().MenuEdit));

  dialogs.queueMsgBox(vbNo);
  test::ClickCell(list, listRowOf(kLens), 1);
  QApplication::processEvents();
  ASSERT_EQ(dialogs.messages().value(1), "Insert '" + kLens + "' after Surface # 7");
  EXPECT_FALSE(menuEnabled(fileMenu().MenuFile));
  EXPECT_FALSE(menuEnabled(editMenu().MenuEdit));
  EXPECT_EQ(test::DumpTable(*state.app.ProgramDb, "Rx Detail Temp"), before);

  dialogs.queueMsgBox(vbCancel);
  test::ClickCell(list, listRowOf("AC254-100-A Achromat"), 1);
  QApplication::processEvents();
  EXPECT_EQ(state.catalogue.InsertLibraryMode, 0);
  EXPECT_EQ(state.catalogue.CurRxName, kCooke);
  EXPECT_EQ(test::DumpTable(*state.app.ProgramDb, "Rx Detail Temp"), before);
  EXPECT_EQ(dialogs.pendingAnswers(), 0);
}

}  // namespace
}  // namespace vm
