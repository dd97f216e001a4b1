// The menus of the main window opened by their Alt keys in the real window, offscreen: each
// opens on the first press and stays open, also when its opening changes the window and the
// menu bar (the Trace menu switches to the trace display and disables the Edit menu), and the
// window a form shows takes the keyboard by itself, as a window manager would give it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "app/edit_menu_items.h"
#include "app/file_menu_items.h"
#include "app/help_menu_items.h"
#include "app/object_boxes.h"
#include "app/read_out_boxes.h"
#include "app/trace_menu_items.h"
#include "app/view_menu_items.h"
#include "platform/canvas.h"
#include "platform/vb.h"
#include "support/main_window_widgets.h"
#include "support/qt_print.h"
#include "support/table_dump.h"
#include "app/program_db.h"

namespace vm {
namespace {

const QString kLens = "Cooke Triplet f/4 50mm";

class MenuKeysWindow : public ::testing::Test, protected test::MainWindowWidgets {
 protected:
  void SetUp() override { openOn(kLens, false); }
  // What the cases reach of the window, as narrow views.
  app::EditMenuItems editMenu() { return *form; }
  app::FileMenuItems fileMenu() { return *form; }
  app::HelpMenuItems helpMenu() { return *form; }
  app::ObjectBoxes objectRow() { return *form; }
  app::ReadOutBoxes readOuts() { return *form; }
  app::TraceMenuItems traceMenu() { return *form; }
  app::ViewMenuItems viewMenu() { return *form; }
  // Alt and a letter, and a moment for whatever the opening set off.
  QWidget* altKey(char letter) {
    QTest::keyClick(window.get(), letter, Qt::AltModifier);
    QTest::qWait(50);
    return QApplication::activePopupWidget();
  }
  QString shown(const forms::Control& c) { return qobject_cast<QLineEdit*>(window->widgetFor(&c))->text(); }
};

// Every menu of the menu bar, one after the other, on its first press; Trace last, since it
// switches to the trace display, and once more there.
TEST_F(MenuKeysWindow, EachMenuOpensOnTheFirstAltKeyAndStaysOpen) {
  struct Case {
    char letter;
    forms::MenuItem* menu;
  };
  for (const Case& c : {Case{'f', &fileMenu().MenuFile}, Case{'e', &editMenu().MenuEdit},
                        Case{'v', &viewMenu().MenuView}, Case{'h', &helpMenu().MenuHelp},
                        Case{'t', &traceMenu().MenuTrace}, Case{'f', &fileMenu().MenuFile}}) {
    SCOPED_TRACE(c.menu->caption().toStdString());
    QWidget* popup = altKey(c.letter);
    EXPECT_EQ(popup, window->menuFor(c.menu));
    EXPECT_EQ(window->menuBar()->activeAction(), window->menuFor(c.menu)->menuAction());
    if (popup) QTest::keyClick(popup, Qt::Key_Escape);
    QApplication::processEvents();
  }
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
}

// Alt+T on the lens view: the window turns into the trace display while the menu opens, the
// menu shows, and its first item is marked; A then runs Axial & Oblique.
TEST_F(MenuKeysWindow, AltTSwitchesToTheTraceDisplayAndTheTraceMenuStaysOpenForA) {
  ASSERT_NE(plot.BackColor(), vbBlack);
  QWidget* popup = altKey('t');
  EXPECT_EQ(plot.BackColor(), vbBlack);
  EXPECT_FALSE(window->actionFor(&editMenu().MenuEdit)->isEnabled());
  ASSERT_EQ(popup, window->menuFor(&traceMenu().MenuTrace));
  EXPECT_EQ(window->menuFor(&traceMenu().MenuTrace)->activeAction(),
            window->actionFor(&traceMenu().MenuTraceAxialOblique));
  EXPECT_TRUE(window->grab().toImage().save(test::outputDir() + "/menu_keys_trace_open.png"));
  QTest::keyClick(popup, 'a');
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_NEAR(Val(shown(readOuts().TextD(5))), 50.0, 0.01);  // f = 50 mm (the design's source, Sasian 2019)
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
}

// The Y read-out takes the Ctrl key for the vertical shift of the current surface, but only the
// Ctrl key alone: Ctrl with a letter is that letter's menu command, as everywhere in the window.
// Ctrl+Z and Ctrl+S there used to ask for a shift distance instead of undoing or saving.
TEST_F(MenuKeysWindow, CtrlWithALetterInTheYReadOutRunsItsCommandAndCtrlAloneAsksForTheShift) {
  expandSurfaceGrid();
  const auto working = [&] {
    return state.app.ProgramDb->scalar("SELECT [YDist] FROM [Rx Detail Temp] WHERE Surf = 3").toString();
  };
  const auto saved = [&] {
    return state.app.ProgramDb->scalar("SELECT [YDist] FROM [Rx Detail] WHERE RxName = ? AND Surf = 3", {kLens})
        .toString();
  };
  const QString storedShift = saved();
  QWidget* yVal = window->widgetFor(&objectRow().TextThisY);
  // Ctrl alone, surface 3 current: the shift is asked for and made.
  const auto shiftBy = [&](const QString& answer) {
    test::ClickCell(grid, 2, 2);
    QTest::mouseClick(yVal, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), yVal);
    dialogs.clear();
    dialogs.queueInputBox(answer);
    QTest::keyClick(yVal, Qt::Key_Control);
    QApplication::processEvents();
    const auto asked = dialogs.calls(ScriptedDialogs::Kind::InputBox);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Enter Shift Distance");
    EXPECT_EQ(working().toDouble(), answer.toDouble());
    QTest::mouseClick(yVal, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), yVal);
    dialogs.clear();
  };

  shiftBy("1.5");
  if (HasFatalFailure()) return;
  // Ctrl+Z: Edit > Undo takes the working copy back to the stored prescription.
  QTest::keyClick(yVal, Qt::Key_Z, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_TRUE(dialogs.calls(ScriptedDialogs::Kind::InputBox).empty());
  EXPECT_EQ(working(), storedShift);

  shiftBy("2");
  if (HasFatalFailure()) return;
  // Ctrl+S: File > Save stores the shift.
  QTest::keyClick(yVal, Qt::Key_S, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_TRUE(dialogs.calls(ScriptedDialogs::Kind::InputBox).empty());
  EXPECT_EQ(saved().toDouble(), 2.0);
  EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("|").toStdString();
}

// A window the program shows is the active one at once: without a window manager nothing else
// would make it so, and its menus' Alt keys would reach nothing.
TEST_F(MenuKeysWindow, TheWindowAFormShowsIsActive) {
  forms::Form& model = window->form();  // the window model outlives its widgets
  window.reset();
  QApplication::setActiveWindow(nullptr);
  window = std::make_unique<gui::FormWindow>(model, barrier);
  model.hide();
  model.show();  // as the program's start shows its main window
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window.get(); }, 2000));
  EXPECT_EQ(altKey('f'), window->menuFor(&fileMenu().MenuFile));
}

}  // namespace
}  // namespace vm
