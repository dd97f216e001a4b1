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

#include "platform/vb.h"
#include "support/qt_print.h"
#include "support/main_window_widgets.h"
#include "support/table_dump.h"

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
  QString shown(const forms::Control& c) { return qobject_cast<QLineEdit*>(window->widgetFor(&c))->text(); }
  void save(const char* name) {
    const QString dir = test::outputDir() + "/trace-display";
    QDir().mkpath(dir);
    EXPECT_TRUE(window->grab().toImage().save(dir + "/" + name));
  }

};

TEST_F(TraceDisplayWindow, AxialAndObliqueOnTheCookeTriplet) {
  choose(form->MenuTrace, form->MenuTraceAxialOblique);
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
  EXPECT_EQ(plot.BackColor(), vbBlack);
  EXPECT_FALSE(list->isVisible());
  // f = 50 mm, f/4, image height 50 tan 20 = 18.2 (the design's source, Sasian 2019).
  EXPECT_NEAR(Val(shown(form->TextD(5))), 50.0, 0.01);
  EXPECT_NEAR(Val(shown(form->TextD(23))), 4.0, 0.05);
  EXPECT_NEAR(Val(shown(form->TextD(21))), 18.2, 0.1);
  EXPECT_TRUE(window->actionFor(&form->MenuPlot)->isEnabled() ||
              window->menuFor(&form->MenuPlot)->menuAction()->isEnabled());
  // The rays checked at start, in the colour of 587.6 nm: the marginal top and bottom and the
  // oblique top, bottom and chief ray, each a line to each of the 7 surfaces and one beyond.
  int orange = 0;
  for (const DrawnItem& it : plot.drawn())
    if (it.kind == DrawnItem::Kind::Line && it.colour == RGB(255, 127, 2)) ++orange;
  EXPECT_EQ(orange, 5 * 8);
  save("cooke-triplet-axial-oblique.png");

  choose(form->MenuView, form->MenuViewvlView);
  EXPECT_EQ(plot.BackColor(), vbWhite);
  EXPECT_TRUE(list->isVisible());
  EXPECT_EQ(shown(form->TextD(5)), QString());
  save("cooke-triplet-vlview.png");
}

}  // namespace
}  // namespace vm
