// A new prescription built in the real window, offscreen, as a person builds it: File > New Rx,
// its first row typed into the surface grid, a click in the drawing. Leaving it once its type is
// typed asks to save it, and No drops it from the file; a unit chosen while it is built shows
// the converted values in the list's row and in the surface grid at once, as the files hold them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include "app/file_menu_items.h"
#include "app/main_grids.h"
#include "app/object_boxes.h"
#include "app/plot_boxes.h"
#include "app/program_db.h"
#include "app/settings_state.h"
#include "app/table_columns.h"
#include "catalogue/catalogue_state.h"
#include "support/main_window_widgets.h"
#include "support/table_dump.h"

namespace vm {
namespace {

const QString kSaveQuestion = "Save changes to currently displayed Rx?";
const QString kOther = "LA1509 Plano-Convex";
constexpr int kType = 2, kDiameter = 4, kRc = 6;

// The region of the window's own picture that a widget covers: what the screen shows of it now.
QImage OnScreen(QWidget* w) {
  QWidget* top = w->window();
  const QPoint at = w->mapTo(top, QPoint(0, 0));
  return QGuiApplication::primaryScreen()->grabWindow(top->winId(), at.x(), at.y(), w->width(), w->height()).toImage();
}

// Whether the table on the screen shows what its cells hold: its picture is the same once it is
// painted afresh from them. A table not told of a change goes on showing the values before it.
bool ShowsItsCells(QTableView* table) {
  const QImage shown = OnScreen(table->viewport());
  table->viewport()->repaint();
  QApplication::processEvents();
  return shown == OnScreen(table->viewport());
}

class NewRxWindow : public ::testing::Test, protected test::MainWindowWidgets {
 protected:
  void SetUp() override {
    open();
    state.settings.SuppressHints = -1;
  }
  // What the cases reach of the window, as narrow views.
  app::FileMenuItems fileMenu() { return *form; }
  app::MainGrids grids() { return *form; }
  app::ObjectBoxes objectRow() { return *form; }
  app::PlotBoxes plotBoxes() { return *form; }
  void newRx(const QString& name) {
    dialogs.queueInputBox(name);
    menuKeys(fileMenu().MenuFile, "n");
    ASSERT_EQ(state.catalogue.CurRxName, name);
    ASSERT_EQ(grids().GridDetail.rowCount(), 1);
    dialogs.clear();
  }
  Value file(const QString& sql, const QString& name) { return state.app.ProgramDb->scalar(sql, {name}); }
  int rows(const char* table, const QString& name) {
    return static_cast<int>(file(QString("SELECT count(*) FROM [%1] WHERE RxName = ?").arg(table), name).number());
  }
  QString listCell(const QString& name, RxField field) {
    return list->model()->index(listRowOf(name), app::Position(field)).data().toString();
  }
  QString gridCell(int row, int col) { return grid->model()->index(row, col).data().toString(); }
};

// Only the type of surface 1 typed, then another prescription chosen in the list: the question
// comes; No drops the new prescription, its [Rx] row and its surface, and the chosen one is
// shown; Cancel stays on the new one with its type. The list used to load the other prescription
// without a word and leave the half-built one in the file.
TEST_F(NewRxWindow, LeavingANewRxWhoseTypeWasTypedAsksAndNoDropsIt) {
  struct Case {
    const char* name;
    int answer;
  };
  for (const Case& c : {Case{"N2", vbNo}, Case{"N2 kept", vbCancel}}) {
    SCOPED_TRACE(c.name);
    newRx(c.name);
    test::ClickCell(grid, 0, kType);
    key('s');
    ASSERT_EQ(gridCell(0, kType), "Sphere");
    ASSERT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("|").toStdString();

    dialogs.queueMsgBox(c.answer);
    test::ClickCell(list, listRowOf(kOther), 1);
    QApplication::processEvents();
    EXPECT_EQ(dialogs.messages(), QStringList{kSaveQuestion});
    if (c.answer == vbNo) {
      EXPECT_EQ(rows("Rx", c.name), 0);
      EXPECT_EQ(rows("Rx Detail", c.name), 0);
      EXPECT_EQ(listRowOf(c.name), -1);
      EXPECT_EQ(state.catalogue.CurRxName, kOther);
      EXPECT_EQ(window->form().caption(), "Velmora " + kOther);
      EXPECT_EQ(grids().GridListing.row(), listRowOf(kOther));
      EXPECT_EQ(gridCell(0, kRc), "51.500");  // the plano-convex lens's first radius
    } else {
      EXPECT_EQ(rows("Rx", c.name), 1);
      EXPECT_EQ(state.catalogue.CurRxName, c.name);
      EXPECT_EQ(grids().GridListing.row(), listRowOf(c.name));
      EXPECT_EQ(gridCell(0, kType), "Sphere");
      EXPECT_EQ(state.app.ProgramDb->scalar("SELECT [Type] FROM [Rx Detail Temp] WHERE Surf = 1").toString(), "Sphere");
    }
  }
}

// Units > in while a new prescription is built (surface 1 typed in and placed by a click in the
// drawing): the files hold the record and the surfaces in inches, and the list's row and the
// surface grid show them so at once. Both used to go on showing the millimetres until the next
// click in the drawing.
TEST_F(NewRxWindow, AUnitChosenWhileANewRxIsBuiltShowsTheConvertedValues) {
  newRx("N3");
  test::ClickCell(grid, 0, kType);
  key('s');
  keys("n-bk7");
  key(Qt::Key_Tab);
  keys("20");
  key(Qt::Key_Tab);
  key(Qt::Key_Tab);  // the distance of surface 1 stays 0
  keys("50");
  key(Qt::Key_Tab);
  QWidget* picture = window->widgetFor(&plotBoxes().Plot);
  QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().center() + QPoint(-40, 10));
  for (int k = 0; k < 50 && grids().GridDetail.rowCount() < 2; ++k) QTest::qWait(20);  // the timer's click
  ASSERT_EQ(grids().GridDetail.rowCount(), 2);
  ASSERT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("|").toStdString();
  const double xo = file("SELECT [Xo] FROM [Rx] WHERE RxName = ?", "N3").number();
  ASSERT_NE(xo, 0);

  // "in" chosen from the units box's list with the arrow key.
  auto* units = qobject_cast<QComboBox*>(window->widgetFor(&objectRow().TextUnits));
  ASSERT_NE(units, nullptr);
  units->setFocus();
  QApplication::processEvents();
  key(Qt::Key_Up);
  ASSERT_EQ(units->currentText(), "in");
  EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("|").toStdString();

  // The files: every length divided by 25.4.
  EXPECT_EQ(file("SELECT [Units] FROM [Rx] WHERE RxName = ?", "N3").toString(), "in");
  EXPECT_NEAR(file("SELECT [Dia(1)] FROM [Rx] WHERE RxName = ?", "N3").number(), 20 / 25.4, 1e-12);
  EXPECT_NEAR(file("SELECT [Xo] FROM [Rx] WHERE RxName = ?", "N3").number(), xo / 25.4, 1e-12);
  EXPECT_NEAR(state.app.ProgramDb->scalar("SELECT [Diameter] FROM [Rx Detail Temp] WHERE Surf = 1").number(),
              20 / 25.4, 1e-12);
  EXPECT_NEAR(state.app.ProgramDb->scalar("SELECT [R_of_C] FROM [Rx Detail Temp] WHERE Surf = 1").number(),
              50 / 25.4, 1e-12);

  // The screen: 20 / 25.4 = 0.7874 and 50 / 25.4 = 1.9685, at three decimals.
  EXPECT_EQ(listCell("N3", RxField::Units), "in");
  EXPECT_EQ(listCell("N3", RxField::Dia1), "0.787");
  EXPECT_TRUE(ShowsItsCells(list));
  EXPECT_EQ(gridCell(0, kDiameter), "0.787");
  EXPECT_EQ(gridCell(0, kRc), "1.969");
  EXPECT_EQ(gridCell(1, kDiameter), "0.787");
  EXPECT_TRUE(ShowsItsCells(grid));
  EXPECT_EQ(state.catalogue.CurRxName, "N3");
  EXPECT_EQ(grids().GridDetail.rowCount(), 2);
}

}  // namespace
}  // namespace vm
