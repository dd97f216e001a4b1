// Tab and Shift+Tab through the main window by keyboard: the focus goes only to controls the
// user can see, and keys typed after a Tab never reach a grid that lies hidden under another.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QTableView>
#include <QTest>

#include "app/main_grids.h"
#include "app/object_boxes.h"
#include "catalogue/catalogue_state.h"
#include "support/main_window_widgets.h"
#include "support/table_dump.h"

namespace vm::test {
namespace {

class TabOrderWindow : public MainWindowWidgets, public ::testing::Test {
 protected:
  // What the cases reach of the window, as narrow views.
  app::ObjectBoxes objectRow() const { return *form; }
  app::MainGrids grids() const { return *form; }
  QWidget* focused() const { return QApplication::focusWidget(); }

  // The control whose widget holds the focus (a grid's cell editor counts as its grid).
  QString focusedControl() const {
    for (QWidget* w = focused(); w; w = w->parentWidget())
      if (w->parentWidget() == window->clientArea()) return w->objectName();
    return focused() ? QStringLiteral("<outside: %1>").arg(focused()->metaObject()->className())
                     : QStringLiteral("<none>");
  }

  void press(Qt::Key key) {
    QWidget* target = focused() ? focused() : window.get();
    QTest::keyClick(target, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    QApplication::processEvents();
  }
};

TEST_F(TabOrderWindow, TabFromTheObjectRowGoesToTheListNotToTheCollapsedSurfaceGrid) {
  open();
  ASSERT_EQ(grids().CommandExpand.caption(), "+");
  QWidget* medium = window->widgetFor(&objectRow().TextObjectMedium);
  QTest::mouseClick(medium, Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_EQ(focusedControl(), "TextObjectMedium");

  // Obj Height holds 0 with an object at infinity and is disabled; the locked boxes of the
  // row are stops as well.
  const QStringList row = {"TextObjectDistance", "TextObjectAngle", "TextUnits", "ComboDesignNM",
                           "TextSurf", "TextThisX", "TextThisY", "GridListing"};
  for (const QString& next : row) {
    press(Qt::Key_Tab);
    EXPECT_EQ(focusedControl(), next);
  }

  // A key typed now goes to the list, never into the surface rows behind it.
  const QStringList surfaces = DumpTable(*state.app.ProgramDb, "Rx Detail Temp");
  QTest::keyClicks(focused(), "7");
  press(Qt::Key_Escape);
  press(Qt::Key_Escape);
  EXPECT_EQ(DumpTable(*state.app.ProgramDb, "Rx Detail Temp"), surfaces);
}

TEST_F(TabOrderWindow, ShiftTabFromTheObjectRowPassesOverWhatTheListCovers) {
  open();
  QWidget* medium = window->widgetFor(&objectRow().TextObjectMedium);
  QTest::mouseClick(medium, Qt::LeftButton);
  QApplication::processEvents();
  press(Qt::Key_Backtab);
  EXPECT_EQ(focusedControl(), "CommandExpand");
  // Neither the window's scrolling frame nor the read-outs under the list.
  press(Qt::Key_Backtab);
  EXPECT_EQ(focusedControl(), "GridListing");
}

TEST_F(TabOrderWindow, TheExpandedSurfaceGridIsReachedByTab) {
  open();
  expandSurfaceGrid();
  QWidget* surf = window->widgetFor(&objectRow().TextThisY);
  QTest::mouseClick(surf, Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_EQ(focusedControl(), "TextThisY");
  press(Qt::Key_Tab);
  EXPECT_EQ(focusedControl(), "GridDetail");
}

// From the list's last cell Tab goes on to the next control, and Shift+Tab from its first cell
// to the previous one: the cursor does not wrap round to the other end, which would choose
// another prescription and never let the focus leave the list.
TEST_F(TabOrderWindow, TheListIsLeftFromItsLastCellByTabAndFromItsFirstByShiftTab) {
  open();
  const int rows = list->model()->rowCount();
  const int last = list->model()->columnCount() - 1;
  ASSERT_GT(rows, 1);
  struct Case {
    const char* what;
    int row, col;
    Qt::Key key;
  };
  for (const Case& c : {Case{"Tab from the last cell", rows - 1, last - 1, Qt::Key_Tab},
                        Case{"Shift+Tab from the first cell", 0, 1, Qt::Key_Backtab}}) {
    SCOPED_TRACE(c.what);
    const QString name = grids().GridListing.cellValue(c.row, 0).toString();
    chooseInList(name, c.col);
    if (HasFatalFailure()) return;
    dialogs.clear();
    press(c.key);
    ASSERT_EQ(list->currentIndex().column(), c.key == Qt::Key_Tab ? last : 0);
    press(c.key);
    EXPECT_NE(focusedControl(), "GridListing");
    EXPECT_EQ(state.catalogue.CurRxName, name);
    EXPECT_EQ(list->currentIndex().row(), c.row);
    EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
  }
}

}  // namespace
}  // namespace vm::test
