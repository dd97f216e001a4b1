// A value typed into an object box belongs to the record the list shows: it goes into that
// record when the list leaves it, and so also when File > New Rx leaves it for a new record or
// File > Exit closes the window after Edit > Undo took the Save command away. The cases type as a
// user does into the real window and read the lens file as the next start finds it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "app/edit_menu_items.h"
#include "app/file_menu_items.h"
#include "app/object_boxes.h"
#include "catalogue/catalogue_state.h"
#include "gui/form_window.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "support/main_window_widgets.h"

namespace vm {
namespace {

const QString kAchromat = QStringLiteral("AC254-100-A Achromat");
const QString kNewRxHint = QStringLiteral(
    "After setting values for Surface #1 in the Rx Detail Grid, click in the plot area\r\nto set the position of "
    "the vertex of Surface # 1.\r\n\r\nFor subsequent surfaces, click anywhere in the plot area to refresh the Rx "
    "Drawing.\r\n\r\nWhen the Rx is saved, the last surface with Surface Type = 'New' will be deleted.");

// What the cases reach of the window, as narrow views.
app::FileMenuItems FileMenu(test::MainWindowWidgets& w) { return *w.form; }
app::EditMenuItems EditMenu(test::MainWindowWidgets& w) { return *w.form; }
app::ObjectBoxes ObjectRow(test::MainWindowWidgets& w) { return *w.form; }

double StoredAngle(const QString& dataFile, const QString& rx) {
  auto file = db::Database::open(dataFile);
  return file->scalar("SELECT [Object Angle] FROM [Rx] WHERE RxName = ?", {rx}).number();
}

TEST(TypedObjectValueWindow, ATypedObjectAngleIsStoredWhenTheListLeavesItsRecord) {
  struct Case {
    const char* what;
    std::function<void(test::MainWindowWidgets&)> leave;  // how the record is left, up to Exit
  };
  const Case cases[] = {
      {"Edit > Undo, then File > Exit",
       [](test::MainWindowWidgets& w) {
         w.chooseFromMenu(EditMenu(w).MenuEditUndo);
         EXPECT_FALSE(FileMenu(w).MenuFileSave.enabled());
       }},
      {"File > New Rx, then File > Exit",
       [](test::MainWindowWidgets& w) {
         w.dialogs.queueInputBox("Fresh");
         w.chooseFromMenu(FileMenu(w).MenuFileNewRx);
         EXPECT_EQ(w.state.catalogue.CurRxName, "Fresh");
         EXPECT_EQ(w.dialogs.messages().value(0), kNewRxHint);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::MainWindowWidgets w;
    w.openOn(kAchromat, false);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_DOUBLE_EQ(StoredAngle(w.folder.dataFile(), kAchromat), 1.0);

    auto* angle = qobject_cast<QLineEdit*>(w.window->widgetFor(&ObjectRow(w).TextObjectAngle));
    ASSERT_NE(angle, nullptr);
    QTest::mouseClick(angle, Qt::LeftButton);
    angle->selectAll();
    QTest::keyClicks(angle, "8");
    QApplication::processEvents();
    ASSERT_EQ(ObjectRow(w).TextObjectAngle.text(), "8");

    c.leave(w);
    w.dialogs.queueMsgBox(vbYes);
    w.chooseFromMenu(FileMenu(w).MenuFileExit);
    ASSERT_TRUE(w.state.app.Ended);
    EXPECT_DOUBLE_EQ(StoredAngle(w.folder.dataFile(), kAchromat), 8.0);
  }
}

}  // namespace
}  // namespace vm
