// Editing on the drawing in the real window, offscreen, with the mouse: Edit > Move > Surface
// chosen from the menu, the pointer moved over the drawing and a left click that moves the
// surface where the read-outs said; a right-click measurement; View > Move Rx and a click that
// places surface 1. Pictures are left for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <cmath>

#include "app/app_state.h"
#include "app/edit_menu_items.h"
#include "app/file_menu_items.h"
#include "app/object_boxes.h"
#include "app/plot_boxes.h"
#include "app/program_db.h"
#include "app/trace_menu_items.h"
#include "app/view_menu_items.h"
#include "catalogue/catalogue_state.h"
#include "display/drawing_state.h"
#include "editing/editing_state.h"
#include "gui/form_window.h"
#include "platform/canvas.h"
#include "platform/screen_info.h"
#include "platform/scripted_dialogs.h"
#include "platform/vb.h"
#include "support/main_window_widgets.h"
#include "support/table_dump.h"
#include "support/temp_folder.h"

namespace vm {
namespace {

// Surfaces 5 and 6 are the air gap before the last singlet: 4.822 (J. Sasian's Cooke triplet,
// as the library holds it); surface 7 lies 3.127 behind surface 6.
const QString kLens = "Cooke Triplet f/4 50mm";

class MouseEditWindow : public ::testing::Test, protected test::MainWindowWidgets {
 protected:
  // What the cases reach of the window, as narrow views.
  app::EditMenuItems editMenu() { return *form; }
  app::FileMenuItems fileMenu() { return *form; }
  app::ObjectBoxes objectRow() { return *form; }
  app::PlotBoxes plotBoxes() { return *form; }
  app::TraceMenuItems traceMenu() { return *form; }
  app::ViewMenuItems viewMenu() { return *form; }
  void SetUp() override {
    open();
    if (HasFatalFailure()) return;
    picture = window->widgetFor(&plotBoxes().Plot);
    ASSERT_NE(picture, nullptr);
    chooseInList(kLens);
    if (HasFatalFailure()) return;
    expandSurfaceGrid();
    if (HasFatalFailure()) return;
    dialogs.clear();
  }
  int rowOf(const QString& name) const { return listRowOf(name); }
  // The pixel of the drawing's point (x, y) in the picture box.
  QPoint pixelOf(double x, double y) {
    return QPoint(static_cast<int>(std::lround(plot.toDeviceX(x))), static_cast<int>(std::lround(plot.toDeviceY(y))));
  }
  // The size of one pixel in the drawing's units.
  double pixelWidth() { return std::abs(plot.ScaleWidth()) / plot.WidthPx(); }
  void pointAt(const QPoint& p) {
    QTest::mouseMove(picture, p);
    QApplication::processEvents();
  }
  void press(Qt::MouseButton button, const QPoint& p) {
    QTest::mouseClick(picture, button, {}, p);
    QApplication::processEvents();
  }
  void choose(forms::MenuItem& item) {
    window->actionFor(&item)->trigger();
    QApplication::processEvents();
  }
  // What a text box shows on the screen (the read-outs are multi-line boxes).
  QString shown(forms::TextBox& box) {
    QWidget* widget = window->widgetFor(&box);
    if (auto* line = qobject_cast<QLineEdit*>(widget)) return line->text();
    if (auto* text = qobject_cast<QPlainTextEdit*>(widget)) return text->toPlainText();
    if (auto* rich = qobject_cast<QTextEdit*>(widget)) return rich->toPlainText();
    ADD_FAILURE() << "no text widget";
    return {};
  }
  double xdist(int n) {
    return state.app.ProgramDb->scalar("SELECT XDist FROM [Rx Detail Temp] WHERE Surf = ?", {n}).number();
  }
  double vertexX(int s) { return state.drawing.VertexX[static_cast<size_t>(s)]; }
  double vertexY(int s) { return state.drawing.VertexY[static_cast<size_t>(s)]; }
  void save(const char* name) { EXPECT_TRUE(window->grab().toImage().save(test::outputDir() + "/" + name)); }

  QWidget* picture = nullptr;
};

TEST_F(MouseEditWindow, ASurfaceMovedWithTheMouseLandsWhereTheReadOutsSaid) {
  test::ClickCell(grid, 5, 2);  // surface 6
  ASSERT_EQ(objectRow().TextSurf.text(), "6");
  const double gapBefore = xdist(6) + xdist(7);
  const double vertex7Before = vertexX(7);
  choose(editMenu().MenuEditMoveSurface);
  EXPECT_EQ(dialogs.lastTitle(), "Velmora Hint #2");
  EXPECT_EQ(objectRow().TextSurf.text(), "5");
  EXPECT_TRUE(window->actionFor(&fileMenu().MenuFileSave)->isEnabled());
  EXPECT_FALSE(window->actionFor(&traceMenu().MenuTrace)->isEnabled());
  save("mouse_edit_armed.png");

  // The pointer 6 ahead of the vertex of surface 5 and a little above the axis.
  const QPoint at = pixelOf(vertexX(5) + 6, vertexY(5) + 2);
  pointAt(at);
  const double readX = Val(shown(objectRow().TextThisX));
  EXPECT_NEAR(readX, 6, pixelWidth());
  EXPECT_NEAR(Val(shown(objectRow().TextThisY)), 2, pixelWidth());
  press(Qt::LeftButton, at);
  save("mouse_edit_moved.png");

  // The read-out has three decimals: the new distance is that number (to the precision of the
  // Single the armed distance is kept in).
  EXPECT_NEAR(xdist(6), readX, 1e-6);
  EXPECT_NEAR(xdist(6) + xdist(7), gapBefore, 1e-9);
  EXPECT_NEAR(vertexX(6) - vertexX(5), readX, 1e-6);
  EXPECT_NEAR(vertexX(7), vertex7Before, 1e-9);
  EXPECT_EQ(objectRow().TextSurf.text(), "6");
  EXPECT_TRUE(fileMenu().MenuFile.enabled());
  EXPECT_TRUE(dialogs.messages().size() == 1) << dialogs.messages().join("|").toStdString();
  EXPECT_TRUE(state.skippedSteps.empty());
}

TEST_F(MouseEditWindow, TwoRightClicksMeasureAndMoveRxPlacesTheLens) {
  const double unit = pixelWidth();
  const QPoint first = pixelOf(-10, -5);
  const QPoint second = pixelOf(20, 35);  // 30 across and 40 up: 50 apart
  press(Qt::RightButton, first);
  press(Qt::RightButton, second);
  ASSERT_EQ(dialogs.messages().size(), 1);
  const QString text = dialogs.lastPrompt();
  ASSERT_TRUE(text.startsWith("Distance = ") && text.endsWith(" mm")) << text.toStdString();
  EXPECT_NEAR(Val(text.mid(11)), 50, 2 * unit);

  choose(viewMenu().MenuViewMove);
  EXPECT_EQ(dialogs.lastTitle(), "Velmora Hint #1");
  const QPoint target = pixelOf(-30, 10);
  pointAt(target);
  press(Qt::LeftButton, target);
  EXPECT_NEAR(vertexX(1), -30, unit);
  EXPECT_NEAR(vertexY(1), 10, unit);
  EXPECT_EQ(state.editing.MoveRxArmed, 0);
  save("mouse_edit_move_rx.png");
}

// The pointer read-outs give a place on the drawing of the prescription they were taken on:
// another prescription loaded blanks them, and the pointer on its drawing shows its own again.
TEST_F(MouseEditWindow, ThePointerReadOutsGoWhenAnotherPrescriptionIsLoaded) {
  const int onTriplet = objectRow().TextSurf.text().toInt();
  pointAt(pixelOf(vertexX(onTriplet) + 6, vertexY(onTriplet) + 2));
  ASSERT_NEAR(Val(shown(objectRow().TextThisX)), 6, pixelWidth());
  ASSERT_FALSE(shown(objectRow().TextThisY).isEmpty());
  // The same prescription drawn again keeps them.
  choose(viewMenu().MenuViewRefresh);
  EXPECT_NEAR(Val(shown(objectRow().TextThisX)), 6, pixelWidth());

  chooseInList("Double Gauss f/3 100mm");
  ASSERT_EQ(state.catalogue.CurRxName, "Double Gauss f/3 100mm");
  EXPECT_EQ(shown(objectRow().TextThisX), "");
  EXPECT_EQ(shown(objectRow().TextThisY), "");

  // Taken from the vertex of the current surface, as on the triplet.
  const int current = objectRow().TextSurf.text().toInt();
  pointAt(pixelOf(vertexX(current) + 3, vertexY(current) - 1));
  EXPECT_NEAR(Val(shown(objectRow().TextThisX)), 3, pixelWidth());
  EXPECT_NEAR(Val(shown(objectRow().TextThisY)), -1, pixelWidth());
  EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("|").toStdString();
}

}  // namespace
}  // namespace vm
