// A medium typed into the surface grid that the glass catalogue does not hold, in the real
// window, offscreen: from the moment the cursor leaves its row it has no index (never the index
// of the glass it replaced), the drawing and Trace > Axial & Oblique say so, and no read-out is
// computed with an index.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTableView>
#include <QTest>

#include "app/program_db.h"
#include "app/read_out_boxes.h"
#include "app/trace_menu_items.h"
#include "platform/vb.h"
#include "support/main_window_widgets.h"
#include "support/table_dump.h"
#include "support/temp_folder.h"

namespace vm {
namespace {

constexpr int kMedium = 3;

QString MissingIndex(const QString& medium) {
  return "Glass Catalog index data for '" + medium +
         "' is not available or could not be calculated for the design wavelength.\r\n\r\n"
         "Select or Enter a different design wavelength.";
}

class MediumIndexWindow : public ::testing::Test, public test::MainWindowWidgets {
 protected:
  // What the cases reach of the window, as narrow views.
  app::ReadOutBoxes readOuts() { return *form; }
  app::TraceMenuItems traceMenu() { return *form; }
  // The medium typed into the Medium cell of grid row `row`, then Tab and Down, as a user leaves it.
  void typeMedium(int row, const QString& typed) {
    test::ClickCell(grid, row, kMedium);
    for (QChar ch : typed) key(ch);
    key(Qt::Key_Tab);
    key(Qt::Key_Down);
  }
  Value stored(const char* column, int surf) {
    return state.app.ProgramDb->scalar(QString("SELECT [%1] FROM [Rx Detail Temp] WHERE Surf = ?").arg(column), {surf});
  }
};

struct MediumCase {
  const char* lens;
  int surf;
  QStringList typed;  // the media typed one after the other; the last is not in the catalogue
};

class MediumIndexWindowCases : public MediumIndexWindow, public ::testing::WithParamInterface<MediumCase> {};

// The AC254 doublet's SF5 (surface 2) typed over as "foo", and the Cooke triplet's N-LAK9
// (surface 1) first changed to N-BK7 (its catalogue index 1.5168 at 587.6 nm taken), then to "foo".
TEST_P(MediumIndexWindowCases, AMediumTheCatalogueLacksHasNoIndexFromTheMomentItIsTyped) {
  const MediumCase& c = GetParam();
  openOn(c.lens, true);
  if (HasFatalFailure()) return;
  for (int k = 0; k + 1 < c.typed.size(); ++k) {
    typeMedium(c.surf - 1, c.typed[k]);
    key(Qt::Key_Up);
    EXPECT_NEAR(stored("N", c.surf).number(), 1.5168, 1e-9);  // N-BK7, catalogue at 587.6 nm
  }
  dialogs.clear();
  typeMedium(c.surf - 1, c.typed.last());
  ASSERT_EQ(stored("Medium", c.surf).toString(), "FOO");
  // No index: N empty, the red and blue indices marked missing.
  EXPECT_TRUE(stored("N", c.surf).isNull()) << stored("N", c.surf).toString().toStdString();
  EXPECT_EQ(stored("Nred", c.surf).number(), -2);
  EXPECT_EQ(stored("Nblue", c.surf).number(), -2);
  // The drawing of the new current surface says so, once.
  EXPECT_EQ(dialogs.messages(), QStringList{MissingIndex("FOO")});

  // Opening the Trace menu redraws the lens on the trace display and says so; Axial & Oblique
  // says so once more (its redraw, pupil scan and trace together) and computes nothing.
  dialogs.clear();
  emit window->menuFor(&traceMenu().MenuTrace)->aboutToShow();
  QApplication::processEvents();
  EXPECT_EQ(dialogs.messages(), QStringList{MissingIndex("FOO")});
  dialogs.clear();
  window->actionFor(&traceMenu().MenuTraceAxialOblique)->trigger();
  QApplication::processEvents();
  EXPECT_EQ(dialogs.messages(), QStringList{MissingIndex("FOO")});
  for (int box : {1, 5, 6}) EXPECT_EQ(readOuts().TextD(box).text(), "") << box;
  EXPECT_TRUE(window->grab().toImage().save(test::outputDir() + "/medium_not_in_catalogue_" +
                                            QString::number(c.surf) + ".png"));
}

INSTANTIATE_TEST_SUITE_P(TypedOverAGlass, MediumIndexWindowCases,
                         ::testing::Values(MediumCase{"AC254-100-A Achromat", 2, {"foo"}},
                                           MediumCase{"Cooke Triplet f/4 50mm", 1, {"n-bk7", "foo"}}));

}  // namespace
}  // namespace vm
