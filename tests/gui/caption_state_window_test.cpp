// States the window keeps rather than reads back from the captions that show them, in real
// windows offscreen: the surface grid's expanded state (the expand button's "+"/"-") and the glass
// catalogue's edit lock (its Unlock/Lock button). After the real button set the state, its caption
// is reworded behind the program's back; the commands then do what the state asks all the same.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/edit_menu_items.h"
#include "app/file_menu_items.h"
#include "app/layout_preset.h"
#include "app/main_grids.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/glass_catalog.h"
#include "gui/form_window.h"
#include "platform/db/database.h"
#include "support/main_window.h"
#include "support/main_window_widgets.h"
#include "support/table_dump.h"

namespace vm {
namespace {

const QString kLens = QStringLiteral("LA1509 Plano-Convex");

class GridStateWindow : public ::testing::Test, protected test::MainWindowWidgets {
 protected:
  void SetUp() override { openOn(kLens, false); }

  // What the cases reach of the window, as narrow views.
  app::MainGrids grids() const { return *form; }
  app::EditMenuItems editMenu() { return *form; }
  app::FileMenuItems fileMenu() { return *form; }
  // The list stands lower while the surface grid above it shows its rows (open() loads Large).
  bool gridShowsRows() const {
    return grids().GridListing.top() > app::layoutPreset(app::LayoutSize::Large).listingTopCollapsed;
  }
  void clickExpand() {
    QTest::mouseClick(window->widgetFor(&grids().CommandExpand), Qt::LeftButton);
    QApplication::processEvents();
  }
  void rewordExpand(const QString& caption) {
    grids().CommandExpand.setCaption(caption);
    QApplication::processEvents();
  }
  Value radius(const QString& table, int surf) {
    QString sql = QStringLiteral("SELECT R_of_C FROM [%1] WHERE Surf = ?").arg(table);
    if (table == QLatin1String("Rx Detail")) sql += QStringLiteral(" AND RxName = '") + kLens + QStringLiteral("'");
    return state.app.ProgramDb->scalar(sql, {surf});
  }
};

TEST_F(GridStateWindow, TheExpandButtonFollowsTheGridNotItsCaption) {
  ASSERT_FALSE(gridShowsRows());
  expandSurfaceGrid();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(gridShowsRows());

  // Shown, though the button says "+": the button puts the grid down.
  rewordExpand("+");
  clickExpand();
  EXPECT_FALSE(gridShowsRows());
  EXPECT_EQ(grids().CommandExpand.caption(), "+");

  // Down, though the button says "-": the button brings it up.
  rewordExpand("-");
  clickExpand();
  EXPECT_TRUE(gridShowsRows());
  EXPECT_EQ(grids().CommandExpand.caption(), "-");
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
}

TEST_F(GridStateWindow, SavePutsTheShownGridDownWhateverItsButtonSays) {
  const Value before = radius("Rx Detail", 1);
  ASSERT_TRUE(before.isNumber());
  // Edit > Rescale > Both by 2: an unsaved edit, the grid brought up.
  dialogs.queueInputBox("2");
  menuKeys(editMenu().MenuEdit, "rb");
  ASSERT_EQ(state.catalogue.RxModified, -1);
  ASSERT_TRUE(gridShowsRows());

  rewordExpand("+");
  chooseFromMenu(fileMenu().MenuFileSave);
  EXPECT_EQ(state.catalogue.RxModified, 0);
  EXPECT_FALSE(gridShowsRows());
  EXPECT_EQ(grids().CommandExpand.caption(), "+");
  // The edit is stored: the stored surface is the working copy's, no longer the one before.
  const Value after = radius("Rx Detail", 1);
  ASSERT_TRUE(after.isNumber());
  EXPECT_NE(after.number(), before.number());
  EXPECT_DOUBLE_EQ(after.number(), radius("Rx Detail Temp", 1).number());
}

void typeKeys(const QString& keys) {
  for (const QChar ch : keys) {
    QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
    QApplication::processEvents();
  }
}

class GlassLockWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    catalogue::SetGridExpanded(w.form, false);
    glass = &catalogue::GlassCatalogWindow(w.state);
    glass->show();
    window = std::make_unique<gui::FormWindow>(*glass, barrier);
    window->show();
    window->activateWindow();
    QApplication::processEvents();
    table = qobject_cast<QTableView*>(window->widgetFor(&glass->DBGridDataGlass));
    ASSERT_NE(table, nullptr);
  }
  void TearDown() override { window.reset(); }

  void clickLock() {
    QTest::mouseClick(window->widgetFor(&glass->cmdUnlock), Qt::LeftButton);
    QApplication::processEvents();
  }
  void rewordLock(const QString& caption) {
    glass->cmdUnlock.setCaption(caption);
    QApplication::processEvents();
  }
  // Types `text` into the 587 nm index of the third row and ends it with Enter.
  void type587(const QString& text) {
    test::ClickCell(table, 2, 11);
    typeKeys(text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
  }
  double stored587(const QString& medium) {
    return w.state.app.ProgramDb->scalar("SELECT [587] FROM [Glass Catalog] WHERE Medium = ?", {medium}).number();
  }

  test::MainWindow w;
  gui::ErrorBarrier barrier{w.dialogs};
  catalogue::FrmGlassCatalog* glass = nullptr;
  std::unique_ptr<gui::FormWindow> window;
  QTableView* table = nullptr;
};

TEST_F(GlassLockWindow, TheLockFollowsTheButtonsClicksNotItsCaption) {
  const QString medium = glass->DBGridDataGlass.cellValue(2, 0).toString();
  ASSERT_TRUE(glass->locked());

  // Unlocked, though the button says "&Unlock": a typed index is stored, and the button locks.
  clickLock();
  rewordLock(catalogue::kUnlockCaption);
  type587("1.7");
  EXPECT_DOUBLE_EQ(stored587(medium), 1.7);
  clickLock();
  EXPECT_TRUE(glass->locked());
  EXPECT_EQ(glass->cmdUnlock.caption(), "&Unlock");
  EXPECT_FALSE(window->widgetFor(&glass->cmdAdd)->isEnabled());

  // Locked, though the button says "&Lock": typing is refused, and the button unlocks.
  rewordLock(catalogue::kLockCaption);
  type587("1.6");
  EXPECT_DOUBLE_EQ(stored587(medium), 1.7);
  clickLock();
  EXPECT_FALSE(glass->locked());
  EXPECT_EQ(glass->cmdUnlock.caption(), "&Lock");
  EXPECT_TRUE(window->widgetFor(&glass->cmdAdd)->isEnabled());
  EXPECT_TRUE(w.dialogs.calls().empty()) << w.dialogs.messages().join("|").toStdString();
}

}  // namespace
}  // namespace vm
