// Edit > Insert or Append > Rx: the arming and its two questions, and the completion when the
// library prescription is picked in the list: behind a mirror, from millimetres into inches, and
// the inserts that cannot be done (no surfaces, a surface number beyond 99, a failing statement),
// which say so and leave the working copy as it was.
#include <gtest/gtest.h>

#include <cmath>

#include "app/main_form.h"
#include "catalogue/catalogue_state.h"
#include "optics/trace_state.h"
#include "support/main_window.h"
#include "support/table_dump.h"

using namespace vm;

namespace {

using test::Plane;
using test::PrescriptionBuilder;
using test::Spherical;

const QString kArmQuestion =
    "Click 'OK', then select the RxName of Library Item to insert after\r\nSurface # %1 from the List of Library Items.";

// A lens, a flat mirror 20 behind it and the image plane 30 back.
PrescriptionBuilder Folded() {
  auto with = [](test::SurfaceSpec s, double n) {
    s.indices = test::RowIndices{n, n, n};
    return s;
  };
  return PrescriptionBuilder("Folded")
      .dia1(10)
      .surface(with(Spherical("N-BK7", 20, 50, 0), 1.5))
      .surface(with(Spherical("AIR", 20, -50, 5), 1))
      .surface(with(Plane("Flat", "MIRROR", 40, 20), -1))
      .surface(with(Spherical("AIR", 40, 0, -30), 1));
}

// Two surfaces with every converted field set.
PrescriptionBuilder Library(const QString& name, const QString& units) {
  test::SurfaceSpec front = Spherical("N-BK7", 12, 40, 0);
  front.b = 1e-6;
  front.ydist = 0.5;
  return PrescriptionBuilder(name).units(units).surface(front).surface(Spherical("AIR", 12, -40, 4));
}

class LibraryInsert : public ::testing::Test {
 protected:
  db::Database& db() { return *state_.app.ProgramDb; }
  double value(const char* field, int surf) {
    return db().scalar(QString("SELECT [%1] FROM [Rx Detail Temp] WHERE Surf = ?").arg(field), {surf}).number();
  }
  QStringList working() { return test::DumpTable(db(), "Rx Detail Temp"); }
  void onSurface(int n) {
    catalogue::DetailRowChangeGuard quiet(state_.catalogue);
    form_.DataDetail.setBookmark(n - 1);
    catalogue::SetCurrentSurface(form_, n);
  }
  int listRow(const QString& name) {
    for (int r = 0; r < form_.GridListing.rowCount(); ++r)
      if (form_.GridListing.cellValue(r, 0).toString() == name) return r;
    ADD_FAILURE() << "no list row " << name.toStdString();
    return 0;
  }
  // The user picks a prescription in the list.
  void pick(const QString& name) { form_.GridListing.userMove(listRow(name), 0); }
  // Folded shown and drawn, the insert armed after surface n with OK (and Yes to the question
  // about inserting inside an element, when it comes).
  void arm(int n, bool insideElement) {
    w_.show(Folded());
    state_.catalogue.LoadedRxUnits = "mm";
    form_.DrawRx(0);
    onSurface(n);
    if (insideElement) dialogs_.queueMsgBox(vbYes);
    dialogs_.queueMsgBox(vbOK);
    form_.MenuEditInsert_Click();
    form_.MenuEditInsertLibrary_Click();
    ASSERT_EQ(state_.catalogue.LibInsertAfter, n);
    dialogs_.clear();
  }

  test::MainWindow w_;
  AppState& state_ = w_.state;
  ScriptedDialogs& dialogs_ = w_.dialogs;
  MainForm& form_ = w_.form;
};

TEST_F(LibraryInsert, ArmingLeavesOnlyTheListForThePick) {
  w_.show(Folded());
  form_.DrawRx(0);
  onSurface(2);  // in air: no question about an element
  dialogs_.queueMsgBox(vbOK);
  form_.MenuEditInsert_Click();
  form_.MenuEditInsertLibrary_Click();
  ASSERT_EQ(dialogs_.messages(), QStringList{kArmQuestion.arg(2)});
  EXPECT_EQ(dialogs_.lastFlags(), vbOKCancel);
  const catalogue::CatalogueState& c = state_.catalogue;
  EXPECT_EQ(c.InsertLibraryMode, -1);
  EXPECT_EQ(c.LibInsertAfter, 2);
  EXPECT_EQ(c.RxModified, -1);
  EXPECT_EQ(form_.CommandExpand.caption(), "+");
  EXPECT_TRUE(form_.GridListing.enabled());
  EXPECT_TRUE(form_.MenuView.enabled());
  for (const forms::Control* off : std::initializer_list<const forms::Control*>{
           &form_.MenuEdit, &form_.GridDetail, &form_.MenuFile, &form_.MenuViewvlView, &form_.MenuViewRefresh,
           &form_.MenuViewMove, &form_.MenuViewZoomIn, &form_.MenuViewZoomOut, &form_.MenuViewOptionsReset})
    EXPECT_FALSE(off->enabled()) << off->name().toStdString();
}

TEST_F(LibraryInsert, CancellingTheArmingLeavesNothingPending) {
  w_.show(Folded());
  form_.DrawRx(0);
  onSurface(2);
  dialogs_.queueMsgBox(vbCancel);
  form_.MenuEditInsert_Click();
  form_.MenuEditInsertLibrary_Click();
  EXPECT_EQ(state_.catalogue.InsertLibraryMode, 0);
  EXPECT_EQ(state_.catalogue.LibInsertAfter, 0);
  EXPECT_EQ(state_.catalogue.RxModified, 0);
  EXPECT_FALSE(form_.MenuViewFilter.enabled());
}

TEST_F(LibraryInsert, BehindAMirrorTheInsertedSurfacesAreTurned) {
  Library("Lib", "mm").insert(state_);
  arm(3, true);  // the mirror: "between" question
  ASSERT_EQ(state_.trace.results().direction[3], -1);
  dialogs_.queueMsgBox(vbYes);
  dialogs_.queueMsgBox(vbNo);  // the inserted train is not moved by a click
  pick("Lib");
  EXPECT_EQ(dialogs_.messages(),
            (QStringList{"Insert 'Lib' after Surface # 3", "Move the train defined by Surface # 4?"}));
  // Lib's surfaces are 4 and 5 with R_of_C, BVal, CVal, DVal and XDist negated; the image
  // plane follows as 6.
  EXPECT_DOUBLE_EQ(value("R_of_C", 4), -40);
  EXPECT_DOUBLE_EQ(value("BVal", 4), -1e-6);
  EXPECT_DOUBLE_EQ(value("R_of_C", 5), 40);
  EXPECT_DOUBLE_EQ(value("XDist", 5), -4);
  EXPECT_DOUBLE_EQ(value("YDist", 4), 0.5);  // offsets keep their sign
  EXPECT_DOUBLE_EQ(value("XDist", 6), -30);
  EXPECT_EQ(db().scalar("SELECT count(*) FROM [Rx Detail Temp] WHERE Components = 'Lib'").number(), 2);
  EXPECT_EQ(state_.catalogue.LibInsertAfter, 0);
  EXPECT_EQ(state_.catalogue.RxModified, -1);
}

TEST_F(LibraryInsert, AMillimetreLibraryIntoAnInchPrescription) {
  Library("Lib", "mm").insert(state_);
  arm(2, false);
  state_.catalogue.LoadedRxUnits = "in";
  dialogs_.queueMsgBox(vbYes);
  dialogs_.queueMsgBox(vbYes);  // the inserted train is moved by a click
  pick("Lib");
  // Lengths divided by 25.4; BVal (a length^-3) multiplied by 25.4^3.
  EXPECT_NEAR(value("R_of_C", 3), 40 / 25.4, 1e-12);
  EXPECT_NEAR(value("Diameter", 3), 12 / 25.4, 1e-12);
  EXPECT_NEAR(value("YDist", 3), 0.5 / 25.4, 1e-12);
  EXPECT_NEAR(value("XDist", 4), 4 / 25.4, 1e-12);
  EXPECT_NEAR(value("BVal", 3), 1e-6 * std::pow(25.4, 3), 1e-15);
  EXPECT_DOUBLE_EQ(value("XDist", 5), 20);  // the mirror, moved on by two
}

TEST_F(LibraryInsert, AnInsertThatCannotBeDoneSaysSo) {
  struct Case {
    const char* name;
    std::function<void()> setup;
    QString message;
  };
  const std::vector<Case> cases = {
      {"no surfaces",
       [this] { PrescriptionBuilder("Empty").insert(state_); },
       "'Empty' has no surfaces to insert."},
      {"a surface beyond 99",
       [this] {
         PrescriptionBuilder("Empty").surface(Spherical("AIR", 10, 0, 0)).insert(state_);
         catalogue::SetCurrentSurface(form_, 120);
       },
       "No surfaces can be inserted after Surface # 120: a prescription holds at most 99 surfaces."},
      {"a failing statement",
       [this] {
         PrescriptionBuilder("Empty").surface(Spherical("AIR", 10, 0, 0)).insert(state_);
         db().execute("CREATE TEMP TRIGGER fail BEFORE INSERT ON [Rx Detail Temp] "
                        "BEGIN SELECT RAISE(ABORT, 'injected'); END");
       },
       "The change could not be made: the value does not suit this field. The surfaces are as they were."},
      // Rows another program wrote into the lens file: the lens file's rules hold for an insert
      // as for a load.
      {"surfaces numbered with gaps",
       [this] {
         PrescriptionBuilder("Empty")
             .surface(Spherical("N-BK7", 10, 20, 0))
             .surface(Spherical("AIR", 10, -20, 2))
             .surface(Spherical("AIR", 10, 0, 5))
             .insert(state_);
         db().execute("UPDATE [Rx Detail] SET Surf = CASE Surf WHEN 1 THEN 0 WHEN 2 THEN 1.5 ELSE 3 END "
                      "WHERE RxName = 'Empty'");
       },
       "'Empty' cannot be inserted: its surfaces are numbered 0, 1.5, 3. Surfaces are numbered 1, 2, 3, ... up to "
       "99, each number once and none left out."},
      // Numbers that the conversion to the prescription's units would take beyond what a field
      // holds: a radius beyond a Double in millimetres, a coefficient divided into a denormal.
      {"a radius beyond a Double once converted",
       [this] {
         PrescriptionBuilder("Empty").units("in").surface(Spherical("AIR", 10, 1e307, 0)).insert(state_);
       },
       "The change could not be made: a scaled value would be too large or too small to be stored. The surfaces "
       "are as they were."},
      {"a coefficient too small once converted",
       [this] {
         test::SurfaceSpec s = Spherical("AIR", 10, 20, 0);
         s.d = 1e-300;
         PrescriptionBuilder("Empty").units("in").surface(s).insert(state_);
       },
       "The change could not be made: a scaled value would be too large or too small to be stored. The surfaces "
       "are as they were."},
      {"more than 99 surfaces in all",
       [this] {
         PrescriptionBuilder many("Empty");
         for (int k = 0; k < 96; ++k) many.surface(Spherical(k % 2 ? "AIR" : "N-BK7", 10, 0, k ? 1 : 0));
         many.insert(state_);
       },
       "'Empty' cannot be inserted: with its 96 surfaces 'Folded' would have 100. A prescription has 1 to 99 "
       "surfaces."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    arm(2, false);
    const QStringList rows = working();
    c.setup();
    {
      // The list read again with the new prescription, still on Folded.
      catalogue::ListingRowChangeGuard quiet(state_.catalogue);
      form_.DataListing.refresh();
      form_.DataListing.findFirst([](const db::Recordset& rs) { return rs.value("RxName").toString() == "Folded"; });
    }
    dialogs_.queueMsgBox(vbYes);
    pick("Empty");
    db().execute("DROP TRIGGER IF EXISTS temp.fail");
    EXPECT_EQ(dialogs_.messages(), (QStringList{"Insert 'Empty' after Surface # 2", c.message}));
    EXPECT_EQ(working(), rows);
    EXPECT_EQ(state_.catalogue.LibInsertAfter, 0);
    EXPECT_EQ(state_.catalogue.InsertLibraryMode, 0);
    EXPECT_EQ(form_.GridListing.column(0).text(), "Folded");
    EXPECT_TRUE(form_.MenuEdit.enabled());
    EXPECT_TRUE(form_.GridDetail.enabled());
    dialogs_.clear();
  }
}

}  // namespace
