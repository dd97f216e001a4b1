// Menu and list states that outlive the command that set them, in the real window offscreen:
// the Trace menu, kept from tracing unsaved edits while Save is enabled, comes back whenever
// those edits are gone (an import that replaced them, Find Rx loading another prescription);
// and after Cancel on the save question the list's highlight stands on the prescription kept.
#include <gtest/gtest.h>

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "app/edit_menu_items.h"
#include "app/file_menu_items.h"
#include "app/main_grids.h"
#include "app/object_boxes.h"
#include "app/plot_boxes.h"
#include "app/plot_menu_items.h"
#include "app/table_columns.h"
#include "app/trace_menu_items.h"
#include "catalogue/catalogue_state.h"
#include "gui/form_window.h"
#include "platform/db/database.h"
#include "support/main_window_widgets.h"
#include "support/table_dump.h"
#include "support/temp_folder.h"

namespace vm {
namespace {

const QString kLens = QStringLiteral("LA1509 Plano-Convex");
const QString kTriplet = QStringLiteral("Cooke Triplet f/4 50mm");
const QString kSaveQuestion = QStringLiteral("Save changes to currently displayed Rx?");

class MenuStatesWindow : public ::testing::Test, protected test::MainWindowWidgets {
 protected:
  void SetUp() override {
    openOn(kLens, false);
  }
  // What the cases reach of the window, as narrow views.
  app::FileMenuItems fileMenu() const { return *form; }
  app::EditMenuItems editMenu() const { return *form; }
  app::TraceMenuItems traceMenu() const { return *form; }
  app::PlotMenuItems plotMenu() const { return *form; }
  app::ObjectBoxes objectRow() const { return *form; }
  app::MainGrids grids() const { return *form; }
  app::PlotBoxes plotBoxes() const { return *form; }
  // An unsaved edit of the surfaces: Edit > Rescale > Both by 2.
  void rescaleByTwo() {
    dialogs.queueInputBox("2");
    menuKeys(editMenu().MenuEdit, "rb");
    ASSERT_EQ(state.catalogue.RxModified, -1);
    ASSERT_TRUE(window->actionFor(&fileMenu().MenuFileSave)->isEnabled());
    // The Edit menu brought the surface grid up; its button puts it down again.
    ASSERT_EQ(grids().CommandExpand.caption(), "-");
    QTest::mouseClick(window->widgetFor(&grids().CommandExpand), Qt::LeftButton);
    window->activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(grids().CommandExpand.caption(), "+");
  }
  // Opening File while Save is enabled disables the Trace menu.
  void openFileWithSaveEnabled() {
    menuKeys(fileMenu().MenuFile);
    ASSERT_FALSE(menuEnabled(traceMenu().MenuTrace));
    window->activateWindow();
    QApplication::processEvents();
  }
};

TEST_F(MenuStatesWindow, TraceComesBackAfterAnImportReplacedTheUnsavedEdits) {
  rescaleByTwo();
  if (HasFatalFailure()) return;
  openFileWithSaveEnabled();
  if (HasFatalFailure()) return;

  // A lens export file of the delivered prescriptions under new names.
  test::TempFolder other;
  const QString file = other.file("lenses.lxf");
  ASSERT_TRUE(QFile::copy(folder.dataFile(), file));
  {
    auto db = db::Database::open(file);
    db->execute("UPDATE [Rx Detail] SET RxName = 'I ' || RxName");
    db->execute("UPDATE Rx SET RxName = 'I ' || RxName");
  }
  dialogs.clear();
  dialogs.queueOpenFile(file);
  dialogs.queueMsgBox(vbNo);  // the unsaved edits are not saved
  menuKeys(fileMenu().MenuFile, "i");
  ASSERT_EQ(dialogs.messages().first(), kSaveQuestion);
  EXPECT_EQ(dialogs.messages().last(), "Import Operation Complete!");
  EXPECT_EQ(state.catalogue.CurRxName, "I AC254-100-A Achromat");
  EXPECT_FALSE(window->actionFor(&fileMenu().MenuFileSave)->isEnabled());
  EXPECT_TRUE(menuEnabled(traceMenu().MenuTrace));
  // XY Plot waits for a trace of the prescription now shown, which the Trace menu gives.
  EXPECT_FALSE(menuEnabled(plotMenu().MenuPlot));
  window->activateWindow();
  menuKeys(traceMenu().MenuTrace, "a");
  EXPECT_TRUE(menuEnabled(plotMenu().MenuPlot));
}

TEST_F(MenuStatesWindow, TraceComesBackWhenFindRxLoadsAnotherPrescription) {
  // An object box typed into enables Save (the surfaces are unchanged).
  auto* angle = qobject_cast<QLineEdit*>(window->widgetFor(&objectRow().TextObjectAngle));
  ASSERT_NE(angle, nullptr);
  QTest::mouseClick(angle, Qt::LeftButton);
  angle->selectAll();
  QTest::keyClicks(angle, "2");
  QTest::keyClick(angle, Qt::Key_Tab);
  openFileWithSaveEnabled();
  if (HasFatalFailure()) return;

  dialogs.queueInputBox("dou");
  menuKeys(fileMenu().MenuFile, "f");
  EXPECT_EQ(state.catalogue.CurRxName, "Double Gauss f/3 100mm");
  EXPECT_TRUE(menuEnabled(traceMenu().MenuTrace));
  EXPECT_FALSE(window->actionFor(&fileMenu().MenuFileSave)->isEnabled());
}

// A trace with another surface current marks nothing modified: the Trace menu's return to the
// current surface after its re-read of the surface table is the program's move, not the user
// leaving a Type cell, so Save stays disabled and Trace (with its plots) enabled.
TEST_F(MenuStatesWindow, ATraceWithAnotherSurfaceCurrentLeavesThePrescriptionUnmodified) {
  chooseInList(QStringLiteral("Double Gauss f/3 100mm"));
  menuKeys(traceMenu().MenuTrace, "a");
  ASSERT_TRUE(menuEnabled(plotMenu().MenuPlot));
  // A click on the surface number of surface 3 in the surface table.
  QApplication::processEvents();
  const QModelIndex surf3 = grid->model()->index(2, app::GridPosition(SurfaceField::Surf));
  const QPoint at = grid->visualRect(surf3).center();
  ASSERT_EQ(grid->indexAt(at).row(), 2);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
  QApplication::processEvents();
  ASSERT_EQ(objectRow().TextSurf.text(), "3");
  const int modifiedBefore = state.catalogue.RxModified;
  for (const char* letters : {"a", "sd"}) {  // Axial & Oblique, then a spot diagram at DLC
    SCOPED_TRACE(letters);
    window->activateWindow();
    menuKeys(traceMenu().MenuTrace, letters);
    EXPECT_EQ(objectRow().TextSurf.text(), "3");
    EXPECT_FALSE(window->actionFor(&fileMenu().MenuFileSave)->isEnabled());
    EXPECT_EQ(state.catalogue.RxModified, modifiedBefore);
    window->activateWindow();
    menuKeys(fileMenu().MenuFile);  // File's opening disables Trace while Save is enabled
    EXPECT_TRUE(menuEnabled(traceMenu().MenuTrace));
  }
  EXPECT_EQ(plotBoxes().HiYAxisLabel.text(), "DLC");
  EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("|").toStdString();
}

TEST_F(MenuStatesWindow, CancelOnTheSaveQuestionLeavesTheHighlightOnTheKeptPrescription) {
  rescaleByTwo();
  if (HasFatalFailure()) return;
  dialogs.clear();
  dialogs.queueMsgBox(vbCancel);
  test::ClickCell(list, listRowOf(kTriplet), 1);
  QApplication::processEvents();
  ASSERT_EQ(dialogs.messages().first(), kSaveQuestion);
  EXPECT_EQ(state.catalogue.CurRxName, kLens);
  const int kept = listRowOf(kLens);
  EXPECT_EQ(grids().DataListing.bookmark(), kept);  // the marker
  EXPECT_EQ(list->currentIndex().row(), kept);    // the highlight
  for (const QModelIndex& i : list->selectionModel()->selectedIndexes()) EXPECT_EQ(i.row(), kept);
  EXPECT_EQ(state.catalogue.RxModified, -1);
}

}  // namespace
}  // namespace vm
