// Edit modes armed in the real window, offscreen, and what they were armed on: the placing of a
// surface just inserted takes the inserted row's distance whichever row the user left current;
// a move armed from Edit > Move ends (and gives the window back) when another command changes
// the surfaces it was armed on; the centring armed with Ctrl+W ends with the prescription.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTableView>
#include <QTest>
#include <functional>

#include "app/edit_menu_items.h"
#include "app/main_grids.h"
#include "app/file_menu_items.h"
#include "app/object_boxes.h"
#include "app/plot_boxes.h"
#include "app/program_db.h"
#include "app/view_menu_items.h"
#include "catalogue/catalogue_state.h"
#include "display/drawing_state.h"
#include "editing/editing_state.h"
#include "platform/vb.h"
#include "support/main_window_widgets.h"
#include "support/qt_print.h"
#include "support/table_dump.h"

namespace vm {
namespace {

const QString kCooke = "Cooke Triplet f/4 50mm";
const QString kGauss = "Double Gauss f/3 100mm";
const QString kSinglet = "LA1509 Plano-Convex";

constexpr int kType = 2;  // the surface grid's Type column

class ArmedModesWindow : public test::MainWindowWidgets {
 public:
  // What the cases reach of the window, as narrow views.
  app::EditMenuItems editMenu() { return *form; }
  app::FileMenuItems fileMenu() { return *form; }
  app::MainGrids grids() { return *form; }
  app::ObjectBoxes objectRow() { return *form; }
  app::PlotBoxes plotBoxes() { return *form; }
  app::ViewMenuItems viewMenu() { return *form; }

  double distance(const QString& table, const QString& rx, int surf) {
    return state.app.ProgramDb->scalar("SELECT XDist FROM [" + table + "] WHERE RxName = ? AND Surf = ?", {rx, surf})
        .number();
  }
  double working(int surf) { return distance("Rx Detail Temp", state.catalogue.CurRxName, surf); }
  double stored(int surf) { return distance("Rx Detail", state.catalogue.CurRxName, surf); }
  int rows() { return static_cast<int>(state.app.ProgramDb->scalar("SELECT count(*) FROM [Rx Detail Temp]").number()); }
  QStringList workingDistances() {
    QStringList out;
    for (int s = 1; s <= rows(); ++s) out << QString::number(working(s), 'g', 12);
    return out;
  }
  // The pointer moved to the point (the read-outs under the drawing follow it), and a click there.
  void click(Qt::MouseButton button, QPoint at = {}) {
    QWidget* picture = window->widgetFor(&plotBoxes().Plot);
    if (at.isNull()) at = picture->rect().center();
    QTest::mouseMove(picture, at);
    QApplication::processEvents();
    QTest::mouseClick(picture, button, {}, at);
    QApplication::processEvents();
  }
};

// Insert > Surface after surface n, the new row filled in (a flat in air, the distance typed) and
// left with Tab past its last cell, which takes the cursor to the row after it; then a click on
// the drawing. The new surface lies at the typed distance behind surface n and every later
// surface where it was: the one after it has the rest of the old distance.
TEST(ArmedModesWindowTest, AnInsertedSurfaceIsPlacedByItsOwnRowWhicheverRowIsCurrent) {
  struct Case {
    QString lens;
    int after;  // the surface the new one follows
    const char* typed;
    double distance;
  };
  const Case cases[] = {{kCooke, 2, "2", 2}, {kGauss, 2, "1", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lens.toStdString());
    ArmedModesWindow w;
    w.openOn(c.lens, true);
    if (::testing::Test::HasFatalFailure()) return;
    const int count = w.rows();
    const double gapAfter = w.stored(c.after + 1);  // the old distance of the surface after n
    const double vertexAfter = w.state.drawing.VertexX[static_cast<size_t>(c.after + 1)];

    test::ClickCell(w.grid, c.after - 1, kType);
    w.dialogs.queueMsgBox(vbYes);
    w.menuKeys(w.editMenu().MenuEdit, "is");
    ASSERT_EQ(w.dialogs.messages().value(0),
              QString("Insert a new surface after Surface # %1 ?").arg(c.after));
    const int inserted = c.after + 1;
    ASSERT_EQ(w.rows(), count + 1);

    test::ClickCell(w.grid, inserted - 1, kType);
    w.key('f');
    w.keys("air");
    w.key(Qt::Key_Tab);
    w.keys("10");
    w.key(Qt::Key_Tab);
    w.keys(c.typed);
    for (int k = 0; k < 16 && w.grid->currentIndex().row() == inserted - 1; ++k) w.key(Qt::Key_Tab);
    ASSERT_EQ(w.grid->currentIndex().row(), inserted);  // the row after the new one is current
    EXPECT_EQ(w.dialogs.messages().size(), 2) << w.dialogs.messages().join("|").toStdString();  // + hint 7

    w.click(Qt::LeftButton);
    EXPECT_EQ(w.state.editing.InsertedSurf, 0);
    EXPECT_DOUBLE_EQ(w.working(inserted), c.distance);
    EXPECT_NEAR(w.working(inserted + 1), gapAfter - c.distance, 1e-9);
    for (int s = inserted + 2; s <= count + 1; ++s) EXPECT_EQ(w.working(s), w.stored(s - 1)) << "surface " << s;
    // On the drawing the surface after the new one keeps its place.
    EXPECT_NEAR(w.state.drawing.VertexX[static_cast<size_t>(inserted + 1)], vertexAfter, 1e-9);
    EXPECT_EQ(w.dialogs.messages().size(), 2) << w.dialogs.messages().join("|").toStdString();
  }
}

// Cooke, surface 5 current, Edit > Move > Surface (the window locked for the click), then another
// command that changes the surfaces: the move ends with it, the window is given back, and a
// click on the drawing moves nothing.
TEST(ArmedModesWindowTest, AMoveEndsWhenAnotherCommandChangesTheSurfacesItWasArmedOn) {
  struct Case {
    const char* command;
    const char* keys;        // after Alt+E
    const char* answer;      // typed into the input box, or nullptr
    double factor;           // of the distances; 0: the new focal length over the list's
  };
  const Case cases[] = {
      {"Rescale > Both", "rb", "2", 2},
      {"Rescale > Diameter", "rd", "30", 1},  // no tilted surface: no distance changes
      {"Rescale > Focal Length", "rf", "100", 0},
      {"Undo", "u", nullptr, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ArmedModesWindow w;
    w.openOn(kCooke, true);
    if (::testing::Test::HasFatalFailure()) return;
    test::ClickCell(w.grid, 4, kType);  // surface 5
    w.menuKeys(w.editMenu().MenuEdit, "ms");
    ASSERT_EQ(w.dialogs.lastTitle(), "Velmora Hint #2");
    ASSERT_EQ(w.state.editing.MoveSurfArmed, -1);
    ASSERT_FALSE(w.menuEnabled(w.fileMenu().MenuFile));
    ASSERT_FALSE(w.menuEnabled(w.viewMenu().MenuView));

    const double factor = c.factor != 0 ? c.factor : 100 / w.grids().listing(RxField::DesignFL).value().number();
    w.dialogs.clear();
    if (c.answer) w.dialogs.queueInputBox(c.answer);
    w.menuKeys(w.editMenu().MenuEdit, c.keys);
    EXPECT_EQ(w.state.editing.MoveSurfArmed, 0);
    EXPECT_TRUE(w.menuEnabled(w.fileMenu().MenuFile));
    EXPECT_TRUE(w.menuEnabled(w.viewMenu().MenuView));
    for (int s : {5, 6}) EXPECT_NEAR(w.working(s), factor * w.stored(s), 1e-9) << "surface " << s;

    const QStringList before = w.workingDistances();
    w.click(Qt::LeftButton, QPoint(20, 20));
    EXPECT_EQ(w.workingDistances(), before);
    EXPECT_TRUE(w.dialogs.messages().isEmpty()) << w.dialogs.messages().join("|").toStdString();
  }
}

// Ctrl+W arms the centring on one prescription; another chosen before the right click: the click
// centres nothing and the lens file keeps every position.
TEST(ArmedModesWindowTest, ACentringArmedOnOnePrescriptionMovesNoOther) {
  ArmedModesWindow w;
  w.openOn(kCooke, false);
  if (::testing::Test::HasFatalFailure()) return;
  w.window->activateWindow();
  QTest::keyClick(w.window.get(), Qt::Key_W, Qt::ControlModifier);
  QApplication::processEvents();
  ASSERT_EQ(w.dialogs.messages(),
            QStringList{"Right-click on graphic to exactly center the clicked position of the Rx."});
  ASSERT_EQ(w.state.editing.CenterOnCursorArmed, -1);

  w.chooseInList(kSinglet);
  const QStringList records = test::DumpTable(*w.state.app.ProgramDb, "Rx");
  w.dialogs.clear();
  w.click(Qt::RightButton, QPoint(40, 30));
  w.click(Qt::RightButton, QPoint(40, 30));  // a measurement from there: 0 apart
  EXPECT_EQ(test::DumpTable(*w.state.app.ProgramDb, "Rx"), records);
  EXPECT_EQ(w.dialogs.messages(), QStringList{"Distance = 0 mm"});
  EXPECT_FALSE(w.fileMenu().MenuFileSave.enabled());
}

}  // namespace
}  // namespace vm
