// What the window decides by is the program's state, not the look of the widgets that show it,
// in the real window offscreen: the red and blue line items are ticked by the lines the
// prescription stores whatever their captions say, Spot Diagram > Paraxial Image Plane does not
// follow the paraxial read-out box's visibility, and the lens view on a Plot recoloured black is
// still the lens view (its current surface marked, its focal length written back).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <vector>

#include "app/edit_menu_items.h"
#include "app/main_grids.h"
#include "app/object_boxes.h"
#include "app/plot_boxes.h"
#include "app/read_out_boxes.h"
#include "app/trace_menu_items.h"
#include "app/view_menu_items.h"
#include "catalogue/catalogue_state.h"
#include "display/drawing_state.h"
#include "optics/engine/spectral_lines.h"
#include "optics/trace_state.h"
#include "platform/vb.h"
#include "support/drawn_items.h"
#include "support/main_window_widgets.h"
#include "support/table_dump.h"

namespace vm {
namespace {

const QString kTriplet = "Cooke Triplet f/4 50mm";
const QString kAchromat = "AC254-100-A Achromat";

class ShownStateWindow : public ::testing::Test, protected test::MainWindowWidgets {
 protected:
  void SetUp() override { openOn(kTriplet, false); }
  // What the cases reach of the window, as narrow views.
  app::EditMenuItems editMenu() { return *form; }
  app::MainGrids grids() { return *form; }
  app::ObjectBoxes objectRow() { return *form; }
  app::PlotBoxes plotBoxes() { return *form; }
  app::ReadOutBoxes readOuts() { return *form; }
  app::TraceMenuItems traceMenu() { return *form; }
  app::ViewMenuItems viewMenu() { return *form; }

  // The items of a line menu that are ticked.
  static std::vector<int> ticked(const forms::ControlArray<forms::MenuItem>& items) {
    std::vector<int> on;
    for (int k = 0; k < 13; ++k)
      if (items[k].checked()) on.push_back(k);
    return on;
  }
  // The item of a line menu whose first line is firstLine that stands for the stored number.
  static std::vector<int> itemOf(const Value& stored, int firstLine) {
    for (int k = 0; k < 13; ++k) {
      const auto number = engine::kSpectralLines[static_cast<size_t>(firstLine + k)].number;
      if (stored.toString() == QLatin1String(number.data(), static_cast<qsizetype>(number.size()))) return {k};
    }
    return {};
  }
  Value stored(const QString& field, const QString& rx) {
    return state.app.ProgramDb->scalar(QStringLiteral("SELECT [%1] FROM [Rx] WHERE RxName = ?").arg(field), {rx});
  }
};

// Every caption of the red and blue menus reworded, each to the caption of the item at the other
// end of its menu (its number now that of another line): a chosen line is still ticked on its
// own item and stored as its own number, and choosing a prescription in the list ticks the
// items of its stored lines without a word.
TEST_F(ShownStateWindow, RewordedWavelengthCaptionsKeepTheTicks) {
  for (auto* items : {&traceMenu().MenuViewOptionsCadmiumBlue, &traceMenu().MenuViewOptionsHydrogenRed}) {
    QStringList captions;
    for (int k = 0; k < 13; ++k) captions << (*items)[k].caption();
    for (int k = 0; k < 13; ++k) (*items)[k].setCaption(captions[12 - k]);
  }
  dialogs.clear();

  chooseFromMenu(traceMenu().MenuViewOptionsCadmiumBlue[3]);  // 435.8 nm
  chooseFromMenu(traceMenu().MenuViewOptionsHydrogenRed[8]);  // line 10, 706.5 nm
  EXPECT_EQ(stored("Blue nm", kTriplet).toString(), "435.8");
  EXPECT_EQ(stored("Red nm", kTriplet).toString(), "706.5");
  EXPECT_EQ(ticked(traceMenu().MenuViewOptionsCadmiumBlue), std::vector<int>{3});
  EXPECT_EQ(ticked(traceMenu().MenuViewOptionsHydrogenRed), std::vector<int>{8});
  EXPECT_TRUE(window->actionFor(&traceMenu().MenuViewOptionsCadmiumBlue[3])->isChecked());
  EXPECT_TRUE(window->actionFor(&traceMenu().MenuViewOptionsHydrogenRed[8])->isChecked());

  for (const QString& rx : {kAchromat, kTriplet}) {
    SCOPED_TRACE(rx.toStdString());
    chooseFromMenu(viewMenu().MenuViewvlView);
    chooseInList(rx);
    EXPECT_EQ(ticked(traceMenu().MenuViewOptionsCadmiumBlue), itemOf(stored("Blue nm", rx), 0));
    EXPECT_EQ(ticked(traceMenu().MenuViewOptionsHydrogenRed),
              itemOf(stored("Red nm", rx), engine::kRedFirstLine));
  }
  EXPECT_EQ(ticked(traceMenu().MenuViewOptionsCadmiumBlue), std::vector<int>{3});
  EXPECT_EQ(ticked(traceMenu().MenuViewOptionsHydrogenRed), std::vector<int>{8});
  EXPECT_EQ(dialogs.messages(), QStringList{});
  EXPECT_TRUE(state.skippedSteps.empty());
}

// The paraxial read-out box hidden (or shown again) behind the program's back: the Spot Diagram
// menu opened on the trace display still offers the paraxial image plane, and choosing it draws
// the spot diagram there.
TEST_F(ShownStateWindow, TheParaxialBoxsVisibilityDecidesNothing) {
  chooseFromMenu(traceMenu().MenuTraceAxialOblique);
  ASSERT_TRUE(state.drawing.Screen.blackTraceDisplay());
  for (const bool visible : {false, true}) {
    SCOPED_TRACE(visible ? "shown" : "hidden");
    chooseFromMenu(traceMenu().MenuTraceAxialOblique);
    readOuts().readOutBox(ReadOut::ParaxialL).setVisible(visible);
    QApplication::processEvents();
    emit window->menuFor(&traceMenu().MenuTraceSpot)->aboutToShow();
    QApplication::processEvents();
    EXPECT_TRUE(traceMenu().MenuTraceSpotParaxial.enabled());
    EXPECT_TRUE(window->actionFor(&traceMenu().MenuTraceSpotParaxial)->isEnabled());
    chooseFromMenu(traceMenu().MenuTraceSpotParaxial);
    EXPECT_EQ(state.drawing.Screen.shows(), display::ScreenShows::SpotDiagram);
    EXPECT_EQ(state.drawing.Screen.spotPlane, "Parax");
  }
  EXPECT_TRUE(state.skippedSteps.empty());
}

// The lens view with its Plot recoloured black (not the trace display): View > Refresh draws
// what it draws on white, the mark of the current surface (surface 3, chosen in the surface
// grid) included, and an edit's focal length is shown in the list as on white. Edit > Rescale >
// Both by 2 doubles every length of the triplet, so its focal length doubles.
TEST_F(ShownStateWindow, TheLensViewOnABlackPlotIsTheLensView) {
  ASSERT_EQ(state.drawing.Screen.mode, display::PlotMode::LensView);
  expandSurfaceGrid();
  if (HasFatalFailure()) return;
  test::ClickCell(grid, 2, 1);
  ASSERT_EQ(objectRow().TextSurf.text(), "3");
  chooseFromMenu(viewMenu().MenuViewRefresh);
  const QStringList onWhite = test::DescribedItems(plot.drawn());
  ASSERT_FALSE(onWhite.isEmpty());
  const Value fl = grids().listing(RxField::DesignFL).value();
  ASSERT_TRUE(fl.isNumber());
  EXPECT_NEAR(fl.number(), 50, 1);  // an f/4 50 mm triplet

  plot.setBackColor(vbBlack);
  plotBoxes().Plot.setBackColor(vbBlack);
  chooseFromMenu(viewMenu().MenuViewRefresh);
  EXPECT_EQ(test::DescribedItems(plot.drawn()), onWhite);

  dialogs.queueInputBox("2");
  menuKeys(editMenu().MenuEdit, "rb");
  ASSERT_EQ(state.catalogue.RxModified, -1);
  ASSERT_EQ(state.drawing.Screen.mode, display::PlotMode::LensView);
  const Value scaled = grids().listing(RxField::DesignFL).value();
  ASSERT_TRUE(scaled.isNumber());
  EXPECT_NEAR(scaled.number(), 2 * fl.number(), 1e-6 * fl.number());
  EXPECT_TRUE(state.skippedSteps.empty());
}

}  // namespace
}  // namespace vm
