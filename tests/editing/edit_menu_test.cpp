// The Edit menu's handlers on the main window model: the items each surface offers, hint 10, the
// submenus that mark the prescription modified, the questions and what a declined one leaves,
// and the commands with their redraws: focal lengths after a flip or a rescale are checked
// against the lensmaker's equation, worked out beside them.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "app/main_form.h"
#include "app/settings_state.h"
#include "catalogue/catalogue_state.h"
#include "display/drawing_state.h"
#include "editing/editing_state.h"
#include "optics/trace_rx.h"
#include "optics/trace_state.h"
#include "support/main_window.h"
#include "support/table_dump.h"

using namespace vm;

namespace {

using test::Plane;
using test::PrescriptionBuilder;
using test::Spherical;

// A lens, an iris, a flat mirror and the image plane behind it, each with its own indices.
PrescriptionBuilder MenuRx() {
  auto with = [](test::SurfaceSpec s, double n) {
    s.indices = test::RowIndices{n, n, n};
    return s;
  };
  return PrescriptionBuilder("Menu")
      .dia1(10)
      .surface(with(Spherical("N-BK7", 20, 50, 0), 1.5))
      .surface(with(Spherical("AIR", 20, -50, 5), 1))
      .surface(with(Plane("Iris", "AIR", 20, 10), 1))
      .surface(with(Plane("Flat", "MIRROR", 40, 20), -1))
      .surface(with(Spherical("AIR", 40, 0, -30), 1));
}

class EditMenu : public ::testing::Test {
 protected:
  void SetUp() override { form_.MenuFileSave.setEnabled(false); }
  db::Database& db() { return *state_.app.ProgramDb; }
  Value scalar(const QString& sql, const db::Params& p = {}) { return db().scalar(sql, p); }
  QStringList working() { return test::DumpTable(db(), "Rx Detail Temp"); }
  // The surface grid on surface n (its row change, which would draw, does not run).
  void onSurface(int n) {
    catalogue::DetailRowChangeGuard quiet(state_.catalogue);
    form_.DataDetail.refresh();
    form_.DataDetail.setBookmark(n - 1);
    catalogue::SetCurrentSurface(form_, n);
  }
  void redraw() { form_.DrawRx(0); }
  double designFL() { return w_.listing(3).number(); }
  double workingValue(const char* field, int surf) {
    return scalar(QString("SELECT [%1] FROM [Rx Detail Temp] WHERE Surf = ?").arg(field), {surf}).number();
  }
  // The paraxial image distance behind the last surface, from a trace of the paraxial ray.
  double backFocus() {
    optics::TraceRx(state_, RayCode::Paraxial, RayCode::StopImaging);
    return state_.trace.ParaxImageZ();
  }

  test::MainWindow w_;
  AppState& state_ = w_.state;
  ScriptedDialogs& dialogs_ = w_.dialogs;
  MainForm& form_ = w_.form;
};

// The eight items the menu enables afresh and then disables by the current surface.
struct Items {
  bool moveSurface, moveElement, moveTrain, deleteElement, flipElement, insert, deleteTrain, flipSurface;
};

TEST_F(EditMenu, TheItemsFollowTheCurrentSurface) {
  w_.show(MenuRx());
  redraw();
  ASSERT_EQ(state_.trace.results().lastSurf, 5);
  struct Case {
    const char* name;
    int surf;
    const char* change;  // SQL run on the working copy first, or nullptr
    double surfCount;
    Items want;
  };
  const std::vector<Case> cases = {
      // Surface 1 begins the glass: no moves of element, train or surface, no Delete Train.
      {"surface 1, glass", 1, nullptr, 5, {false, false, false, true, true, true, false, true}},
      // Surface 1 in air begins no element either.
      {"surface 1 in air", 1, "UPDATE [Rx Detail Temp] SET Medium = 'AIR' WHERE Surf = 1", 5,
       {false, false, false, false, false, true, false, true}},
      {"air behind a lens", 2, nullptr, 5, {true, false, true, false, false, true, true, true}},
      // An iris in air is an element; its flat cannot be flipped.
      {"iris", 3, nullptr, 5, {true, true, true, true, true, true, true, false}},
      {"flat mirror", 4, nullptr, 5, {true, true, true, true, false, true, true, false}},
      // The trace's last surface: no train to move or delete.
      {"last surface traced", 5, nullptr, 5, {true, false, false, false, false, true, false, true}},
      // Nothing can be inserted behind a TIR surface.
      {"TIR", 2, "UPDATE [Rx Detail Temp] SET Medium = 'TIR' WHERE Surf = 2", 5,
       {false, false, true, false, false, false, true, true}},
      {"99 surfaces", 2, nullptr, 99, {true, false, true, false, false, false, true, true}},
      {"98 surfaces", 2, nullptr, 98, {true, false, true, false, false, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w_.show(MenuRx());
    if (c.change) db().execute(c.change);
    onSurface(c.surf);
    state_.drawing.SurfCount = c.surfCount;
    form_.MenuEdit_Click();
    const Items got{form_.MenuEditMoveSurface.enabled(), form_.MenuEditMoveElement.enabled(),
                    form_.MenuEditMoveTrain.enabled(),   form_.MenuEditDeleteElement.enabled(),
                    form_.MenuEditFlipElement.enabled(), form_.MenuEditInsert.enabled(),
                    form_.MenuEditDeleteTrain.enabled(), form_.MenuEditFlipSurface.enabled()};
    EXPECT_EQ(got.moveSurface, c.want.moveSurface) << "Move > Surface";
    EXPECT_EQ(got.moveElement, c.want.moveElement) << "Move > Element";
    EXPECT_EQ(got.moveTrain, c.want.moveTrain) << "Move > Train";
    EXPECT_EQ(got.deleteElement, c.want.deleteElement) << "Delete > Element";
    EXPECT_EQ(got.flipElement, c.want.flipElement) << "Flip > Element";
    EXPECT_EQ(got.insert, c.want.insert) << "Insert or Append";
    EXPECT_EQ(got.deleteTrain, c.want.deleteTrain) << "Delete > Train";
    EXPECT_EQ(got.flipSurface, c.want.flipSurface) << "Flip > Surface";
    // Never disabled here.
    for (const forms::MenuItem* item : {&form_.MenuEditDeleteSurface, &form_.MenuEditFlipRx, &form_.MenuEditMoveRx,
                                        &form_.MenuEditRescale, &form_.MenuEditInsertSurface})
      EXPECT_TRUE(item->enabled()) << item->name().toStdString();
  }
  EXPECT_TRUE(dialogs_.calls().empty()) << dialogs_.messages().join("|").toStdString();
}

TEST_F(EditMenu, WithoutACurrentRowEveryRuleApplies) {
  w_.show(MenuRx());
  db().execute("DELETE FROM [Rx Detail Temp]");
  onSurface(1);
  state_.drawing.SurfCount = 5;
  form_.MenuEdit_Click();
  for (const forms::MenuItem* item : {&form_.MenuEditMoveSurface, &form_.MenuEditMoveElement, &form_.MenuEditMoveTrain,
                                      &form_.MenuEditDeleteElement, &form_.MenuEditFlipElement, &form_.MenuEditInsert,
                                      &form_.MenuEditDeleteTrain, &form_.MenuEditFlipSurface})
    EXPECT_FALSE(item->enabled()) << item->name().toStdString();
}

TEST_F(EditMenu, UndoAndTheTraceMenuFollowSave) {
  w_.show(MenuRx());
  onSurface(2);
  form_.MenuFileSave.setEnabled(true);
  form_.MenuEdit_Click();
  EXPECT_TRUE(form_.MenuEditUndo.enabled());
  EXPECT_FALSE(form_.MenuTrace.enabled());
  form_.MenuFileSave.setEnabled(false);
  form_.MenuEdit_Click();
  EXPECT_FALSE(form_.MenuEditUndo.enabled());
  EXPECT_TRUE(form_.MenuTrace.enabled());
}

TEST_F(EditMenu, OpeningTheMenuBringsUpTheSurfaceGrid) {
  w_.show(MenuRx());
  onSurface(2);
  catalogue::SetGridExpanded(form_, false);
  form_.MenuEdit_Click();
  EXPECT_EQ(form_.CommandExpand.caption(), "-");
  form_.MenuEdit_Click();
  EXPECT_EQ(form_.CommandExpand.caption(), "-");  // already up: left so
}

const QString kHint10 =
    "In order to maintain integrity of manufacturer's data, editing an Rx from a specified 'Mfg' is not "
    "recommended.\r\n\r\nYou should select 'SaveAs' from the 'File' Menu to make a copy of this Rx for editing "
    "purposes.";

TEST_F(EditMenu, Hint10OncePerPrescriptionFromAManufacturer) {
  w_.show(MenuRx());
  onSurface(2);
  form_.MenuEdit_Click();
  EXPECT_TRUE(dialogs_.calls().empty());  // no Mfg
  EXPECT_EQ(state_.trace.HintShown, 0);

  form_.DataListing.writeField("Mfg", "Edmund");
  form_.MenuEdit_Click();
  form_.MenuEdit_Click();
  ASSERT_EQ(dialogs_.messages(), QStringList{kHint10});
  EXPECT_EQ(dialogs_.lastTitle(), "Velmora Hint #10");
  EXPECT_EQ(state_.trace.HintShown, -1);

  // Another prescription loaded clears the flag; with hints suppressed nothing is shown.
  state_.trace.HintShown = 0;
  state_.settings.SuppressHints = -1;
  form_.MenuEdit_Click();
  EXPECT_EQ(dialogs_.messages().size(), 1);
}

TEST_F(EditMenu, TheFlipAndRescaleSubmenusRefineTheirItems) {
  w_.show(MenuRx());
  db().execute("UPDATE [Rx Detail Temp] SET Medium = 'TIR' WHERE Surf = 2");
  onSurface(1);
  form_.MenuEdit_Click();
  ASSERT_TRUE(form_.MenuEditFlipElement.enabled());
  form_.MenuEditFlip_Click();  // the surface after the current one is TIR
  EXPECT_FALSE(form_.MenuEditFlipElement.enabled());
  EXPECT_EQ(form_.DataDetail.bookmark(), 0);

  form_.DataListing.writeField("RelF", 1e11);  // no focal length
  form_.MenuEditRescale_Click();
  EXPECT_TRUE(form_.MenuEditRescaleDiameter.enabled());
  EXPECT_FALSE(form_.MenuEditRescaleFL.enabled());
  EXPECT_FALSE(form_.MenuEditRescaleBoth.enabled());
  form_.DataListing.writeField("RelF", 100.0);
  form_.MenuEditRescale_Click();
  EXPECT_TRUE(form_.MenuEditRescaleFL.enabled());
  EXPECT_TRUE(form_.MenuEditRescaleBoth.enabled());
}

// Each command's first question, answered No, after its submenu was opened: the working copy is
// unchanged and the prescription's mark is what it was before the submenu (the edits made
// before are still offered for saving).
TEST_F(EditMenu, ADeclinedQuestionLeavesTheMarkAsItWas) {
  struct Command {
    const char* question;
    void (MainForm::*submenu)();
    void (MainForm::*command)();
  };
  const std::vector<Command> commands = {
      {"Insert a new surface after Surface # 2 ?", &MainForm::MenuEditInsert_Click,
       &MainForm::MenuEditInsertSurface_Click},
      {"Delete Surface # 2 ?", &MainForm::MenuEditDelete_Click, &MainForm::MenuEditDeleteSurface_Click},
      {"Delete the Element Defined By Surface # 3 ?", &MainForm::MenuEditDelete_Click,
       &MainForm::MenuEditDeleteElement_Click},
      {"Delete all surfaces having a surface number of 2 or greater ?", &MainForm::MenuEditDelete_Click,
       &MainForm::MenuEditDeleteTrain_Click},
      {"Flip Element Defined by Surface # 2 ?", &MainForm::MenuEditFlip_Click, &MainForm::MenuEditFlipElement_Click},
      {"Flip Entire Rx?", &MainForm::MenuEditFlip_Click, &MainForm::MenuEditFlipRx_Click},
      {"Are you sure you want to insert the Library Element between Surface #1 and Surface #2 ?",
       &MainForm::MenuEditInsert_Click, &MainForm::MenuEditInsertLibrary_Click},
  };
  for (const Command& c : commands) {
    for (int16_t before : {int16_t{0}, int16_t{-1}}) {
      SCOPED_TRACE(::testing::Message() << c.question << " / before " << before);
      w_.show(MenuRx());
      const QString q = c.question;
      onSurface(q.contains("Element Defined By") ? 3 : q.contains("between") ? 1 : 2);
      state_.drawing.SurfCount = 5;
      const QStringList rows = working();
      state_.catalogue.RxModified = before;
      dialogs_.clear();
      (form_.*c.submenu)();
      EXPECT_EQ(state_.catalogue.RxModified, -1);
      dialogs_.queueMsgBox(vbNo);
      (form_.*c.command)();
      ASSERT_FALSE(dialogs_.messages().isEmpty());
      EXPECT_EQ(dialogs_.messages().front(), c.question);
      EXPECT_EQ(state_.catalogue.RxModified, before);
      EXPECT_EQ(working(), rows);
      EXPECT_EQ(state_.catalogue.InsertLibraryMode, 0);
    }
  }
}

TEST_F(EditMenu, DeleteTrainOnSurfaceOneIsRefused) {
  w_.show(MenuRx());
  onSurface(1);
  const QStringList rows = working();
  form_.MenuEditDelete_Click();
  form_.MenuEditDeleteTrain_Click();
  EXPECT_EQ(dialogs_.messages(), QStringList{"Cannot Delete Train When Surf #1 is the Current Surface."});
  EXPECT_EQ(working(), rows);
  EXPECT_EQ(state_.catalogue.RxModified, 0);
}

TEST_F(EditMenu, InsertSurfaceArmsThePlacingClick) {
  w_.show(MenuRx());
  onSurface(2);
  state_.editing.MoveSurfReflective = -1;  // left from a Move Surface on a mirror
  dialogs_.queueMsgBox(vbYes);
  form_.MenuEditInsert_Click();
  form_.MenuEditInsertSurface_Click();
  EXPECT_EQ(scalar("SELECT Type FROM [Rx Detail Temp] WHERE Surf = 3").toString(), "New");
  EXPECT_EQ(scalar("SELECT count(*) FROM [Rx Detail Temp]").number(), 6);
  EXPECT_EQ(scalar("SELECT Medium FROM [Rx Detail Temp] WHERE Surf = 4").toString(), "AIR");  // the iris, moved on
  EXPECT_EQ(state_.editing.InsertedSurf, 3);
  EXPECT_EQ(state_.editing.MoveSurfArmed, -1);
  EXPECT_EQ(state_.editing.MoveSurfNo, 3);
  EXPECT_EQ(state_.editing.MoveSurfReflective, 0);
  EXPECT_EQ(state_.catalogue.RxModified, -1);
  EXPECT_EQ(form_.DataDetail.field("Surf").number(), 3);
  const QStringList m = dialogs_.messages();
  ASSERT_FALSE(m.isEmpty());
  EXPECT_EQ(m.front(), "Insert a new surface after Surface # 2 ?");
  EXPECT_EQ(m.back(),
            "Click OK, then change the Surface Type of the 'New' surface by entering the first letter of the Surf "
            "Type required (S for 'sphere', F for 'flat', etc.), then enter remaining surface parameters.\r\n\r\n"
            "Click anywhere in the Plot area to redraw the Rx.\r\n\r\nReminder: You can suppress all Hint Messages "
            "by opening the 'Defaults' Form from the 'View' Menu and checking the appropriate box.");
  EXPECT_EQ(dialogs_.lastTitle(), "Velmora Hint #7");
}

TEST_F(EditMenu, DeletingAMirrorUnfoldsAndRedraws) {
  w_.show(MenuRx());
  redraw();
  onSurface(4);
  dialogs_.clear();
  dialogs_.queueMsgBox(vbYes);
  form_.MenuEditDelete_Click();
  form_.MenuEditDeleteElement_Click();  // a mirror is deleted as a surface
  EXPECT_EQ(dialogs_.messages(), QStringList{"Delete Surface # 4 ?"});
  EXPECT_EQ(dialogs_.calls()[0].flags, vbYesNo | vbQuestion);
  // The image plane 30 back from the mirror comes to 20 + 30 = 50 behind the iris.
  EXPECT_EQ(scalar("SELECT count(*) FROM [Rx Detail Temp]").number(), 4);
  EXPECT_DOUBLE_EQ(workingValue("XDist", 4), 50);
  EXPECT_TRUE(form_.MenuFileSave.enabled());
  EXPECT_FALSE(form_.MenuTrace.enabled());
  EXPECT_EQ(state_.catalogue.RxModified, -1);
  EXPECT_EQ(state_.drawing.SurfCount.number(), 4);  // drawn again
}

// A plano-convex lens: R 50 into N-BK7 (the catalogue's nd = 1.51680, as Schott's data sheet
// gives it), 5 thick, flat behind. Lensmaker's equation: 1/f = (n - 1)(1/R1 - 1/R2), f = 50 /
// 0.5168 whichever face comes first. The back focal distance is f (1 - (n - 1) t / (n R1)):
// shorter with the curved face first, f itself with the flat face first (R1 infinite).
constexpr double kNd = 1.51680;
constexpr double kF = 50 / (kNd - 1);
const double kBackFocusCurvedFirst = kF * (1 - (kNd - 1) * 5 / (kNd * 50));

PrescriptionBuilder PlanoConvex() {
  return PrescriptionBuilder("PCat")
      .dia1(20)
      .objectAtInfinity()
      .surface(Spherical("N-BK7", 25, 50, 0))
      .surface(Plane("Flat", "AIR", 25, 5));
}

TEST_F(EditMenu, FlippingTheElementMovesItsFocusAndUndoBringsItBack) {
  w_.show(PlanoConvex());
  redraw();
  EXPECT_NEAR(designFL(), kF, 1e-4);
  EXPECT_NEAR(backFocus(), kBackFocusCurvedFirst, 1e-4);
  onSurface(1);
  dialogs_.clear();
  dialogs_.queueMsgBox(vbYes);
  form_.MenuEditFlip_Click();
  form_.MenuEditFlipElement_Click();
  EXPECT_EQ(dialogs_.messages().first(), "Flip Element Defined by Surface # 1 ?");
  EXPECT_EQ(scalar("SELECT Type FROM [Rx Detail Temp] WHERE Surf = 1").toString(), "Flat");
  EXPECT_EQ(scalar("SELECT Medium FROM [Rx Detail Temp] WHERE Surf = 1").toString(), "N-BK7");
  EXPECT_DOUBLE_EQ(workingValue("R_of_C", 2), -50);
  EXPECT_DOUBLE_EQ(workingValue("XDist", 2), 5);
  EXPECT_NEAR(designFL(), kF, 1e-4);
  EXPECT_NEAR(backFocus(), kF, 1e-4);
  EXPECT_TRUE(form_.MenuFileSave.enabled());
  EXPECT_EQ(state_.catalogue.RxModified, -1);

  // The flip saved the lens first: Undo returns to it.
  form_.MenuEditUndo_Click();
  EXPECT_DOUBLE_EQ(workingValue("R_of_C", 1), 50);
  EXPECT_NEAR(backFocus(), kBackFocusCurvedFirst, 1e-4);
  EXPECT_FALSE(form_.MenuFileSave.enabled());
  EXPECT_TRUE(form_.MenuTrace.enabled());
  EXPECT_EQ(state_.catalogue.RxModified, 0);
}

TEST_F(EditMenu, FlipElementOnTheLastSurfaceOnlyBeeps) {
  w_.show(test::ReferencePlanoConvex());
  redraw();
  onSurface(2);
  const QStringList rows = working();
  dialogs_.queueMsgBox(vbYes);
  form_.MenuEditFlipElement_Click();
  EXPECT_EQ(dialogs_.beepCount(), 1);
  EXPECT_EQ(working(), rows);
}

TEST_F(EditMenu, FlipRxAsksAboutAMirrorAndWritesTheNewPupil) {
  w_.show(MenuRx());
  redraw();
  const QStringList rows = working();
  dialogs_.queueMsgBox(vbYes);
  dialogs_.queueMsgBox(vbNo);
  form_.MenuEditFlipRx_Click();
  EXPECT_EQ(dialogs_.messages().last(),
            "Flipping an Rx containing tilted or reflective surfaces may yield unpredictable results. Continue?");
  EXPECT_EQ(working(), rows);

  // Without the mirror: reversed, and the list's Dia(1) is the new first surface's diameter.
  w_.show(PlanoConvex());
  db().execute("UPDATE [Rx Detail Temp] SET Diameter = 30 WHERE Surf = 2");
  dialogs_.clear();
  dialogs_.queueMsgBox(vbYes);
  form_.MenuEditFlipRx_Click();
  EXPECT_EQ(dialogs_.messages(), QStringList{"Flip Entire Rx?"});
  EXPECT_EQ(scalar("SELECT Type FROM [Rx Detail Temp] WHERE Surf = 1").toString(), "Flat");
  EXPECT_EQ(scalar("SELECT Medium FROM [Rx Detail Temp] WHERE Surf = 1").toString(), "N-BK7");
  EXPECT_EQ(w_.listing(4).number(), 30);
  EXPECT_NEAR(designFL(), kF, 1e-4);
  EXPECT_NEAR(backFocus(), kF, 1e-4);
}

TEST_F(EditMenu, RescalingChangesTheFocalLengthAsAsked) {
  // Both by the default 2.000, taken with OK: every length doubles, so f = 200.
  w_.show(test::ReferencePlanoConvex());
  redraw();
  dialogs_.queueInputBox("2.000");
  form_.MenuEditRescale_Click();
  form_.MenuEditRescaleBoth_Click();
  EXPECT_EQ(dialogs_.calls(ScriptedDialogs::Kind::InputBox).at(0).defaultText, "2.000");
  EXPECT_EQ(dialogs_.calls(ScriptedDialogs::Kind::InputBox).at(0).title, "Rescaling Design");
  EXPECT_NEAR(designFL(), 200, 1e-6);
  EXPECT_DOUBLE_EQ(workingValue("Diameter", 1), 50);
  EXPECT_TRUE(form_.MenuFileSave.enabled());
  EXPECT_TRUE(form_.MenuEditUndo.enabled());
  EXPECT_EQ(state_.catalogue.RxModified, -1);

  // Focal length 200 to 50: R 25, t 2.5, f = 25 / 0.5 = 50; the apertures stay.
  dialogs_.queueInputBox("50");
  form_.MenuEditRescaleFL_Click();
  EXPECT_NEAR(designFL(), 50, 1e-6);
  EXPECT_DOUBLE_EQ(workingValue("R_of_C", 1), 25);
  EXPECT_DOUBLE_EQ(workingValue("XDist", 2), 2.5);
  EXPECT_DOUBLE_EQ(workingValue("Diameter", 1), 50);

  // Refused without a word: another sign, 0, and what is no factor.
  const QStringList rows = working();
  dialogs_.clear();
  for (const char* entry : {"-50", "0", "", "abc"}) {
    dialogs_.queueInputBox(entry);
    form_.MenuEditRescaleFL_Click();
    dialogs_.queueInputBox(entry);
    form_.MenuEditRescaleBoth_Click();
  }
  dialogs_.queueInputBox("-1");
  form_.MenuEditRescaleBoth_Click();
  EXPECT_EQ(working(), rows);
  EXPECT_TRUE(dialogs_.messages().isEmpty());
}

// A focal length of 0, or so close to 0 that the factor's powers are no numbers, cannot be
// scaled to another one: the user is told so and the working copy stays as it was.
TEST_F(EditMenu, RescalingAFocalLengthOfAbout0SaysWhyNothingChanges) {
  w_.show(test::ReferencePlanoConvex());
  redraw();
  const QStringList rows = working();
  for (double fl : {0.0, 1e-300, -1e-300}) {
    SCOPED_TRACE(fl);
    form_.listing(RxField::DesignFL).setValue(Value(fl));
    ASSERT_EQ(w_.listing(3).number(), fl);
    dialogs_.clear();
    form_.MenuEditRescale_Click();
    ASSERT_TRUE(form_.MenuEditRescaleFL.enabled());
    dialogs_.queueInputBox("50");
    form_.MenuEditRescaleFL_Click();
    EXPECT_EQ(dialogs_.messages(),
              QStringList{"The prescription cannot be rescaled to this focal length: its own focal length is 0 or "
                          "too close to 0 (or the new one too far from it) for the lengths to be scaled. The "
                          "prescription is left as it is."});
    EXPECT_EQ(working(), rows);
  }
}

// A typed factor, focal length or diameter no stored field could hold is told and changes
// nothing; so is a factor whose scaled lengths or coefficients could not be stored (a radius
// scaled beyond a Double, a coefficient divided into a denormal). Such a rescale used to store
// Infinity or a denormal in the working copy without a word.
TEST_F(EditMenu, RescalingToNumbersNoFieldMayHoldChangesNothing) {
  w_.show(test::ReferencePlanoConvex());
  redraw();
  const QString range = "0 or a number from 1E-307 to 1E+308 in size";
  const QStringList rows = working();
  struct Typed {
    const char* entry;
    bool told;  // a number out of range; other text ends the command without a word
  };
  for (const Typed& t : {Typed{"1e400", true}, Typed{"-1e400", true}, Typed{"1e-400", true}, Typed{"1e-308", true},
                         Typed{"inf", false}, Typed{"nan", false}, Typed{"0x1p-1074", false}}) {
    SCOPED_TRACE(t.entry);
    dialogs_.clear();
    dialogs_.queueInputBox(t.entry);
    form_.MenuEditRescaleBoth_Click();
    dialogs_.queueInputBox(t.entry);
    form_.MenuEditRescaleFL_Click();
    dialogs_.queueInputBox(t.entry);
    form_.MenuEditRescaleDiameter_Click();
    EXPECT_EQ(dialogs_.messages(),
              t.told ? QStringList({"Please enter " + range + " for the scaling factor.",
                                    "Please enter " + range + " for the new focal length.",
                                    "Please enter " + range + " for the new diameter."})
                     : QStringList{});
    EXPECT_EQ(working(), rows);
  }
  const QString notMade =
      "The change could not be made: a scaled value would be too large or too small to be stored. The surfaces are "
      "as they were.";
  struct Scaled {
    const char* what;
    const char* set;  // SQL on the working copy before the rescale
    const char* factor;
  };
  for (const Scaled& c : {Scaled{"a radius beyond a Double", "R_of_C = 1e300", "1e10"},
                          Scaled{"a coefficient into a denormal", "BVal = 1e-300", "1000"},
                          Scaled{"a factor whose seventh power is 0", "R_of_C = R_of_C", "1e-50"},
                          Scaled{"a factor whose seventh power is beyond a Double", "R_of_C = R_of_C", "1e50"}}) {
    SCOPED_TRACE(c.what);
    db().execute(QStringLiteral("UPDATE [Rx Detail Temp] SET %1 WHERE Surf = 1").arg(c.set));
    const QStringList before = working();
    dialogs_.clear();
    dialogs_.queueInputBox(c.factor);
    form_.MenuEditRescaleBoth_Click();
    EXPECT_EQ(dialogs_.messages(), QStringList{notMade});
    EXPECT_EQ(working(), before);
    db().execute("UPDATE [Rx Detail Temp] SET R_of_C = 50, BVal = 0 WHERE Surf = 1");
  }
}

TEST_F(EditMenu, RescalingTheDiameterScalesTheApertures) {
  // A new diameter of -40 is 40: the apertures scaled by 40 / Dia(1), nothing else.
  w_.show(test::ReferencePlanoConvex());
  redraw();
  const double r = workingValue("R_of_C", 1);
  const double dia1 = w_.listing(4).number();
  ASSERT_GT(dia1, 0);
  dialogs_.queueInputBox("-40");
  form_.MenuEditRescaleDiameter_Click();
  EXPECT_EQ(dialogs_.calls(ScriptedDialogs::Kind::InputBox).at(0).prompt, "Enter New Diameter for Surface #1.");
  EXPECT_DOUBLE_EQ(workingValue("Diameter", 1), 25 * 40 / dia1);
  EXPECT_DOUBLE_EQ(workingValue("Diameter", 2), 25 * 40 / dia1);
  EXPECT_DOUBLE_EQ(workingValue("R_of_C", 1), r);
  EXPECT_DOUBLE_EQ(workingValue("XDist", 2), 5);
  const QStringList rows = working();
  for (const char* entry : {"", "abc", "0"}) {
    dialogs_.queueInputBox(entry);
    form_.MenuEditRescaleDiameter_Click();
  }
  EXPECT_EQ(working(), rows);
}

TEST_F(EditMenu, UndoReloadsThePrescriptionBeingEdited) {
  PrescriptionBuilder("Other").surface(Spherical("N-BK7", 20, 80, 0)).surface(Plane("Flat", "AIR", 20, 3)).insert(state_);
  w_.show(test::ReferencePlanoConvex());
  db().execute("UPDATE [Rx Detail Temp] SET R_of_C = 70 WHERE Surf = 1");
  {
    // The list moved to another row without loading it.
    catalogue::ListingRowChangeGuard quiet(state_.catalogue);
    form_.DataListing.refresh();
    form_.DataListing.findFirst([](const db::Recordset& rs) { return rs.value("RxName").toString() == "Other"; });
  }
  form_.MenuEditUndo_Click();
  EXPECT_DOUBLE_EQ(workingValue("R_of_C", 1), 50);
  EXPECT_EQ(scalar("SELECT count(*) FROM [Rx Detail Temp] WHERE RxName = 'PC'").number(), 2);
}

// A statement refused by the database (here by a trigger, which the engine reports as a refused
// value): the user's words for it.
const QString kEditFailed =
    "The change could not be made: the value does not suit this field. The surfaces are as they were.";

TEST_F(EditMenu, AFailingEditIsUndoneAndSaysSo) {
  w_.show(MenuRx());
  redraw();
  onSurface(2);
  const QStringList rows = working();
  form_.MenuFileSave.setEnabled(false);
  db().execute("CREATE TEMP TRIGGER fail BEFORE UPDATE OF Surf ON [Rx Detail Temp] "
               "BEGIN SELECT RAISE(ABORT, 'injected'); END");
  dialogs_.clear();
  dialogs_.queueMsgBox(vbYes);
  form_.MenuEditDelete_Click();
  form_.MenuEditDeleteSurface_Click();
  EXPECT_EQ(dialogs_.messages(),
            (QStringList{"Delete Surface # 2 ?", kEditFailed}));
  EXPECT_EQ(working(), rows);
  EXPECT_EQ(state_.catalogue.RxModified, 0);
  EXPECT_FALSE(form_.MenuFileSave.enabled());
}

}  // namespace
