// The surface grid in each of the four layouts, expanded over the list and on the trace
// display: the grid is as many rows high as it shows surfaces (up to the layout's most), and
// every one of those rows shows whole, without a scroll bar while all the surfaces fit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "app/layout_preset.h"
#include "app/main_grids.h"
#include "app/trace_menu_items.h"
#include "app/view_menu_items.h"
#include "support/layout_cases.h"
#include "support/main_window_widgets.h"

namespace vm::test {
namespace {

// Two surfaces, and more than any layout shows at once.
const char* const kPrescriptions[] = {"Cassegrain 200mm f/15", "Double Gauss f/3 100mm"};

class LayoutGridsWindow : public MainWindowWidgets, public ::testing::TestWithParam<LayoutCase> {
 protected:
  // What the case reaches of the window, as narrow views.
  app::MainGrids grids() { return *form; }
  app::TraceMenuItems traceMenu() { return *form; }
  app::ViewMenuItems viewMenu() { return *form; }
  // The layout the window was opened in.
  const app::LayoutPreset& preset() { return app::layoutPreset(GetParam().size); }
  // Every one of the first `mostShown` rows lies whole inside the grid's viewport and nothing
  // of the next; with all the working copy's rows among them, the grid has no vertical scroll
  // bar.
  void expectRowsShownWhole(int mostShown) {
    const int n = grid->model()->rowCount();
    const int rows = std::min(n, mostShown);
    const int height = grid->viewport()->height();
    for (int r = 0; r < rows; ++r) {
      const QRect cell = grid->visualRect(grid->model()->index(r, 2));
      EXPECT_TRUE(cell.top() >= 0 && cell.bottom() < height)
          << "row " << r << " at " << cell.top() << ".." << cell.bottom() << " in " << height;
    }
    if (n <= mostShown) {
      EXPECT_FALSE(grid->verticalScrollBar()->isVisible()) << n << " rows";
    } else {
      // Nothing of the next row peeps out under the last one shown.
      EXPECT_GE(grid->visualRect(grid->model()->index(rows, 2)).top(), height);
    }
  }
};

TEST_P(LayoutGridsWindow, TheSurfaceGridShowsItsRowsWhole) {
  open(GetParam().size);
  if (HasFatalFailure()) return;
  auto* expand = window->widgetFor(&grids().CommandExpand);
  for (const char* name : kPrescriptions) {
    SCOPED_TRACE(name);
    if (grids().CommandExpand.caption() == "-") QTest::mouseClick(expand, Qt::LeftButton);
    if (!list->isVisible()) menuKeys(viewMenu().MenuView, "V");  // vlView: the list again
    ASSERT_TRUE(list->isVisible());
    chooseInList(name);
    if (HasFatalFailure()) return;
    {
      SCOPED_TRACE("expanded");
      expandSurfaceGrid();
      if (HasFatalFailure()) return;
      expectRowsShownWhole(preset().detailRowsExpanded);
      QTest::mouseClick(expand, Qt::LeftButton);  // "-": back to the list
      QApplication::processEvents();
    }
    {
      SCOPED_TRACE("trace display");
      menuKeys(traceMenu().MenuTrace, "A");
      if (HasFatalFailure()) return;
      ASSERT_TRUE(grid->isVisible());
      expectRowsShownWhole(preset().detailRowsTrace);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, LayoutGridsWindow, ::testing::ValuesIn(kLayoutCases),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                           return std::string(info.param.code);
                         });

}  // namespace
}  // namespace vm::test
