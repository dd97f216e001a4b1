// View > Move Rx arms a click that places the prescription shown; choosing another prescription
// or File > New Rx before that click ends it, so the click moves nothing and writes nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>

#include "app/file_menu_items.h"
#include "app/plot_boxes.h"
#include "app/view_menu_items.h"
#include "catalogue/catalogue_state.h"
#include "editing/editing_state.h"
#include "gui/form_window.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "support/main_window_widgets.h"
#include "support/table_dump.h"

namespace vm {
namespace {

const QString kCooke = QStringLiteral("Cooke Triplet f/4 50mm");
const QString kSinglet = QStringLiteral("LA1509 Plano-Convex");

// What the cases reach of the window, as narrow views.
app::FileMenuItems FileMenu(test::MainWindowWidgets& w) { return *w.form; }
app::ViewMenuItems ViewMenu(test::MainWindowWidgets& w) { return *w.form; }
app::PlotBoxes Drawing(test::MainWindowWidgets& w) { return *w.form; }

TEST(MoveRxLeaveWindow, AMoveRxArmedOnOnePrescriptionMovesNoOther) {
  struct Case {
    const char* way;
    QString next;  // the prescription shown when the drawing is clicked
    std::function<void(test::MainWindowWidgets&)> leave;
  };
  const Case cases[] = {
      {"another prescription chosen", kSinglet, [](test::MainWindowWidgets& w) { w.chooseInList(kSinglet); }},
      {"File > New Rx", "Fresh",
       [](test::MainWindowWidgets& w) {
         w.dialogs.queueInputBox("Fresh");
         w.chooseFromMenu(FileMenu(w).MenuFileNewRx);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    test::MainWindowWidgets w;
    w.openOn(kCooke, false);
    if (::testing::Test::HasFatalFailure()) return;

    w.chooseFromMenu(ViewMenu(w).MenuViewMove);
    ASSERT_NE(w.state.editing.MoveRxArmed, 0);
    c.leave(w);
    ASSERT_EQ(w.state.catalogue.CurRxName, c.next);
    EXPECT_EQ(w.state.editing.MoveRxArmed, 0);
    const QStringList shown = test::DumpTable(*w.state.app.ProgramDb, "Rx");

    QWidget* picture = w.window->widgetFor(&Drawing(w).Plot);
    QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().center());
    QApplication::processEvents();
    // The click placed nothing: every record keeps its position, the stored ones as delivered.
    EXPECT_EQ(test::DumpTable(*w.state.app.ProgramDb, "Rx"), shown);
    EXPECT_FALSE(FileMenu(w).MenuFileSave.enabled());
  }
}

}  // namespace
}  // namespace vm
