// The read-outs under the drawing, the right-click measurement and centring, and the vertical
// shift typed on the Y read-out.
#include <gtest/gtest.h>

#include "app/program_control.h"
#include "catalogue/catalogue_state.h"
#include "display/drawing_state.h"
#include "drawing_edit_fixture.h"
#include "editing/editing_state.h"

namespace vm::test {
namespace {

using CursorTools = DrawingEdit;

TEST_F(CursorTools, OnTheDrawingTheReadOutsAreTakenFromTheCurrentVertex) {
  catalogue::SetCurrentSurface(w.form, 3);
  w.state.drawing.VertexX[3] = 1.25;
  w.state.drawing.VertexY[3] = 0;
  w.form.HiYAxisLabel.setVisible(false);
  w.form.Plot_MouseMove(0, 0, 2.0f, 0.5f);
  EXPECT_EQ(w.form.TextThisX.text(), "0.750");
  EXPECT_EQ(w.form.TextThisY.text(), "0.500");
  w.form.Plot_MouseMove(0, 0, -1234.5f, 0.0f);
  EXPECT_EQ(w.form.TextThisX.text(), "-1235.750");  // no grouping
  // Without a valid current surface the read-outs keep their text.
  for (const std::optional<int> surf : {std::optional<int>(), std::optional<int>(100), std::optional<int>(-1)}) {
    catalogue::SetCurrentSurface(w.form, surf);
    w.form.Plot_MouseMove(0, 0, 9.0f, 9.0f);
    EXPECT_EQ(w.form.TextThisX.text(), "-1235.750") << surf.value_or(0);
  }
}

TEST_F(CursorTools, OnAPlotAndWhileANewRxIsBuiltTheReadOutsAreThePlotsOwn) {
  catalogue::SetCurrentSurface(w.form, 3);
  w.state.drawing.VertexX[3] = 1.25;
  // An XY plot shows its top Y limit.
  display::ScreenState& screen = w.state.drawing.Screen;
  screen.setTopY(display::ScreenShows::XYPlot);
  screen.topYShown = true;
  w.form.Plot_MouseMove(0, 0, -1.5f, 2.25f);
  EXPECT_EQ(w.form.TextThisX.text(), "-1.500");
  EXPECT_EQ(w.form.TextThisY.text(), "2.250");
  // A shown box the plot emptied counts as none.
  screen.setTopY(display::ScreenShows::Lens);
  w.form.Plot_MouseMove(0, 0, -1.5f, 2.25f);
  EXPECT_EQ(w.form.TextThisX.text(), "-2.750");
  // So does a plot's box hidden by a drawing of the lens.
  screen.setTopY(display::ScreenShows::XYPlot);
  screen.hideBoxes();
  w.form.Plot_MouseMove(0, 0, -1.5f, 2.25f);
  EXPECT_EQ(w.form.TextThisX.text(), "-2.750");
  EXPECT_EQ(w.form.TextThisY.text(), "2.250");
  w.state.catalogue.NewRxMode = -1;
  w.form.Plot_MouseMove(0, 0, 0.25f, -0.125f);
  EXPECT_EQ(w.form.TextThisX.text(), "0.250");
  EXPECT_EQ(w.form.TextThisY.text(), "-0.125");
}

TEST_F(CursorTools, ThePointerOverTheWindowEmptiesTheReadOuts) {
  w.form.Plot_MouseMove(0, 0, 1.0f, 1.0f);
  w.form.Form_MouseMove(0, 0, 100.0f, 100.0f);
  EXPECT_EQ(w.form.TextThisX.text(), "");
  EXPECT_EQ(w.form.TextThisY.text(), "");
  EXPECT_EQ(w.state.app.MousePointer, app::vbArrow);
}

// (1, 1) to (4, 5): a 3-4-5 triangle.
TEST_F(CursorTools, TwoRightClicksMeasureTheDistanceBetweenThem) {
  w.form.Plot_MouseDown(2, 0, 1.0f, 1.0f);
  EXPECT_TRUE(w.dialogs.calls().empty());
  EXPECT_EQ(w.state.editing.MeasurePending, -1);
  w.form.Plot_MouseDown(2, 0, 4.0f, 5.0f);
  EXPECT_EQ(w.dialogs.messages(), QStringList{"Distance = 5 mm"});
  EXPECT_EQ(w.dialogs.lastTitle(), kAppTitle);
  EXPECT_EQ(w.state.editing.MeasurePending, 0);
  // The prescription's data are untouched.
  EXPECT_DOUBLE_EQ(xdist(2), 5);
}

TEST_F(CursorTools, LosingTheFocusDropsThePendingMeasurement) {
  w.form.Plot_MouseDown(2, 0, 1.0f, 1.0f);
  w.form.Plot_LostFocus();
  w.form.Plot_MouseDown(2, 0, 4.0f, 5.0f);
  EXPECT_TRUE(w.dialogs.calls().empty());
  EXPECT_EQ(w.state.editing.MeasurePending, -1);
  EXPECT_FLOAT_EQ(w.state.editing.MeasureX, 4);
}

TEST_F(CursorTools, TheArmedCentringMovesTheClickedPointToTheMiddle) {
  w.form.Plot_MouseDown(2, 0, 7.0f, 7.0f);  // a measurement begun before stays as it is
  w.form.MenuEditMoveCursor_Click();
  w.form.Plot_MouseDown(2, 0, 0.3f, -0.2f);
  EXPECT_NEAR(listing(10), -0.3, 1e-6);
  EXPECT_NEAR(listing(11), 0.2, 1e-6);
  EXPECT_EQ(w.state.editing.CenterOnCursorArmed, 0);
  EXPECT_EQ(w.state.editing.MeasurePending, -1);
  // The refreshed drawing has surface 1 where the origin moved to.
  EXPECT_NEAR(vertexX(1), -0.3, 1e-6);
  EXPECT_NEAR(w.state.drawing.VertexY[1], 0.2, 1e-6);
}

TEST_F(CursorTools, CtrlOnTheYReadOutShiftsTheCurrentSurfaceVertically) {
  selectSurface(2);
  w.state.catalogue.RxModified = 0;
  int16_t key = 65;  // any other key does nothing
  w.form.TextThisY_KeyDown(key, 0);
  EXPECT_TRUE(w.dialogs.calls().empty());

  w.dialogs.queueInputBox("");
  key = 17;
  w.form.TextThisY_KeyDown(key, 2);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(w.dialogs.lastPrompt(), "Enter the vertical distance to shift the Current Surface >");
  EXPECT_EQ(w.dialogs.lastTitle(), "Enter Shift Distance");
  EXPECT_EQ(w.dialogs.calls().back().defaultText, "0");
  EXPECT_EQ(w.state.catalogue.RxModified, -1);
  EXPECT_TRUE(w.state.app.ProgramDb->scalar("SELECT count(*) FROM [Rx Detail Temp] WHERE YDist <> 0").number() == 0);

  w.dialogs.queueInputBox("abc");
  key = 17;
  w.form.TextThisY_KeyDown(key, 2);
  EXPECT_EQ(w.dialogs.lastPrompt(), "Please enter a number for YDist.");
  // A shift no stored field may hold is refused as text is; one too small used to be stored.
  for (const char* bad : {"1e400", "-1e-308", "1e-400"}) {
    SCOPED_TRACE(bad);
    w.dialogs.queueInputBox(bad);
    key = 17;
    w.form.TextThisY_KeyDown(key, 2);
    EXPECT_EQ(w.dialogs.lastPrompt(), "Please enter 0 or a number from 1E-307 to 1E+308 in size for YDist.");
    EXPECT_EQ(key, 0);
  }
  EXPECT_TRUE(w.state.app.ProgramDb->scalar("SELECT count(*) FROM [Rx Detail Temp] WHERE YDist <> 0").number() == 0);

  w.dialogs.queueInputBox("1.5");
  key = 17;
  w.form.TextThisY_KeyDown(key, 2);
  EXPECT_DOUBLE_EQ(w.state.app.ProgramDb->scalar("SELECT YDist FROM [Rx Detail Temp] WHERE Surf = 2").number(), 1.5);
  EXPECT_TRUE(w.form.MenuFileSave.enabled());
  EXPECT_EQ(currentSurface(), 2);
  w.dialogs.queueInputBox("");
  key = 17;
  w.form.TextThisY_KeyDown(key, 2);
  EXPECT_EQ(w.dialogs.calls().back().defaultText, "1.5");
}

}  // namespace
}  // namespace vm::test
