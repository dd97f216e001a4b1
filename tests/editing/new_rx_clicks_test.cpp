// A new prescription built by clicks: File > New Rx, surface 1 filled in, a click that sizes the
// view, the replayed click of the timer that places surface 1 and appends row 2, and the clicks
// that follow.
#include <gtest/gtest.h>

#include "catalogue/catalogue_state.h"
#include "display/drawing_state.h"
#include "drawing_edit_fixture.h"
#include "platform/canvas.h"

namespace vm::test {
namespace {

class NewRxClicks : public DrawingEdit {
 protected:
  // File > New Rx, then surface 1 as the user types it into the grid.
  void newRx(const QString& units, const QString& type, double diameter) {
    w.dialogs.queueInputBox("Built by clicks");
    w.form.MenuFileNewRx_Click();
    ASSERT_EQ(w.state.catalogue.NewRxMode, -1);
    w.form.GridListing.column(5).setValue(units);
    w.form.TextUnits.setText(units);
    app::RunSQL(w.state, "UPDATE [Rx Detail Temp] SET Type = ?, Medium = 'N-BK7', Diameter = ?, R_of_C = ?",
                {type, diameter, type == "Sphere" ? Value(diameter * 2) : Value(0.0)});
    w.form.DataDetail.refresh();
    w.dialogs.clear();
  }
  int rows() { return static_cast<int>(w.state.app.ProgramDb->scalar("SELECT count(*) FROM [Rx Detail Temp]").number()); }
  QString typeOf(int n) {
    return w.state.app.ProgramDb->scalar("SELECT Type FROM [Rx Detail Temp] WHERE Surf = ?", {n}).toString();
  }
  double diameterOf(int n) {
    return w.state.app.ProgramDb->scalar("SELECT Diameter FROM [Rx Detail Temp] WHERE Surf = ?", {n}).number();
  }
};

TEST_F(NewRxClicks, TheFirstClickOfAnInchRxSizesTheViewAndTheTimersClickPlacesSurfaceOne) {
  newRx("in", "Sphere", 1.5);
  ASSERT_DOUBLE_EQ(listing(4), 0);
  w.form.Plot_MouseDown(1, 0, 0.5f, 0.5f);
  EXPECT_DOUBLE_EQ(listing(4), 1.5);
  EXPECT_DOUBLE_EQ(listing(9), 3);
  EXPECT_FLOAT_EQ(w.state.drawing.PlotSpan, 3);
  EXPECT_DOUBLE_EQ(w.plot.ScaleTop(), 1.5);
  EXPECT_DOUBLE_EQ(w.plot.ScaleTop() + w.plot.ScaleHeight(), -1.5);
  EXPECT_TRUE(w.form.Timer1.enabled());
  EXPECT_EQ(w.form.Timer1.interval(), 100);
  EXPECT_EQ(rows(), 1);  // nothing appended before the timer's click
  EXPECT_TRUE(w.dialogs.calls().empty());

  // The pointer moves in the new scale; the read-outs are absolute while the Rx is built.
  w.form.Plot_MouseMove(0, 0, -2.0f, 0.25f);
  EXPECT_EQ(w.form.TextThisX.text(), "-2.000");
  w.form.Timer1.fire();
  EXPECT_FALSE(w.form.Timer1.enabled());
  EXPECT_DOUBLE_EQ(listing(10), -2);
  EXPECT_DOUBLE_EQ(listing(11), 0.25);
  EXPECT_NEAR(vertexX(1), -2, 1e-9);
  EXPECT_NEAR(w.state.drawing.VertexY[1], 0.25, 1e-9);
  ASSERT_EQ(rows(), 2);
  EXPECT_EQ(typeOf(2), "New");
  EXPECT_DOUBLE_EQ(diameterOf(2), 1.5);
  EXPECT_TRUE(w.state.app.ProgramDb->scalar("SELECT Medium FROM [Rx Detail Temp] WHERE Surf = 2").isNull());
  EXPECT_EQ(currentSurface(), 2);
  EXPECT_FALSE(w.form.MenuEdit.enabled());
}

// A click 3/4 across and 1/4 down a view of 20 x 10: in the new view of an inch surface 1 of
// 1.5 (3 high, 6 x PlotAspect wide) that point is x = 1.5 x PlotAspect, y = 0.75; the pointer
// does not move before the timer's click.
TEST_F(NewRxClicks, SurfaceOneGoesWhereTheUserClickedWhenThePointerStaysStill) {
  newRx("in", "Sphere", 1.5);
  w.plot.Scale(-10, 5, 10, -5);
  w.form.Plot_MouseMove(0, 0, 5.0f, 2.5f);
  w.form.Plot_MouseDown(1, 0, 5.0f, 2.5f);
  w.form.Timer1.fire();
  EXPECT_NEAR(listing(10), 1.5 * w.state.app.PlotAspect, 1e-3);
  EXPECT_NEAR(listing(11), 0.75, 1e-3);
}

TEST_F(NewRxClicks, AMillimetreRxOfFiftyPointEightIsFourInchesOfScale) {
  newRx("mm", "Sphere", 50.8);
  w.form.Plot_MouseDown(1, 0, 0, 0);
  EXPECT_DOUBLE_EQ(listing(4), 50.8);
  EXPECT_NEAR(listing(9), 4, 1e-12);
  EXPECT_NEAR(w.state.drawing.PlotSpan, 101.6, 1e-4);
  EXPECT_NEAR(w.plot.ScaleTop(), 50.8, 1e-4);
}

TEST_F(NewRxClicks, EachClickAppendsARowOnlyWhenNoNewRowIsLeft) {
  newRx("in", "Sphere", 1.5);
  w.form.Plot_MouseDown(1, 0, 0, 0);
  w.form.Timer1_Timer();
  ASSERT_EQ(rows(), 2);
  w.dialogs.clear();
  // Row 2 has no medium yet.
  w.form.Plot_MouseDown(1, 0, 0, 0);
  EXPECT_EQ(w.dialogs.messages(), QStringList{"Enter a medium for this surface!"});
  EXPECT_EQ(rows(), 2);
  // Filled, still of type "New": the click redraws and appends nothing.
  app::RunSQL(w.state, "UPDATE [Rx Detail Temp] SET Medium = 'AIR', XDist = 0.2 WHERE Surf = 2");
  w.form.DataDetail.refresh();
  w.form.DataDetail.moveLast();
  w.dialogs.clear();
  w.form.Plot_MouseDown(1, 0, 0, 0);
  EXPECT_EQ(rows(), 2);
  // Given a type, the next click appends row 3 with row 2's diameter.
  app::RunSQL(w.state, "UPDATE [Rx Detail Temp] SET Type = 'Flat' WHERE Surf = 2");
  w.form.DataDetail.refresh();
  w.form.DataDetail.moveLast();
  w.form.Plot_MouseDown(1, 0, 0, 0);
  ASSERT_EQ(rows(), 3);
  EXPECT_EQ(typeOf(3), "New");
  EXPECT_DOUBLE_EQ(diameterOf(3), 1.5);
  EXPECT_NEAR(vertexX(2) - vertexX(1), 0.2, 1e-9);
}

TEST_F(NewRxClicks, WithSurfaceOneStillNewTheTimersClickPlacesItButAppendsNothing) {
  newRx("in", "New", 1.5);
  w.form.Plot_MouseDown(1, 0, 0, 0);
  EXPECT_TRUE(w.form.Timer1.enabled());
  w.form.Plot_MouseMove(0, 0, 1.0f, -0.5f);
  w.form.Timer1_Timer();
  EXPECT_DOUBLE_EQ(listing(10), 1);
  EXPECT_DOUBLE_EQ(listing(11), -0.5);
  EXPECT_EQ(rows(), 1);
}

// Two rows at the first click, surface 1 still of type "New" (so the drawing stops before it
// and leaves Dia(1) alone): no timer; the diameter scales the view by the layout's aspect.
TEST_F(NewRxClicks, WithoutSurfaceOneAloneTheDiameterSetsTheScaleAndNoTimerRuns) {
  newRx("in", "New", 1.5);
  app::RunSQL(w.state,
              "INSERT INTO [Rx Detail Temp] (RxName, Surf, Type, Medium, Diameter, XDist, R_of_C, Ecc, BVal, CVal, DVal, mAxis) "
              "VALUES ('Built by clicks', 2, 'Flat', 'AIR', 1.5, 0.3, 0, 0, 0, 0, 0, 0)");
  w.form.DataDetail.refresh();
  w.form.Plot_MouseDown(1, 0, 0, 0);
  EXPECT_FALSE(w.form.Timer1.enabled());
  EXPECT_DOUBLE_EQ(listing(4), 1.5);
  EXPECT_NEAR(listing(9), 1.5 * w.state.app.PlotAspect, 1e-6);
  EXPECT_EQ(rows(), 2);  // a "New" row is left: nothing appended
}

}  // namespace
}  // namespace vm::test
