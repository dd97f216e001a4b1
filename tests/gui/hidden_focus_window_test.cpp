// The keyboard focus in the real window when a command hides the control that holds it: the
// focus moves on to a control the user sees, in the window's Tab order, and the keys typed next
// never reach the hidden one. The prescription list, chosen by a click, is hidden by the trace
// display: keys typed blind after the switch used to rename the stored prescription.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include "app/trace_menu_items.h"
#include "app/view_menu_items.h"
#include "catalogue/catalogue_state.h"
#include "support/main_window_widgets.h"
#include "support/qt_print.h"
#include "support/table_dump.h"

namespace vm {
namespace {

const QString kLens = "AC254-100-A Achromat";

class HiddenFocusWindow : public ::testing::Test, protected test::MainWindowWidgets {
 protected:
  // The control whose widget holds the focus (a grid's cell editor counts as its grid).
  QString focusedControl() const {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
      if (w->parentWidget() == window->clientArea()) return w->objectName();
    return QStringLiteral("<none>");
  }
  // Keys as the keyboard sends them: to the window, which hands them to its focus.
  void typeToWindow(const QString& text) {
    QWindow* to = window->windowHandle();
    ASSERT_NE(to, nullptr);
    for (QChar ch : text) {
      const int code = ch == '\t'  ? Qt::Key_Tab
                       : ch == '-' ? Qt::Key_Minus
                       : ch == '.' ? Qt::Key_Period
                       : ch.isDigit() ? Qt::Key_0 + ch.digitValue()
                                      : Qt::Key_A + (ch.toUpper().unicode() - 'A');
      QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, code, Qt::NoModifier, QString(ch)));
      QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, code, Qt::NoModifier, QString(ch)));
      QApplication::processEvents();
    }
    for (int k = 0; k < 5; ++k) {
      QApplication::processEvents();
      QTest::qWait(20);
    }
  }
  QStringList storedRx() { return test::DumpTable(*state.app.ProgramDb, "Rx"); }
  // The menus the cases use, as narrow views of the window.
  app::ViewMenuItems viewMenu() const { return *form; }
  app::TraceMenuItems traceMenu() const { return *form; }
};

// The list chosen by a click holds the focus; the Trace menu, opened with the mouse, hides it
// and shows the trace display. The keys typed then, without a click, go to a control the user
// sees, and the stored prescriptions and the caption stay as they were.
TEST_F(HiddenFocusWindow, KeysTypedAfterTheTraceDisplayHidesTheListNeverRenameThePrescription) {
  struct Case {
    const char* what;
    const char* items;  // the access keys typed into the Trace menu
    const char* typed;
  };
  openOn(kLens, false);
  for (const Case& c : {Case{"Axial & Oblique", "a", "ZZ\t"},
                        Case{"Spot Diagram at the paraxial image plane", "sp", "-0.5\tRenamedX\t"}}) {
    SCOPED_TRACE(c.what);
    // The lens view with the list, and the prescription chosen by a click on its name.
    if (list->isHidden()) chooseFromMenu(viewMenu().MenuViewvlView);
    test::ClickCell(list, listRowOf(kLens), 0);
    ASSERT_EQ(focusedControl(), "GridListing");
    const QStringList before = storedRx();
    dialogs.clear();

    menuKeys(traceMenu().MenuTrace, c.items);
    EXPECT_FALSE(list->isVisible());
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(QApplication::focusWidget()->isVisible()) << focusedControl().toStdString();
    // The stop after the list in the Tab order: the first read-out, which takes no typing.
    EXPECT_EQ(focusedControl(), "TextD(0)");
    ASSERT_NE(window->form().activeControl(), nullptr);
    EXPECT_EQ(window->form().activeControl()->displayName(), "TextD(0)");

    typeToWindow(c.typed);
    EXPECT_EQ(state.catalogue.CurRxName, kLens);
    EXPECT_EQ(window->windowTitle(), "Velmora " + kLens);
    EXPECT_EQ(storedRx(), before);
    EXPECT_TRUE(window->grab().toImage().save(test::outputDir() + "/hidden_list_keys.png"));
  }
}

}  // namespace
}  // namespace vm
