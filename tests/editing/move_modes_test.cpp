// Edit > Move and View > Move Rx: what each command arms, the hints it shows and the controls it
// locks, and the moves the next click applies to the working copy, checked against the
// distances worked by hand and against where the drawing then puts the vertices.
#include <gtest/gtest.h>

#include "app/settings_state.h"
#include "catalogue/catalogue_state.h"
#include "display/display_modes.h"
#include "display/drawing_state.h"
#include "drawing_edit_fixture.h"
#include "editing/editing_state.h"
#include "platform/colors.h"

namespace vm::test {
namespace {

// Expected prompts join their lines with CR LF, so each expected string is built with this
// constant to compare exactly.
const QString kCrLf = "\r\n";

using MoveModes = DrawingEdit;

// Surface 1 has no vertex before it to measure a click from, so Move Surface only shows a prompt
// pointing to Move Train; flags use -1 for set and 0 for clear, and here MoveSurfArmed stays 0 and
// nothing is locked.
TEST_F(MoveModes, MoveSurfaceOnSurfaceOneArmsNothing) {
  selectSurface(1);
  // Cleared first so that the check after the refusal shows the refusal itself does not mark the
  // prescription modified.
  w.state.catalogue.RxModified = 0;
  w.form.MenuEditMoveSurface_Click();
  EXPECT_EQ(w.dialogs.lastPrompt(),
            "Advance the Current Rx Record Pointer to the" + kCrLf + "next surface and select 'Move Train' instead.");
  EXPECT_EQ(w.dialogs.lastTitle(), "Moving Surf #1");
  EXPECT_EQ(w.state.editing.MoveSurfArmed, 0);
  EXPECT_EQ(w.state.catalogue.RxModified, 0);
  EXPECT_TRUE(w.form.MenuFile.enabled());
  // Chosen from the menu: opening Move marks the prescription, the refusal puts the mark back.
  w.form.MenuEditMove_Click();
  // Opening the Edit > Move menu marks the prescription (-1); the refused Move Surface that
  // follows must put RxModified back to 0.
  EXPECT_EQ(w.state.catalogue.RxModified, -1);
  w.form.MenuEditMoveSurface_Click();
  EXPECT_EQ(w.state.catalogue.RxModified, 0);
}

// Arming a surface move records the surface number and its present distance (surface 4 of the
// triplet has D = 2), and makes surface 3 current.
TEST_F(MoveModes, MoveSurfaceArmsTheMoveMakesTheSurfaceBeforeCurrentAndLocksTheWindow) {
  selectSurface(4);
  w.form.MenuEditMoveSurface_Click();
  EXPECT_EQ(w.dialogs.lastPrompt(),
            "Click on the plot to relocate the vertex of Surface 4." + kCrLf + kCrLf + "Click [ - ] to cancel.");
  EXPECT_EQ(w.dialogs.lastTitle(), "Velmora Hint #2");
  EXPECT_EQ(w.state.editing.MoveSurfNo, 4);
  EXPECT_EQ(w.state.editing.MoveSurfArmed, -1);
  EXPECT_FLOAT_EQ(w.state.editing.MoveSurfDist, 2);
  EXPECT_EQ(w.state.editing.MoveSurfReflective, 0);
  // The current surface steps back to 3 because the click is measured from the vertex before the
  // moved surface; both the catalogue pointer and the TextSurf box show it.
  EXPECT_EQ(currentSurface(), 3);
  EXPECT_EQ(w.form.TextSurf.text(), "3");
  // While a move is armed, the File, View and Trace menus and both grids are disabled.
  for (const forms::Control* locked : {static_cast<forms::Control*>(&w.form.MenuFile), static_cast<forms::Control*>(&w.form.MenuView),
                                       static_cast<forms::Control*>(&w.form.MenuTrace), static_cast<forms::Control*>(&w.form.GridDetail),
                                       static_cast<forms::Control*>(&w.form.GridListing)})
    EXPECT_FALSE(locked->enabled()) << locked->name().toStdString();
  // CommandExpand is the [ - ] button the hint names for cancelling, so it must stay usable while
  // the rest is locked; MenuFileSave also stays enabled.
  EXPECT_TRUE(w.form.CommandExpand.enabled());
  EXPECT_TRUE(w.form.MenuFileSave.enabled());
  EXPECT_EQ(w.state.catalogue.RxModified, -1);
  EXPECT_TRUE(w.state.skippedSteps.empty());
}

// Surface 4 (D = 2) clicked 3 ahead of the vertex of surface 3: d = 1, so its distance becomes
// 3 and surface 5's 8 - 1; clicked 1 behind it: d = 3, the distances 5 and 5.
TEST_F(MoveModes, ASurfaceMoveClickPutsTheVertexAtTheClickedPlaceAndKeepsTheSurfacesBehind) {
  // Each case is the x offset of the click from vertex 3 with the distances expected for surfaces
  // 4 and 5. dist4 + dist5 stays 10 in every case, which is what keeps surface 5 in place. x = 0
  // gives no shift, so 2 and 8 are unchanged.
  struct Case {
    double x, dist4, dist5;
  } const cases[] = {{3, 3, 7}, {-1, 5, 5}, {0, 2, 8}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.x);
    // The triplet is reloaded for each case so that one case's move does not carry into the next.
    show(Triplet());
    const double vertex5Before = vertexX(5);
    selectSurface(4);
    w.form.MenuEditMoveSurface_Click();
    // The click lies 0.4 off the axis; on this horizontal axis only x counts, as the expected
    // distances show.
    clickFromVertex(3, k.x, 0.4);
    EXPECT_DOUBLE_EQ(xdist(4), k.dist4);
    EXPECT_DOUBLE_EQ(xdist(5), k.dist5);
    // The neighbours on either side, surfaces 3 and 6, must not change.
    EXPECT_DOUBLE_EQ(xdist(3), 10);
    EXPECT_DOUBLE_EQ(xdist(6), 3);
    // The drawing after the click: surface 4 where the distance says, surface 5 unmoved.
    EXPECT_NEAR(vertexX(4) - vertexX(3), k.dist4, 1e-9);
    EXPECT_NEAR(vertexX(5), vertex5Before, 1e-9);
    // After the click the move is disarmed and MoveSurfNo cleared; the current surface returns to
    // the moved surface 4, and the menus and grids unlock.
    EXPECT_EQ(w.state.editing.MoveSurfArmed, 0);
    EXPECT_EQ(w.state.editing.MoveSurfNo, 0);
    EXPECT_EQ(currentSurface(), 4);
    EXPECT_TRUE(w.form.MenuFile.enabled());
    EXPECT_TRUE(w.form.GridDetail.enabled());
    EXPECT_FALSE(w.form.MenuTrace.enabled());  // the prescription is modified
    EXPECT_TRUE(w.state.skippedSteps.empty());
  }
}

TEST_F(MoveModes, AReflectingSurfaceTakesTheSurfacesBehindAlong) {
  // The row is edited straight in the working table, then redrawn so the mirror is part of the
  // drawing before the move is armed.
  sql("UPDATE [Rx Detail Temp] SET Medium = 'MIRROR' WHERE Surf = 4");
  draw(1);
  selectSurface(4);
  w.form.MenuEditMoveSurface_Click();
  // Move Surface notes the mirror on the moved surface. With it, surface 5 gains d instead of
  // losing it: d = 1, so 4 goes 2 -> 3 and 5 goes 8 -> 9.
  EXPECT_EQ(w.state.editing.MoveSurfReflective, -1);
  clickFromVertex(3, 3, 0);
  EXPECT_DOUBLE_EQ(xdist(4), 3);
  EXPECT_DOUBLE_EQ(xdist(5), 9);
  // The mark stays until the next Move Surface command.
  sql("UPDATE [Rx Detail Temp] SET Medium = 'AIR' WHERE Surf = 4");
  // Changing the medium back does not clear the mark; only arming Move Surface again recomputes
  // it, here to 0.
  EXPECT_EQ(w.state.editing.MoveSurfReflective, -1);
  selectSurface(4);
  w.form.MenuEditMoveSurface_Click();
  EXPECT_EQ(w.state.editing.MoveSurfReflective, 0);
}

// Element 3 (surfaces 3 and 4, D = 10) clicked 12 ahead of the vertex of surface 2: d = 2.
TEST_F(MoveModes, AnElementMoveChangesTheDistancesOfItsFrontAndOfTheSurfaceBehindItOnly) {
  selectSurface(3);
  // The answer to the confirmation box is queued before the command asks it.
  w.dialogs.queueMsgBox(vbYes);
  w.form.MenuEditMoveElement_Click();
  // Two messages appear: the question, then hint #3 for the element move. This is not a surface
  // move, so MoveSurfArmed stays 0.
  ASSERT_EQ(w.dialogs.messages().size(), 2);
  EXPECT_EQ(w.dialogs.messages()[0], "Move the element defined by Surface # 3?");
  EXPECT_EQ(w.dialogs.messages()[1], "Click on the plot to relocate the vertex" + kCrLf +
                                         "of the element defined by Surface # 3" + kCrLf + kCrLf + "Click [ - ] to cancel.");
  EXPECT_EQ(w.dialogs.lastTitle(), "Velmora Hint #3");
  EXPECT_EQ(w.state.editing.MoveElementSurf, 3);
  EXPECT_EQ(w.state.editing.MoveSurfArmed, 0);
  EXPECT_EQ(currentSurface(), 2);
  const double vertex4Before = vertexX(4);
  clickFromVertex(2, 12, 0);
  const double expected[] = {0, 5, 12, 2, 6, 3};
  for (int n = 1; n <= 6; ++n) EXPECT_DOUBLE_EQ(xdist(n), expected[n - 1]) << "surface " << n;
  // The element's back vertex moves by the same d = 2 as its front, so the element moves as one
  // piece.
  EXPECT_NEAR(vertexX(4) - vertex4Before, 2, 1e-9);
  EXPECT_EQ(w.state.editing.MoveElementSurf, 0);
  EXPECT_EQ(currentSurface(), 3);
}

// Answering No to the confirmation shows only that question, arms nothing and leaves the window
// unlocked.
TEST_F(MoveModes, MoveElementDeclinedArmsNothing) {
  selectSurface(3);
  w.dialogs.queueMsgBox(vbNo);
  w.form.MenuEditMoveElement_Click();
  EXPECT_EQ(w.state.editing.MoveElementSurf, 0);
  EXPECT_EQ(w.dialogs.messages().size(), 1);
  EXPECT_TRUE(w.form.MenuFile.enabled());
}

TEST_F(MoveModes, MoveElementOnAnIrisOrAMirrorIsAMoveOfThatSurface) {
  // An iris (radius 0) or a mirror at surface 3 turns Move Element into a plain surface move: hint
  // #2, MoveSurfArmed set, MoveSurfNo 3, and no element recorded.
  for (const char* change : {"UPDATE [Rx Detail Temp] SET Type = 'Iris', R_of_C = 0 WHERE Surf = 3",
                             "UPDATE [Rx Detail Temp] SET Medium = 'MIRROR' WHERE Surf = 3"}) {
    SCOPED_TRACE(change);
    show(Triplet());
    sql(change);
    draw(1);
    selectSurface(3);
    w.dialogs.clear();
    w.form.MenuEditMoveElement_Click();
    EXPECT_EQ(w.dialogs.lastTitle(), "Velmora Hint #2");
    EXPECT_EQ(w.state.editing.MoveSurfArmed, -1);
    EXPECT_EQ(w.state.editing.MoveSurfNo, 3);
    EXPECT_EQ(w.state.editing.MoveElementSurf, 0);
    // The armed move is cancelled with [ - ] before the next case.
    w.form.CommandExpand_Click();  // [ - ] cancels
  }
}

TEST_F(MoveModes, MoveElementBeforeATotalReflectionOrOnTheLastSurfaceIsATrainMove) {
  struct Case {
    const char* change;
    int surf;
  } const cases[] = {{"UPDATE [Rx Detail Temp] SET Medium = 'TIR' WHERE Surf = 4", 3}, {"", 6}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.surf);
    show(Triplet());
    if (*k.change) sql(k.change);
    selectSurface(k.surf);
    w.dialogs.queueMsgBox(vbYes);
    w.form.MenuEditMoveElement_Click();
    EXPECT_EQ(w.dialogs.messages().value(0), "Move the train defined by Surface # " + QString::number(k.surf) + "?");
    EXPECT_EQ(w.dialogs.lastTitle(), "Velmora Hint #4");
    EXPECT_EQ(w.state.editing.MoveTrainSurf, k.surf);
    EXPECT_EQ(w.state.editing.MoveElementSurf, 0);
    // As with the other moves, the surface before the moved one becomes current.
    EXPECT_EQ(currentSurface(), k.surf - 1);
  }
}

// Train 5 (D = 8) clicked 6 ahead of the vertex of surface 4: its distance becomes 6, and only
// that one changes.
TEST_F(MoveModes, ATrainMoveSetsTheDistanceOfItsFirstSurfaceOnly) {
  selectSurface(5);
  w.dialogs.queueMsgBox(vbYes);
  w.form.MenuEditMoveTrain_Click();
  EXPECT_EQ(w.dialogs.messages().value(1), "Click on the plot to relocate the vertex" + kCrLf +
                                               "of the train defined by Surface # 5" + kCrLf + kCrLf +
                                               "Click [ - ] to cancel.");
  EXPECT_EQ(currentSurface(), 4);
  EXPECT_FALSE(w.form.MenuFile.enabled());
  // The gap from surface 5 to 6 is taken before the click; it must be the same after the click.
  const double gap56 = vertexX(6) - vertexX(5);
  clickFromVertex(4, 6, 0);
  const double expected[] = {0, 5, 10, 2, 6, 3};
  for (int n = 1; n <= 6; ++n) EXPECT_DOUBLE_EQ(xdist(n), expected[n - 1]) << "surface " << n;
  EXPECT_NEAR(vertexX(5) - vertexX(4), 6, 1e-9);
  EXPECT_NEAR(vertexX(6) - vertexX(5), gap56, 1e-9);
  EXPECT_EQ(w.state.editing.MoveTrainSurf, 0);
  EXPECT_TRUE(w.form.MenuFile.enabled());
}

// On surface 1 Move Train refuses and points to Move Rx.
TEST_F(MoveModes, MoveTrainOnSurfaceOneRefusesUnlessALibraryInsertCompletes) {
  selectSurface(1);
  w.form.MenuEditMoveTrain_Click();
  EXPECT_EQ(w.dialogs.lastPrompt(), "The Current Rx Record Pointer is at Surface # 1. Select 'Move Rx' instead.");
  EXPECT_EQ(w.state.editing.MoveTrainSurf, 0);
  w.dialogs.clear();
  // While a library insert is pending, Move Train asks about the surface after LibInsertAfter (2 +
  // 1 = 3). It clears InsertLibraryMode even when the answer is No.
  w.state.catalogue.LibInsertAfter = 2;
  w.state.catalogue.InsertLibraryMode = -1;
  w.dialogs.queueMsgBox(vbNo);
  w.form.MenuEditMoveTrain_Click();
  EXPECT_EQ(w.dialogs.messages().value(0), "Move the train defined by Surface # 3?");
  EXPECT_EQ(w.state.catalogue.InsertLibraryMode, 0);
  EXPECT_EQ(w.state.editing.MoveTrainSurf, 0);  // declined
  EXPECT_TRUE(w.form.MenuFile.enabled());
}

// With hints suppressed, Move Surface and View > Move still arm but show no dialog at all. The
// Move Cursor message is the one still shown.
TEST_F(MoveModes, SuppressedHintsArmTheSameAndTheCentringMessageIsAlwaysShown) {
  w.state.settings.SuppressHints = -1;
  selectSurface(4);
  w.form.MenuEditMoveSurface_Click();
  EXPECT_EQ(w.state.editing.MoveSurfArmed, -1);
  w.form.MenuViewMove_Click();
  EXPECT_EQ(w.state.editing.MoveRxArmed, -1);
  EXPECT_TRUE(w.dialogs.calls().empty());
  w.form.MenuEditMoveCursor_Click();
  EXPECT_EQ(w.dialogs.messages(), QStringList{"Right-click on graphic to exactly center the clicked position of the Rx."});
  EXPECT_EQ(w.state.editing.CenterOnCursorArmed, -1);
}

// The origin in listing cells 10 and 11 is reduced by the current vertex: 0.5 - 2 = -1.5 and 0.5 -
// (-1) = 1.5. The vertex is planted straight into the drawing state.
TEST_F(MoveModes, VertexToCenterSubtractsTheVertexFromTheOrigin) {
  setListing(10, 0.5);
  setListing(11, 0.5);
  catalogue::SetCurrentSurface(w.form, 3);
  w.state.drawing.VertexX[3] = 2;
  w.state.drawing.VertexY[3] = -1;
  w.form.MenuEditMoveVertex_Click();
  EXPECT_DOUBLE_EQ(listing(10), -1.5);
  EXPECT_DOUBLE_EQ(listing(11), 1.5);
}

// On the drawn triplet, the current vertex of surface 5 ends at (0, 0) after the command, and
// surface 5 stays current.
TEST_F(MoveModes, VertexToCenterBringsTheCurrentVertexToTheMiddleOfTheDrawing) {
  selectSurface(5);
  ASSERT_GT(std::abs(vertexX(5)), 1);
  w.form.MenuEditMoveVertex_Click();
  EXPECT_NEAR(vertexX(5), 0, 1e-9);
  EXPECT_NEAR(w.state.drawing.VertexY[5], 0, 1e-9);
  EXPECT_EQ(currentSurface(), 5);
}

// Move Rx shows hint #1, makes surface 1 current and locks nothing.
TEST_F(MoveModes, MoveRxPlacesTheVertexOfSurfaceOneAtTheClick) {
  selectSurface(4);
  w.form.MenuEditMove_Click();
  EXPECT_EQ(w.state.catalogue.RxModified, -1);
  w.form.MenuEditMoveRx_Click();
  EXPECT_EQ(w.dialogs.lastPrompt(), "Click in the plot area to relocate the vertex of Surface 1");
  EXPECT_EQ(w.dialogs.lastTitle(), "Velmora Hint #1");
  EXPECT_EQ(currentSurface(), 1);
  EXPECT_TRUE(w.form.MenuFile.enabled());  // nothing locked
  // It works on the black display too.
  display::SetPlotMode(w.form, display::PlotMode::TraceDisplay);
  // A left click (button 1) in trace display mode writes the clicked x and y into the origin cells
  // 10 and 11, so vertex 1 is drawn at the click and the move disarms.
  w.form.Plot_MouseDown(1, 0, -3.0f, 2.0f);
  EXPECT_DOUBLE_EQ(listing(10), -3);
  EXPECT_DOUBLE_EQ(listing(11), 2);
  EXPECT_NEAR(vertexX(1), -3, 1e-6);
  EXPECT_NEAR(w.state.drawing.VertexY[1], 2, 1e-6);
  EXPECT_EQ(w.state.editing.MoveRxArmed, 0);
}

// Surface 1's medium is blanked, which would fail the row check that a click normally runs. With
// nothing armed on the trace display, no message appears and the current surface stays put.
TEST_F(MoveModes, ALeftClickOnTheBlackDisplayWithNothingArmedDoesNothing) {
  display::SetPlotMode(w.form, display::PlotMode::TraceDisplay);
  sql("UPDATE [Rx Detail Temp] SET Medium = NULL WHERE Surf = 1");
  w.state.catalogue.RxModified = 0;
  const std::optional<int> before = w.state.catalogue.CurSurf;
  w.form.Plot_MouseDown(1, 0, 1.0f, 1.0f);
  EXPECT_TRUE(w.dialogs.calls().empty());
  EXPECT_EQ(w.state.catalogue.CurSurf, before);
}

// When a move click is made, the current row (surface 3, the vertex before) is checked. A failed
// check shows its message, puts the grid cursor on the offending column (3, 4 or 6), and leaves
// the move armed, the window locked and the distance unchanged.
TEST_F(MoveModes, TheRowChecksStopTheClickAndLeaveTheMoveArmed) {
  selectSurface(4);
  w.form.MenuEditMoveSurface_Click();
  struct Case {
    const char* change;
    const char* message;
    int column;
  } const cases[] = {
      {"UPDATE [Rx Detail Temp] SET Medium = NULL WHERE Surf = 3", "Enter a medium for this surface!", 3},
      {"UPDATE [Rx Detail Temp] SET Diameter = 0 WHERE Surf = 3", "Enter a diameter for this surface!", 4},
      {"UPDATE [Rx Detail Temp] SET R_of_C = 0 WHERE Surf = 3", "Enter a radius of curvature for this surface.", 6},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.message);
    sql(k.change);
    // The detail recordset is refreshed so the form sees the direct SQL edit.
    w.form.DataDetail.refresh();
    selectSurface(3);
    w.dialogs.clear();
    clickFromVertex(3, 1, 0);
    EXPECT_EQ(w.dialogs.messages(), QStringList{k.message});
    EXPECT_EQ(w.form.GridDetail.col(), k.column);
    EXPECT_EQ(w.state.editing.MoveSurfArmed, -1);
    EXPECT_FALSE(w.form.MenuFile.enabled());
    EXPECT_DOUBLE_EQ(xdist(4), 2);
    // Surface 3 is restored after each case so that only one field is faulty at a time.
    sql("UPDATE [Rx Detail Temp] SET Medium = 'N-BK7', Diameter = 25, R_of_C = 40 WHERE Surf = 3");
  }
  // A Flat with Rc 0 passes.
  sql("UPDATE [Rx Detail Temp] SET Type = 'Flat', R_of_C = 0 WHERE Surf = 3");
  w.form.DataDetail.refresh();
  selectSurface(3);
  w.dialogs.clear();
  clickFromVertex(3, 3, 0);
  EXPECT_TRUE(w.dialogs.calls().empty());
  EXPECT_DOUBLE_EQ(xdist(4), 3);
}

// Insert Surface after surface 3, the new row filled in (distance 1.5) and a click: the new
// surface takes the distance typed and surface 5 (the old 4, at 2) keeps its place, 0.5 behind;
// behind a new mirror everything after it is turned round.
TEST_F(MoveModes, AClickPlacesASurfaceJustInsertedAtItsTypedDistance) {
  // Insert Surface after 3 creates row 4 and arms a surface move on it.
  for (const char* medium : {"AIR", "MIRROR"}) {
    SCOPED_TRACE(medium);
    show(Triplet());
    selectSurface(3);
    w.dialogs.queueMsgBox(vbYes);
    w.form.MenuEditInsertSurface_Click();
    ASSERT_EQ(w.state.editing.InsertedSurf, 4);
    ASSERT_EQ(w.state.editing.MoveSurfArmed, -1);
    // What the user types into the new row, stored as the grid stores a cell it leaves.
    app::RunSQL(w.state, "UPDATE [Rx Detail Temp] SET Type = 'Flat', Medium = ?, Diameter = 25, XDist = 1.5 WHERE Surf = 4",
                {QString(medium)});
    w.state.catalogue.IndicesStale = true;  // as the grid marks a medium typed
    w.form.DataDetail.refresh();
    selectSurface(4);
    w.dialogs.clear();
    // For a just-inserted surface the typed distance 1.5 is used and the click position is
    // ignored. The old surface 4, now 5, keeps its place: 2 - 1.5 = 0.5.
    clickFromVertex(4, 9, 9);  // the pointer plays no part
    EXPECT_TRUE(w.dialogs.calls().empty()) << w.dialogs.messages().join("|").toStdString();
    const bool mirror = QString(medium) == "MIRROR";
    const double sign = mirror ? -1 : 1;
    // Seven surfaces now exist. After a new mirror, every later distance and radius has its sign
    // flipped. The new Flat's radius is 0.
    const double dist[] = {0, 5, 10, 1.5, 0.5 * sign, 8 * sign, 3 * sign};
    const double radius[] = {50, -50, 40, 0, -40 * sign, 30 * sign};
    for (int n = 1; n <= 7; ++n) EXPECT_DOUBLE_EQ(xdist(n), dist[n - 1]) << "surface " << n;
    for (int n = 1; n <= 6; ++n) EXPECT_DOUBLE_EQ(rc(n), radius[n - 1]) << "surface " << n;
    EXPECT_EQ(w.state.editing.InsertedSurf, 0);
    EXPECT_EQ(w.state.editing.MoveSurfArmed, 0);
    EXPECT_EQ(currentSurface(), 4);
  }
}

// The temporary trigger aborts the update of surface 5. Surface 4's distance, written in the same
// change, must be rolled back with it.
TEST_F(MoveModes, AMoveTheDatabaseRefusesHalfwayLeavesEveryDistanceAsItWas) {
  selectSurface(4);
  w.form.MenuEditMoveSurface_Click();
  sql("CREATE TEMP TRIGGER refuse_surface_5 BEFORE UPDATE OF XDist ON [Rx Detail Temp] WHEN NEW.Surf = 5 "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  w.dialogs.clear();
  clickFromVertex(3, 3, 0);
  EXPECT_DOUBLE_EQ(xdist(4), 2);  // the first statement is undone with the second
  EXPECT_DOUBLE_EQ(xdist(5), 8);
  ASSERT_EQ(w.dialogs.messages().size(), 1);
  EXPECT_TRUE(w.dialogs.lastPrompt().startsWith("The change could not be made: "));
  EXPECT_TRUE(w.dialogs.lastPrompt().endsWith(". The surfaces are as they were."));
  // The click still ends: the move is over and the window unlocked.
  EXPECT_EQ(w.state.editing.MoveSurfArmed, 0);
  EXPECT_TRUE(w.form.MenuFile.enabled());
}

// An element's move is one change as well: refused at the surface behind the element, it leaves
// the element's front where it was too (the front's distance is written first).
TEST_F(MoveModes, AnElementMoveRefusedBehindTheElementLeavesItsFrontWhereItWas) {
  selectSurface(3);
  w.dialogs.queueMsgBox(vbYes);
  w.form.MenuEditMoveElement_Click();
  ASSERT_EQ(w.state.editing.MoveElementSurf, 3);
  // Indexed by surface number; slot 0 is unused.
  double before[7] = {};
  for (int n = 1; n <= 6; ++n) before[n] = xdist(n);
  sql("CREATE TEMP TRIGGER refuse_surface_5 BEFORE UPDATE OF XDist ON [Rx Detail Temp] WHEN NEW.Surf = 5 "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  w.dialogs.clear();
  clickFromVertex(2, 12, 0);
  // Every distance, including the element front's 10 that was written before the refused surface
  // 5, must match its value from before the click.
  for (int n = 1; n <= 6; ++n) EXPECT_DOUBLE_EQ(xdist(n), before[n]) << "surface " << n;
  ASSERT_EQ(w.dialogs.messages().size(), 1);
  EXPECT_TRUE(w.dialogs.lastPrompt().startsWith("The change could not be made: "));
  EXPECT_TRUE(w.dialogs.lastPrompt().endsWith(". The surfaces are as they were."));
  EXPECT_EQ(w.state.editing.MoveElementSurf, 0);
}

}  // namespace
}  // namespace vm::test
