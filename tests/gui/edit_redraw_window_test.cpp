// Every edit command leaves on the screen the drawing of the rows it stored: after Edit > Insert,
// Delete, Flip, Rescale, Undo, the click-moves and Move > Vertex of Current Surf to Center, in the real window
// (offscreen), the picture and the list of what was drawn are those of a drawing made afresh
// from the working copy as it now stands. A command that changed the rows and forgot to draw
// them again leaves the old picture, which this comparison sees.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/main_form.h"
#include "display/drawing_state.h"
#include "platform/canvas.h"
#include "platform/vb.h"
#include "support/drawn_items.h"
#include "support/main_window_widgets.h"
#include "support/table_dump.h"

namespace vm {
namespace {

const QString kTriplet = "Cooke Triplet f/4 50mm";  // seven surfaces: three singlets and the stop

class EditRedrawWindow : public ::testing::Test, protected test::MainWindowWidgets {
 protected:
  void SetUp() override {
    openOn(kTriplet, true);
  }
  // Makes surface n the current one with a click on its row of the surface grid.
  void current(int n) {
    test::ClickCell(grid, n - 1, 2);
    ASSERT_EQ(form->TextSurf.text(), QString::number(n));
  }
  // What the screen shows now against a drawing made afresh from the stored rows, as the
  // commands draw it (DrawRx(0)): the list of primitives and the pixels of the picture box.
  void expectShownIsFresh(const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(state.skippedSteps.empty());
    const QStringList shown = test::DescribedItems(plot.drawn());
    const QImage shownImage = plot.image().copy();
    form->DrawRx(0);
    QApplication::processEvents();
    const QStringList fresh = test::DescribedItems(plot.drawn());
    ASSERT_FALSE(fresh.empty());
    for (qsizetype i = 0; i < std::min(shown.size(), fresh.size()); ++i)
      ASSERT_EQ(shown[i].toStdString(), fresh[i].toStdString()) << "primitive " << i;
    ASSERT_EQ(shown.size(), fresh.size()) << "first primitive only on one: "
                                          << (shown.size() > fresh.size() ? shown : fresh)[std::min(shown.size(), fresh.size())]
                                                 .toStdString();
    EXPECT_TRUE(shownImage == plot.image());
  }
  // Back to the stored triplet (Undo discards the last edit) with surface n current.
  void fromStored(int n) {
    form->MenuEditUndo_Click();
    QApplication::processEvents();
    dialogs.clear();
    current(n);
  }
  double vertexX(int s) { return state.drawing.VertexX[static_cast<size_t>(s)]; }
  double working(const QString& sql) { return state.app.ProgramDb->scalar(sql).number(); }
};

// The commands of the Edit menu that change the rows at once: the current surface, the command,
// whether it asks to go on (answered Yes; its hints OK), what its input box is answered, and a
// stored value the command changes, to show it did.
struct MenuEdit {
  const char* name;
  int surf;
  const char* command;  // the item's name
  bool asks;
  const char* typed;
  const char* changedSql;
};

TEST_F(EditRedrawWindow, EachEditCommandShowsTheDrawingOfItsStoredRows) {
  const MenuEdit cases[] = {
      {"insert surface", 3, "MenuEditInsertSurface", true, nullptr, "SELECT count(*) FROM [Rx Detail Temp]"},
      {"delete surface", 4, "MenuEditDeleteSurface", true, nullptr, "SELECT count(*) FROM [Rx Detail Temp]"},
      {"delete element", 5, "MenuEditDeleteElement", true, nullptr, "SELECT count(*) FROM [Rx Detail Temp]"},
      {"delete train", 5, "MenuEditDeleteTrain", true, nullptr, "SELECT count(*) FROM [Rx Detail Temp]"},
      {"flip surface", 2, "MenuEditFlipSurface", true, nullptr, "SELECT R_of_C FROM [Rx Detail Temp] WHERE Surf = 2"},
      {"flip element", 1, "MenuEditFlipElement", true, nullptr, "SELECT R_of_C FROM [Rx Detail Temp] WHERE Surf = 1"},
      {"flip rx", 1, "MenuEditFlipRx", true, nullptr, "SELECT R_of_C FROM [Rx Detail Temp] WHERE Surf = 1"},
      {"rescale diameter", 1, "MenuEditRescaleDiameter", false, "40", "SELECT Diameter FROM [Rx Detail Temp] WHERE Surf = 1"},
      {"rescale focal length", 1, "MenuEditRescaleFL", false, "80", "SELECT R_of_C FROM [Rx Detail Temp] WHERE Surf = 1"},
      {"rescale both", 1, "MenuEditRescaleBoth", false, "2", "SELECT R_of_C FROM [Rx Detail Temp] WHERE Surf = 1"},
  };
  for (const MenuEdit& c : cases) {
    SCOPED_TRACE(c.name);
    fromStored(c.surf);
    if (HasFatalFailure()) return;
    const double before = working(c.changedSql);
    if (c.asks) dialogs.queueMsgBox(vbYes);
    if (c.typed) dialogs.queueInputBox(c.typed);
    chooseFromMenu(static_cast<forms::MenuItem&>(*form->control(c.command)));
    ASSERT_NE(working(c.changedSql), before) << "the command changed nothing";
    expectShownIsFresh(c.name);
    if (HasFatalFailure()) return;
  }
}

TEST_F(EditRedrawWindow, UndoShowsTheDrawingOfTheRowsItBroughtBack) {
  dialogs.clear();
  dialogs.queueMsgBox(vbYes);  // Flip Entire Rx?
  chooseFromMenu(form->MenuEditFlipRx);
  const double flipped = working("SELECT R_of_C FROM [Rx Detail Temp] WHERE Surf = 1");
  chooseFromMenu(form->MenuEditUndo);
  ASSERT_NE(working("SELECT R_of_C FROM [Rx Detail Temp] WHERE Surf = 1"), flipped);
  expectShownIsFresh("undo");
}

TEST_F(EditRedrawWindow, TheVertexMovedToTheCentreShowsTheDrawingOfItsStoredRows) {
  current(5);
  if (HasFatalFailure()) return;
  dialogs.clear();
  const double x5 = vertexX(5);
  chooseFromMenu(form->MenuEditMoveVertex);
  ASSERT_NE(vertexX(5), x5);
  expectShownIsFresh("vertex to centre");
}

// The moves that end with a click on the drawing: Edit > Move > Surface, Element and Train, and
// View > Move Rx. The command is chosen, the pointer goes to a point a few millimetres from where
// the thing moved stands and the left button is clicked there, as a user does.
struct ClickMove {
  const char* name;
  int surf;
  const char* command;  // the item's name
  bool asks;          // whether it asks to go on (answered Yes)
  int from;           // the drawn vertex the click is placed from
  double dx, dy;      // the click, from that vertex, in the drawing's units
  const char* changedSql;
};

TEST_F(EditRedrawWindow, EachClickMoveShowsTheDrawingOfItsStoredRows) {
  const ClickMove cases[] = {
      {"move surface", 6, "MenuEditMoveSurface", false, 5, 6, 2, "SELECT XDist FROM [Rx Detail Temp] WHERE Surf = 6"},
      {"move element", 3, "MenuEditMoveElement", false, 2, 4, 1, "SELECT XDist FROM [Rx Detail Temp] WHERE Surf = 3"},
      {"move train", 5, "MenuEditMoveTrain", true, 4, 9, -1, "SELECT XDist FROM [Rx Detail Temp] WHERE Surf = 5"},
      {"move rx", 1, "MenuViewMove", false, 1, -12, 5, "SELECT Xo FROM [Rx] WHERE RxName = 'Cooke Triplet f/4 50mm'"},
  };
  QWidget* picture = window->widgetFor(&form->Plot);
  ASSERT_NE(picture, nullptr);
  for (const ClickMove& c : cases) {
    SCOPED_TRACE(c.name);
    fromStored(c.surf);
    if (HasFatalFailure()) return;
    const double before = working(c.changedSql);
    if (c.asks) dialogs.queueMsgBox(vbYes);
    chooseFromMenu(static_cast<forms::MenuItem&>(*form->control(c.command)));
    const double x = vertexX(c.from) + c.dx;
    const double y = state.drawing.VertexY[static_cast<size_t>(c.from)] + c.dy;
    const QPoint at(static_cast<int>(std::lround(plot.toDeviceX(x))), static_cast<int>(std::lround(plot.toDeviceY(y))));
    QTest::mouseMove(picture, at);
    QApplication::processEvents();
    QTest::mouseClick(picture, Qt::LeftButton, {}, at);
    QApplication::processEvents();
    ASSERT_NE(working(c.changedSql), before) << "the click changed nothing";
    expectShownIsFresh(c.name);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace vm
