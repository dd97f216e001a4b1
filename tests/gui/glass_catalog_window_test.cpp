// The glass catalogue and the prescription list in real windows, offscreen, driven by mouse and
// keys: a column head sorts, the lock keeps typing out of the catalogue, and once unlocked a
// typed index is stored and Enter moves on. Pictures are left for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/main_form.h"
#include "app/program_db.h"
#include "app/settings_state.h"
#include "app/shell_open.h"
#include "catalogue/catalogue_state.h"
#include "app/table_columns.h"
#include "catalogue/glass_catalog.h"
#include "catalogue/listing_commands.h"
#include "gui/form_window.h"
#include "gui/qt_form_host.h"
#include "platform/screen_info.h"
#include "support/main_window.h"
#include "support/main_window_widgets.h"
#include "support/modal_steps.h"
#include "support/qt_print.h"
#include "support/qt_warnings.h"
#include "support/table_dump.h"
#include "support/widget_look.h"

namespace vm {
namespace {

void typeKeys(const QString& keys) {
  for (const QChar ch : keys) {
    QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
    QApplication::processEvents();
  }
}

QPoint headCenter(QTableView* table, int section) {
  QHeaderView* head = table->horizontalHeader();
  return QPoint(head->sectionViewportPosition(section) + head->sectionSize(section) / 2, head->height() / 2);
}

class GlassCatalogWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    catalogue::SetGridExpanded(w.form, false);
    glass = &catalogue::GlassCatalogWindow(w.state);
    glass->show();  // the model; the window below shows it
    window = std::make_unique<gui::FormWindow>(*glass, barrier);
    window->show();
    window->activateWindow();
    QApplication::processEvents();
    table = qobject_cast<QTableView*>(window->widgetFor(&glass->DBGridDataGlass));
    ASSERT_NE(table, nullptr);
  }
  void TearDown() override { window.reset(); }

  int rowOf(const QString& medium) {
    for (int r = 0; r < glass->DBGridDataGlass.rowCount(); ++r)
      if (glass->DBGridDataGlass.cellValue(r, 0).toString() == medium) return r;
    return -1;
  }
  void clickCell(int row, int col) { test::ClickCell(table, row, col); }
  Value stored(const QString& medium, const QString& column) {
    return w.state.app.ProgramDb->scalar("SELECT " + db::quoteName(column) + " FROM [Glass Catalog] WHERE Medium = ?",
                                         {medium});
  }

  test::MainWindow w;
  gui::ErrorBarrier barrier{w.dialogs};
  catalogue::FrmGlassCatalog* glass = nullptr;
  std::unique_ptr<gui::FormWindow> window;
  QTableView* table = nullptr;
};

TEST_F(GlassCatalogWindow, TypingIsRefusedWhileLockedAndStoredOnceUnlockedWithEnterMovingOn) {
  const QString medium = glass->DBGridDataGlass.cellValue(2, 0).toString();
  const Value before = stored(medium, "587");
  ASSERT_TRUE(before.isNumber());
  clickCell(2, 11);
  typeKeys("1.7");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(stored(medium, "587"), before);
  EXPECT_FALSE(glass->DBGridDataGlass.editing());

  auto* unlock = qobject_cast<QPushButton*>(window->widgetFor(&glass->cmdUnlock));
  ASSERT_NE(unlock, nullptr);
  QTest::mouseClick(unlock, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(unlock->text(), "&Lock");
  EXPECT_TRUE(window->widgetFor(&glass->cmdAdd)->isEnabled());

  clickCell(2, 11);
  typeKeys("1.7");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_DOUBLE_EQ(stored(medium, "587").number(), 1.7);
  EXPECT_EQ(glass->DBGridDataGlass.col(), 12);
  EXPECT_EQ(table->currentIndex().column(), 12);
  EXPECT_EQ(table->model()->index(2, 11).data().toString(), "1.70000");

  // Enter in column 16 goes back to Mfg, storing what was typed.
  clickCell(2, 16);
  typeKeys("1.5");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_DOUBLE_EQ(stored(medium, "1014").number(), 1.5);
  EXPECT_EQ(table->currentIndex().column(), 1);
  EXPECT_TRUE(w.dialogs.calls().empty()) << w.dialogs.messages().join("|").toStdString();
  EXPECT_TRUE(window->grab().toImage().save(test::outputDir() + "/glass_catalog_window.png"));
}

TEST_F(GlassCatalogWindow, AWordTypedForAnIndexIsRefusedOnceByEnter) {
  w.dialogs.showBoxes(true);
  QTest::mouseClick(window->widgetFor(&glass->cmdUnlock), Qt::LeftButton);
  QApplication::processEvents();
  const QString medium = glass->DBGridDataGlass.cellValue(2, 0).toString();
  const Value before = stored(medium, "365");
  ASSERT_TRUE(before.isNumber());
  clickCell(2, 5);
  typeKeys("abc");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  for (int k = 0; k < 5; ++k) QApplication::processEvents();
  EXPECT_EQ(w.dialogs.messages(), QStringList{"Please enter a number for 365.0 Cesium i."});
  EXPECT_EQ(w.dialogs.mostBoxesAtOnce(), 1);
  EXPECT_EQ(stored(medium, "365"), before);
  EXPECT_FALSE(glass->DBGridDataGlass.editing());
  EXPECT_EQ(table->model()->index(2, 5).data().toString(), QString::number(before.number(), 'f', 5));
}

// The same word left by Tab or by a click on another cell: refused once, the editor closed
// without Qt's warning of a close it cannot place.
TEST_F(GlassCatalogWindow, AWordTypedForAnIndexIsRefusedOnceByTabOrAClick) {
  QTest::mouseClick(window->widgetFor(&glass->cmdUnlock), Qt::LeftButton);
  QApplication::processEvents();
  const QString medium = glass->DBGridDataGlass.cellValue(2, 0).toString();
  const Value before = stored(medium, "365");
  for (const bool byClick : {false, true}) {
    SCOPED_TRACE(byClick ? "a click" : "Tab");
    w.dialogs.clear();
    test::QtWarnings warnings;
    clickCell(2, 5);
    typeKeys("abc");
    if (byClick) {
      clickCell(3, 7);
    } else {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    for (int k = 0; k < 5; ++k) QApplication::processEvents();
    EXPECT_EQ(warnings.misuse(), QStringList());
    EXPECT_EQ(w.dialogs.messages(), QStringList{"Please enter a number for 365.0 Cesium i."});
    EXPECT_EQ(stored(medium, "365"), before);
    EXPECT_FALSE(glass->DBGridDataGlass.editing());
  }
}

TEST_F(GlassCatalogWindow, TheButtonsTheLockDisablesLookDisabled) {
  // Locked: Add, Delete and Refresh do nothing and are drawn with lighter letters than the
  // buttons that work; unlocked they look like those.
  const int working = test::DarkestGrey(window->widgetFor(&glass->cmdSort));
  for (forms::CommandButton* b : {&glass->cmdAdd, &glass->cmdDelete, &glass->cmdRefresh}) {
    SCOPED_TRACE(b->name().toStdString());
    EXPECT_FALSE(window->widgetFor(b)->isEnabled());
    EXPECT_GT(test::DarkestGrey(window->widgetFor(b)), working + 60);
  }
  EXPECT_TRUE(window->grab().toImage().save(test::outputDir() + "/glass_catalog_locked.png"));
  QTest::mouseClick(window->widgetFor(&glass->cmdUnlock), Qt::LeftButton);
  QApplication::processEvents();
  for (forms::CommandButton* b : {&glass->cmdAdd, &glass->cmdDelete, &glass->cmdRefresh}) {
    SCOPED_TRACE(b->name().toStdString());
    EXPECT_NEAR(test::DarkestGrey(window->widgetFor(b)), working, 20);
  }
}

// A wavelength cut at either end reads as another one ("34.1 UVA" for "334.1 UVA").
TEST_F(GlassCatalogWindow, EveryColumnHeadShowsItsWholeCaption) {
  EXPECT_EQ(test::HeadsCutOff(table), QStringList());
}

// The maker's name (or the index formula's source), the cost class and the Abbe number read
// whole in every row.
TEST_F(GlassCatalogWindow, TheMakerCostAndAbbeColumnsShowEveryEntryWhole) {
  for (const char* head : {"Mfg", "Cost", "Vd"}) {
    SCOPED_TRACE(head);
    const int col = static_cast<int>(app::kGlassColumns.indexOf(QString::fromLatin1(head)));
    ASSERT_GE(col, 0);
    EXPECT_EQ(test::CellsCutOff(table, col), QStringList());
  }
}

// On a screen wider than 1000 pixels the catalogue opens scaled by 1.28, its font with it: the
// columns grow as much, and every head, glass name, maker, cost and Abbe number still reads whole.
TEST(GlassCatalogScaled, EveryHeadAndEntryReadsWholeOnAWideScreen) {
  test::MainWindow w;
  w.state.app.screen = ScreenInfo::fromPixels(1920, 1080);
  gui::ErrorBarrier barrier{w.dialogs};
  auto* glass = &catalogue::GlassCatalogWindow(w.state);
  glass->show();
  gui::FormWindow window(*glass, barrier);
  window.show();
  QApplication::processEvents();
  auto* table = qobject_cast<QTableView*>(window.widgetFor(&glass->DBGridDataGlass));
  ASSERT_NE(table, nullptr);
  EXPECT_GT(table->font().pointSizeF() + table->font().pixelSize(), 0);
  EXPECT_EQ(test::HeadsCutOff(table), QStringList());
  for (const char* head : {"Medium", "Mfg", "Cost", "Vd"}) {
    SCOPED_TRACE(head);
    EXPECT_EQ(test::CellsCutOff(table, static_cast<int>(app::kGlassColumns.indexOf(QString::fromLatin1(head)))),
              QStringList());
  }
  glass->hide();
}

TEST_F(GlassCatalogWindow, AShiftClickOnAColumnHeadSortsItDescending) {
  QTest::mouseClick(table->horizontalHeader()->viewport(), Qt::LeftButton, Qt::ShiftModifier, headCenter(table, 11));
  QApplication::processEvents();
  std::vector<double> shown;
  for (int r = 0; r < glass->DBGridDataGlass.rowCount(); ++r) shown.push_back(glass->DBGridDataGlass.cellValue(r, 11).number());
  ASSERT_GT(shown.size(), 3u);
  EXPECT_TRUE(std::is_sorted(shown.rbegin(), shown.rend()));
  EXPECT_GT(shown.front(), shown.back());
  EXPECT_EQ(table->model()->index(0, 11).data().toString(),
            glass->DBGridDataGlass.cellText(0, 11));
}

// The list of the real main window: a click on a column head sorts it, with Shift descending,
// and loads nothing.
class ListingHeadWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    w.state.settings.CurAuthor = "Administrator";
    w.state.settings.ListingSQL = "SELECT * FROM [Rx] ORDER BY [RxName]";
    w.form.DataListing.setRecordSource(w.state.settings.ListingSQL);
    w.form.DataListing.refresh();
    w.showStored(w.form.GridListing.cellValue(1, 0).toString());
    window = std::make_unique<gui::FormWindow>(w.form, barrier);
    const QSize extent = window->controlsExtent();
    window->resize(extent.width() + 4, extent.height() + window->menuBar()->sizeHint().height() + 4);
    window->show();
    QApplication::processEvents();
    table = qobject_cast<QTableView*>(window->widgetFor(&w.form.GridListing));
    ASSERT_NE(table, nullptr);
  }
  QStringList names() {
    QStringList out;
    for (int r = 0; r < w.form.GridListing.rowCount(); ++r) out << w.form.GridListing.cellValue(r, 0).toString();
    return out;
  }

  test::MainWindow w;
  gui::ErrorBarrier barrier{w.dialogs};
  std::unique_ptr<gui::FormWindow> window;
  QTableView* table = nullptr;
};

TEST_F(ListingHeadWindow, EveryColumnHeadShowsItsWholeCaption) {
  EXPECT_EQ(test::HeadsCutOff(table), QStringList());
  w.form.CommandExpand_Click();  // the surface table
  QApplication::processEvents();
  auto* grid = qobject_cast<QTableView*>(window->widgetFor(&w.form.GridDetail));
  ASSERT_NE(grid, nullptr);
  ASSERT_TRUE(grid->isVisible());
  EXPECT_EQ(test::HeadsCutOff(grid), QStringList());
}

TEST_F(ListingHeadWindow, AClickOnTheNameHeadSortsTheListAndShiftSortsItDescending) {
  const QString current = w.state.catalogue.CurRxName;
  QStringList ascending = names();
  std::sort(ascending.begin(), ascending.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  QStringList descending = ascending;
  std::reverse(descending.begin(), descending.end());

  QTest::mouseClick(table->horizontalHeader()->viewport(), Qt::LeftButton, Qt::ShiftModifier, headCenter(table, 0));
  QApplication::processEvents();
  EXPECT_EQ(names(), descending);
  EXPECT_EQ(table->model()->index(0, 0).data().toString(), descending.front());
  EXPECT_EQ(w.form.GridListing.column(0).value().toString(), current);
  EXPECT_EQ(table->currentIndex().row(), static_cast<int>(descending.indexOf(current)));

  QTest::mouseClick(table->horizontalHeader()->viewport(), Qt::LeftButton, {}, headCenter(table, 0));
  QApplication::processEvents();
  EXPECT_EQ(names(), ascending);
  EXPECT_EQ(w.state.catalogue.CurRxName, current);
  EXPECT_TRUE(w.dialogs.calls().empty()) << w.dialogs.messages().join("|").toStdString();
  EXPECT_TRUE(window->grab().toImage().save(test::outputDir() + "/listing_sorted_window.png"));
}

}  // namespace
}  // namespace vm

namespace vm {
namespace {

TEST_F(ListingHeadWindow, CtrlFInTheListOpensTheFilterBox) {
  table->setFocus();
  QApplication::processEvents();
  w.dialogs.queueInputBox("");
  QTest::keyClick(table, Qt::Key_F, Qt::ControlModifier);
  QApplication::processEvents();
  ASSERT_EQ(w.dialogs.calls().size(), 1u);
  EXPECT_EQ(w.dialogs.calls().front().prompt, catalogue::FilterPrompt());
}

}  // namespace
}  // namespace vm

namespace vm {
namespace {

TEST_F(ListingHeadWindow, TheRightButtonOpensThePopupWithTheCurrentCellAndItsFilterNarrowsTheList) {
  const QString current = w.state.catalogue.CurRxName;
  const int row = w.form.GridListing.row();
  test::ClickCell(table, row, 1);  // Description
  const QString description = w.form.GridListing.column(1).text();
  ASSERT_FALSE(description.isEmpty());
  // A right-click on another row acts on the current cell and moves nothing.
  const QModelIndex other = table->model()->index(row == 0 ? 1 : 0, 1);
  QTest::mouseClick(table->viewport(), Qt::RightButton, {}, table->visualRect(other).center());
  QApplication::processEvents();
  EXPECT_EQ(w.form.GridListing.row(), row);
  EXPECT_EQ(w.state.catalogue.ListingSelection, description);
  QMenu* popup = window->menuFor(&w.form.MenuPopupFilter);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->isVisible());
  QAction* include = window->actionFor(&w.form.MenuPopupFilterSelection);
  EXPECT_EQ(include->text(), "Filter By &Selection '" + description + "'");
  include->trigger();
  popup->hide();
  QApplication::processEvents();
  ASSERT_EQ(w.form.GridListing.rowCount(), 1);
  EXPECT_EQ(w.form.GridListing.cellValue(0, 1).toString(), description);
  EXPECT_EQ(w.state.catalogue.CurRxName, current);
  EXPECT_EQ(w.form.GridListing.column(0).value().toString(), current);
  EXPECT_TRUE(w.dialogs.calls().empty()) << w.dialogs.messages().join("|").toStdString();
}

}  // namespace
}  // namespace vm

namespace vm {
namespace {

// A new glass typed on the empty last line after Add: Tab stores the row and moves on to the
// next column, so that what is typed next lands in Mfg, not over the name just typed.
TEST_F(GlassCatalogWindow, TabAfterANewGlassNameMovesOnToItsMfgCell) {
  QTest::mouseClick(window->widgetFor(&glass->cmdUnlock), Qt::LeftButton);
  QApplication::processEvents();
  const int rows = glass->DBGridDataGlass.rowCount();
  QTest::mouseClick(window->widgetFor(&glass->cmdAdd), Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_EQ(glass->DBGridDataGlass.col(), 0);
  typeKeys("TE'ST");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(table->currentIndex().column(), 1);
  typeKeys("X\"Y");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(table->currentIndex().column(), 2);
  EXPECT_EQ(stored("TE'ST", "Mfg").toString(), "X\"Y");
  EXPECT_EQ(glass->DBGridDataGlass.rowCount(), rows + 1);
  EXPECT_TRUE(w.dialogs.calls().empty()) << w.dialogs.messages().join("|").toStdString();
}

}  // namespace
}  // namespace vm

namespace vm {
namespace {

// The catalogue as a picker: it opens with the keyboard in the grid, so that the arrow keys
// move to the glass to hand back, as the highlighted row invites.
TEST_F(GlassCatalogWindow, TheArrowKeysMoveThroughTheCatalogueAsItOpens) {
  const int row = glass->DBGridDataGlass.row();
  QWidget* focused = QApplication::focusWidget();
  ASSERT_NE(focused, nullptr);
  EXPECT_EQ(focused, table);
  QTest::keyClick(focused, Qt::Key_Down);
  QApplication::processEvents();
  EXPECT_EQ(glass->DBGridDataGlass.row(), row + 1);
  EXPECT_EQ(table->currentIndex().row(), row + 1);
}

}  // namespace
}  // namespace vm

namespace vm {
namespace {

// Delete with the cursor on the empty line for a new glass: no glass is current there, so none
// is deleted (not the last one, which the question did not name); the failure is told.
TEST_F(GlassCatalogWindow, DeleteOnTheNewGlassLineDeletesNoGlass) {
  QTest::mouseClick(window->widgetFor(&glass->cmdUnlock), Qt::LeftButton);
  QApplication::processEvents();
  const int rows = glass->DBGridDataGlass.rowCount();
  const QString last = glass->DBGridDataGlass.cellValue(rows - 1, 0).toString();
  QTest::mouseClick(window->widgetFor(&glass->cmdAdd), Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_TRUE(glass->DBGridDataGlass.onNewRow());
  w.dialogs.queueMsgBox(vbYes);
  QTest::mouseClick(window->widgetFor(&glass->cmdDelete), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(w.dialogs.messages(),
            (QStringList{catalogue::GlassDeleteQuestion(""), QStringLiteral("No current record.")}));
  EXPECT_EQ(glass->DBGridDataGlass.rowCount(), rows);
  EXPECT_EQ(w.state.app.ProgramDb->scalar("SELECT COUNT(*) FROM [Glass Catalog] WHERE Medium = ?", {last}).toDouble(), 1);
}

}  // namespace
}  // namespace vm

namespace vm {
namespace {

// The catalogue shown as the program shows it, a modal window over the real main window.
class GlassCatalogOverTheWindow : public ::testing::Test, public test::MainWindowWidgets {
 protected:
  void SetUp() override {
    open();
    state.shell.formHost = &host;
  }
  gui::QtFormHost host{barrier};
};

// Right after a box closes (a hint before the catalogue) no window is active until the window
// manager hands the focus back. The catalogue still stands over the main window: a window of no
// owner goes under the main window when a box of the catalogue raises that one.
TEST_F(GlassCatalogOverTheWindow, ItStandsOverTheMainWindowAlsoWhenNoWindowIsActiveAsItOpens) {
  {
    QWidget box;
    box.show();
    box.activateWindow();
    QApplication::processEvents();
  }
  QApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), nullptr);
  QWidget* over = nullptr;
  bool shown = false;
  test::ModalSteps steps({[&](QWidget* modal) {
    auto* catalogue = qobject_cast<gui::FormWindow*>(modal);
    if (!catalogue || !catalogue->isVisible()) return false;
    shown = catalogue->windowTitle() == "Glass Catalog";
    over = catalogue->parentWidget();
    catalogue->close();
    return true;
  }});
  form->MenuFileOpenGlassCat_Click();
  EXPECT_TRUE(shown);
  EXPECT_EQ(over, window.get());
}

}  // namespace
}  // namespace vm
