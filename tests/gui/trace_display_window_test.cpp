// The trace display in the real window, offscreen: the Cooke triplet chosen in the list with a
// click, the Trace menu opened on the menu bar and Axial & Oblique chosen in it with the mouse,
// then View > vlView. The window is left as a picture for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QTest>

#include "app/file_menu_items.h"
#include "app/main_grids.h"
#include "app/plot_menu_items.h"
#include "app/read_out_boxes.h"
#include "app/trace_menu_items.h"
#include "app/view_menu_items.h"
#include "optics/trace_state.h"
#include "platform/vb.h"
#include "support/qt_print.h"
#include "support/read_outs.h"
#include "support/main_window_widgets.h"
#include "support/table_dump.h"
#include "support/temp_folder.h"

namespace vm {
namespace {

const QString kTriplet = "Cooke Triplet f/4 50mm";

class TraceDisplayWindow : public ::testing::Test, protected test::MainWindowWidgets {
 protected:
  void SetUp() override {
    plot.setBackColor(vbWhite);  // as the start gives the program's drawing
    open();
    if (HasFatalFailure()) return;
    chooseInList(kTriplet);
  }
  // What the cases reach of the window, as narrow views.
  app::FileMenuItems fileMenu() { return *form; }
  app::MainGrids grids() { return *form; }
  app::PlotMenuItems plotMenu() { return *form; }
  app::ReadOutBoxes readOuts() { return *form; }
  app::TraceMenuItems traceMenu() { return *form; }
  app::ViewMenuItems viewMenu() { return *form; }

  // Opens a menu of the menu bar with the mouse and clicks one of its commands.
  void choose(forms::MenuItem& top, forms::MenuItem& command) {
    QMenuBar* bar = window->menuBar();
    QMenu* menu = window->menuFor(&top);
    ASSERT_NE(menu, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    QApplication::processEvents();
    ASSERT_TRUE(menu->isVisible());
    QAction* action = window->actionFor(&command);
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    QApplication::processEvents();
  }
  // Opens a menu of the menu bar with the mouse and clicks through its submenus down to the
  // command at the end of the path.
  void chooseThrough(const std::vector<forms::MenuItem*>& path) {
    QMenuBar* bar = window->menuBar();
    QMenu* menu = window->menuFor(path.front());
    ASSERT_NE(menu, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    QApplication::processEvents();
    // The Trace menu's first opening switches to the trace display, which hides the list that
    // had the focus, and the menu closes with it: the user opens it again.
    if (!menu->isVisible()) {
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
      QApplication::processEvents();
    }
    for (size_t k = 1; k < path.size(); ++k) {
      ASSERT_TRUE(menu->isVisible()) << path[k - 1]->name().toStdString();
      QAction* action = window->actionFor(path[k]);
      ASSERT_NE(action, nullptr);
      ASSERT_TRUE(action->isEnabled()) << path[k]->name().toStdString();
      const QPoint at = menu->actionGeometry(action).center();
      if (k + 1 == path.size()) {
        QTest::mouseClick(menu, Qt::LeftButton, {}, at);
        break;
      }
      // A submenu opens under the pointer resting on its item.
      QTest::mouseMove(menu, at);
      menu = window->menuFor(path[k]);
      ASSERT_NE(menu, nullptr);
      for (int wait = 0; wait < 100 && !menu->isVisible(); ++wait) QTest::qWait(10);
    }
    for (int k = 0; k < 5; ++k) QApplication::processEvents();
  }
  QString shown(const forms::Control& c) { return qobject_cast<QLineEdit*>(window->widgetFor(&c))->text(); }
  void save(const char* name) {
    const QString dir = test::outputDir() + "/trace-display";
    QDir().mkpath(dir);
    EXPECT_TRUE(window->grab().toImage().save(dir + "/" + name));
  }

};

TEST_F(TraceDisplayWindow, AxialAndObliqueOnTheCookeTriplet) {
  choose(traceMenu().MenuTrace, traceMenu().MenuTraceAxialOblique);
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
  EXPECT_EQ(plot.BackColor(), vbBlack);
  EXPECT_FALSE(list->isVisible());
  // f = 50 mm, f/4, image height 50 tan 20 = 18.2 (the design's source, Sasian 2019).
  EXPECT_NEAR(Val(shown(readOuts().TextD(5))), 50.0, 0.01);
  EXPECT_NEAR(Val(shown(readOuts().TextD(23))), 4.0, 0.05);
  EXPECT_NEAR(Val(shown(readOuts().TextD(21))), 18.2, 0.1);
  EXPECT_TRUE(window->actionFor(&plotMenu().MenuPlot)->isEnabled() ||
              window->menuFor(&plotMenu().MenuPlot)->menuAction()->isEnabled());
  // The rays checked at start, in the colour of 587.6 nm: the marginal top and bottom and the
  // oblique top, bottom and chief ray, each a line to each of the 7 surfaces and one beyond.
  int orange = 0;
  for (const DrawnItem& it : plot.drawn())
    if (it.kind == DrawnItem::Kind::Line && it.colour == RGB(255, 127, 2)) ++orange;
  EXPECT_EQ(orange, 5 * 8);
  save("cooke-triplet-axial-oblique.png");

  choose(viewMenu().MenuView, viewMenu().MenuViewvlView);
  EXPECT_EQ(plot.BackColor(), vbWhite);
  EXPECT_TRUE(list->isVisible());
  EXPECT_EQ(shown(readOuts().TextD(5)), QString());
  save("cooke-triplet-vlview.png");
}

// View > Zoom Out on the trace display traces the rays again at the new scale: the rays are
// drawn again and the read-outs filled again (a blanked box shows the focal length once more).
TEST_F(TraceDisplayWindow, ZoomOutOnTheTraceDisplayDrawsTheRaysAndReadOutsAgain) {
  choose(traceMenu().MenuTrace, traceMenu().MenuTraceAxialOblique);
  const QString focal = shown(readOuts().TextD(5));
  ASSERT_NEAR(Val(focal), 50.0, 0.01);  // f = 50 mm (Sasian 2019)
  test::ShowReadOut(state, ReadOut::FocalLength, "");
  ASSERT_EQ(shown(readOuts().TextD(5)), QString());
  dialogs.clear();

  choose(viewMenu().MenuView, viewMenu().MenuViewZoomOut);
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
  EXPECT_EQ(plot.BackColor(), vbBlack);
  EXPECT_EQ(shown(readOuts().TextD(5)), focal);
  int orange = 0;
  for (const DrawnItem& it : plot.drawn())
    if (it.kind == DrawnItem::Kind::Line && it.colour == RGB(255, 127, 2)) ++orange;
  EXPECT_EQ(orange, 5 * 8);
}

// The achromat with its blue line moved to 334.1 nm, where the catalogue has no index for its
// flint (SF5): the blue image distance and the blue rays are not shown, the user is told so
// once, and the red line is traced and drawn as before.
TEST_F(TraceDisplayWindow, ABlueLineWithoutAnIndexShowsNoBlueResult) {
  chooseInList("AC254-100-A Achromat");
  chooseThrough({&traceMenu().MenuTrace, &traceMenu().MenuViewOptions, &traceMenu().MenuViewOptionsCadmium,
                 &traceMenu().MenuViewOptionsCadmiumBlue[0]});
  EXPECT_EQ(grids().GridListing.column(20).value().toDouble(), 334.1);
  chooseThrough({&traceMenu().MenuTrace, &traceMenu().MenuViewOptions, &traceMenu().MenuTraceDraw,
                 &traceMenu().MenuTraceDrawChromatic});
  ASSERT_TRUE(traceMenu().MenuTraceDrawChromatic.checked());
  dialogs.clear();
  plot.clearDrawn();
  chooseThrough({&traceMenu().MenuTrace, &traceMenu().MenuTraceAxialOblique});
  EXPECT_EQ(dialogs.messages(), QStringList{"Index data are missing for one or more media in 'Red' or 'Blue' light."});
  EXPECT_EQ(shown(readOuts().TextD(4)), QString());  // L' (Blue)
  for (int i : {9, 18, 20}) EXPECT_EQ(shown(readOuts().TextD(i)), QString()) << i;
  // L' (Red) at 656.3 nm is a result: the red zonal ray meets the axis near the marginal image.
  EXPECT_NEAR(Val(shown(readOuts().TextD(3))), Val(shown(readOuts().TextD(1))), 0.5);
  int grey = 0, red = 0;
  for (const DrawnItem& it : plot.drawn()) {
    grey += it.kind == DrawnItem::Kind::Line && it.colour == RGB(100, 100, 100);  // 334.1 nm
    red += it.kind == DrawnItem::Kind::Line && it.colour == RGB(127, 2, 36);      // 656.3 nm
  }
  EXPECT_EQ(grey, 0);
  EXPECT_EQ(red, 2 * 4);  // the red pair: a line to each of the 3 surfaces and one beyond
  save("ac254-blue-334-axial-oblique.png");

  // File > Print traces the trace display again for the page: the screen has told the user.
  test::TempFolder out;
  state.app.printer = std::make_unique<Printer>();
  dialogs.clear();
  dialogs.queuePrinter(ScriptedDialogs::PrinterAnswer{1, vbPRORPortrait, out.file("ac254.pdf")});
  chooseThrough({&fileMenu().MenuFile, &fileMenu().MenuFilePrint});
  EXPECT_EQ(dialogs.messages(), QStringList());
  EXPECT_EQ(state.app.printer->documents(), QStringList{out.file("ac254.pdf")});
  int printedGrey = 0;
  for (const DrawnItem& it : state.app.printer->drawn())
    printedGrey += it.kind == DrawnItem::Kind::Line && it.colour == RGB(100, 100, 100);
  EXPECT_EQ(printedGrey, 0);
}

}  // namespace
}  // namespace vm
