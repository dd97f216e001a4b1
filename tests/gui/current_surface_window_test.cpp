// The current surface in the real window: it follows the user (a click on a row of the surface
// table, the Edit menu's inserts and deletes, Undo, a move of the list), the Current Surface box
// shows it, and the commands act on it, not on the box's text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <functional>

#include "app/edit_menu_items.h"
#include "app/main_grids.h"
#include "app/object_boxes.h"
#include "app/settings_state.h"
#include "catalogue/catalogue_state.h"
#include "platform/vb.h"
#include "support/main_window_widgets.h"
#include "support/table_dump.h"

namespace vm {
namespace {

// The Cooke triplet of the library: 7 surfaces.
const QString kCooke = "Cooke Triplet f/4 50mm";
const QString kLens = "LA1509 Plano-Convex";
constexpr int kType = 2;

class CurrentSurfaceWindow : public ::testing::Test, protected test::MainWindowWidgets {
 protected:
  app::EditMenuItems editMenu() { return *form; }
  app::MainGrids grids() { return *form; }
  app::ObjectBoxes objectRow() { return *form; }
  void SetUp() override { open(); }
  void start() {
    chooseInList(kCooke);
    if (HasFatalFailure()) return;
    if (grids().CommandExpand.caption() == "+") expandSurfaceGrid();
    if (HasFatalFailure()) return;
    state.settings.SuppressHints = -1;
    dialogs.clear();
  }
  QString shownSurface() { return qobject_cast<QLineEdit*>(window->widgetFor(&objectRow().TextSurf))->text(); }
  void clickRow(int row) {
    test::ClickCell(grid, row, kType);
    QApplication::processEvents();
  }
};

TEST_F(CurrentSurfaceWindow, TheCurrentSurfaceFollowsTheUserAndTheBoxShowsIt) {
  struct Case {
    const char* what;
    std::function<void()> act;
    int current;  // the current surface afterwards
  };
  const Case cases[] = {
      {"a click on the fifth row", [this] { clickRow(4); }, 5},
      {"Edit > Insert > Surface after surface 2",
       [this] {
         clickRow(1);
         dialogs.queueMsgBox(vbYes);
         chooseFromMenu(editMenu().MenuEditInsertSurface);
       },
       3},
      {"Edit > Delete > Surface 4",
       [this] {
         clickRow(3);
         dialogs.queueMsgBox(vbYes);
         chooseFromMenu(editMenu().MenuEditDeleteSurface);
       },
       1},
      {"Undo after a deletion",
       [this] {
         clickRow(3);
         dialogs.queueMsgBox(vbYes);
         chooseFromMenu(editMenu().MenuEditDeleteSurface);
         clickRow(5);
         chooseFromMenu(editMenu().MenuEditUndo);
       },
       1},
      {"another prescription in the list",
       [this] {
         clickRow(6);
         chooseInList(kLens);
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    if (HasFatalFailure()) return;
    c.act();
    if (HasFatalFailure()) return;
    EXPECT_EQ(state.catalogue.CurSurf, c.current);
    EXPECT_EQ(shownSurface(), QString::number(c.current));
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
    dialogs.clear();
  }
}

// A command takes the surface from the state: the box's text, made to say another surface, is
// only shown.
TEST_F(CurrentSurfaceWindow, CommandsActOnTheCurrentSurfaceNotOnTheBoxsText) {
  struct Case {
    const char* what;
    forms::MenuItem* command;
    QString message;
  };
  const Case cases[] = {
      {"Delete > Train", &editMenu().MenuEditDeleteTrain,
       "Delete all surfaces having a surface number of 3 or greater ?"},
      {"Delete > Element", &editMenu().MenuEditDeleteElement, "Delete the Element Defined By Surface # 3 ?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    if (HasFatalFailure()) return;
    clickRow(2);
    ASSERT_EQ(state.catalogue.CurSurf, 3);
    objectRow().TextSurf.setText("5");
    dialogs.queueMsgBox(vbNo);
    chooseFromMenu(*c.command);
    EXPECT_EQ(dialogs.messages(), QStringList{c.message});
    EXPECT_EQ(state.catalogue.CurSurf, 3);
    dialogs.clear();
  }
}

}  // namespace
}  // namespace vm
