// Closing a grid's cell editor after the value typed into it was refused, in the real window,
// offscreen, with keys and clicks as a person uses them: the refusal reloads the grid, which lets
// the editor go before the close that the key queued arrives. Qt then warned that the editor
// did not belong to the view (the path an earlier crash took); nothing of the kind is printed,
// and the refused cell keeps its stored value.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTableView>
#include <QTest>

#include "app/main_grids.h"
#include "app/program_db.h"
#include "support/main_window_widgets.h"
#include "support/qt_warnings.h"
#include "support/table_dump.h"

namespace vm {
namespace {

class GridEditorCloseWindow : public ::testing::Test, protected test::MainWindowWidgets {
 protected:
  void SetUp() override { openOn(kLens, true); }
  void keys(const char* text) {
    for (const char* k = text; *k; ++k) QTest::keyClick(QApplication::focusWidget(), *k);
    QApplication::processEvents();
  }
  void key(Qt::Key k) {
    QTest::keyClick(QApplication::focusWidget(), k);
    QApplication::processEvents();
  }
  static constexpr const char* kLens = "Cooke Triplet f/4 50mm";
};

TEST_F(GridEditorCloseWindow, ARefusedValueLeftByEnterTabOrAClickClosesItsEditorWithoutAWarning) {
  constexpr int kSFactor = 9, kDescription = 1;
  const QString notStored = "Please enter a number for SFactor.";
  enum class Leave { Enter, Tab, Click };
  const struct {
    const char* what;
    Leave leave;
  } cases[] = {{"Enter", Leave::Enter}, {"Tab", Leave::Tab}, {"a click on another cell", Leave::Click}};
  const int row = listRowOf(kLens);
  ASSERT_GE(row, 0);
  const Value before = app::MainGrids(*form).GridListing.cellValue(row, kSFactor);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dialogs.clear();
    test::QtWarnings warnings;
    test::ClickCell(list, row, kSFactor);
    keys("wide");
    switch (c.leave) {
      case Leave::Enter: key(Qt::Key_Return); break;
      case Leave::Tab: key(Qt::Key_Tab); break;
      case Leave::Click: test::ClickCell(list, row, kDescription); break;
    }
    QApplication::processEvents();
    EXPECT_EQ(warnings.misuse(), QStringList());
    EXPECT_EQ(dialogs.messages(), QStringList{notStored});
    EXPECT_EQ(app::MainGrids(*form).GridListing.cellValue(row, kSFactor), before);
    EXPECT_EQ(state.app.ProgramDb->scalar("SELECT SFactor FROM [Rx] WHERE RxName = ?", {QString(kLens)}), before);
    EXPECT_FALSE(app::MainGrids(*form).GridListing.editing());
  }
}

// The surface grid: an eccentricity below 0 refused as the cell is left by Tab or by a click
// (the cursor comes back to the cell, whose value the user mends).
TEST_F(GridEditorCloseWindow, ARefusedEccentricityClosesItsEditorWithoutAWarning) {
  constexpr int kDiameter = 4, kEcc = 7;
  enum class Leave { Tab, Click };
  const struct {
    const char* what;
    Leave leave;
  } cases[] = {{"Tab", Leave::Tab}, {"a click on another cell", Leave::Click}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dialogs.clear();
    test::QtWarnings warnings;
    test::ClickCell(grid, 1, kEcc);
    keys("-3");
    switch (c.leave) {
      case Leave::Tab: key(Qt::Key_Tab); break;
      case Leave::Click: test::ClickCell(grid, 1, kDiameter); break;
    }
    QApplication::processEvents();
    EXPECT_EQ(warnings.misuse(), QStringList());
    EXPECT_EQ(dialogs.messages().size(), 1) << dialogs.messages().join("|").toStdString();
    EXPECT_EQ(app::MainGrids(*form).GridDetail.col(), kEcc);
    EXPECT_FALSE(app::MainGrids(*form).GridDetail.editing());
    // The value the cell takes, so that the next case starts from a closed cell.
    keys("0");
    key(Qt::Key_Tab);
    EXPECT_EQ(state.app.ProgramDb->scalar("SELECT Ecc FROM [Rx Detail Temp] WHERE Surf = 2").number(), 0);
  }
}

}  // namespace
}  // namespace vm
