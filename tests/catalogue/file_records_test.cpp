// The File menu's records on the main window's model: Save (its transaction, its failure, its
// redraw and custom-index step), New Rx, Save As, Delete Rx, Exit and the menu's states.
#include <gtest/gtest.h>

#include "app/main_form.h"
#include "app/program_db.h"
#include "app/settings_state.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/glass_catalog.h"
#include "support/main_window.h"
#include "support/qt_print.h"
#include "display/display_modes.h"

namespace vm {
namespace {

using test::Plane;
using test::PrescriptionBuilder;
using test::Spherical;

// The question New Rx and Exit put when the working copy holds unsaved edits; the tests compare
// message text exactly, so any change to the wording must be made here too.
const QString kSavePrompt = "Save changes to currently displayed Rx?";
// The one message a failed Save shows; both failing-save tests expect the message list to hold
// exactly this entry.
const QString kSaveFailed = "The save operation may not have been successfully completed.";

// Each test starts from the reference plano-convex prescription "PC" shown in a test main window,
// and reaches state, scripted dialogs and form through references into that one window.
class FileRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    w_.show(test::ReferencePlanoConvex());
    // Save starts disabled, so a later enabled Save can only come from the test's own edit.
    form_.MenuFileSave.setEnabled(false);
  }
  // Every [Rx Detail] row of a prescription as text, to tell whether anything changed.
  QStringList surfaces(const QString& name) {
    // Nulls become "<null>" so that a null cell and an empty string differ, and rows come in Surf
    // order so that two snapshots compare entry by entry with QStringList equality.
    QStringList out;
    auto rs = w_.db().query("SELECT * FROM [Rx Detail] WHERE RxName = ? ORDER BY Surf", {name});
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
      QStringList cells;
      for (const Value& v : rs->row()) cells << (v.isNull() ? "<null>" : v.toString());
      out << cells.join('|');
    }
    return out;
  }
  // The user types a radius into the surface grid and leaves the cell.
  void typeRadius(int row, const QString& text) {
    // Column 6 takes the radius; the move to column 7 afterwards is the "leaving the cell" that
    // the tests rely on to commit the typed text.
    form_.GridDetail.userMove(row, 6);
    form_.GridDetail.userEdit(text);
    form_.GridDetail.userMove(row, 7);
  }
  // Column 0 of the listing's current row, used to tell which prescription the list shows.
  QString listName() { return form_.GridListing.column(0).value().toString(); }

  // w_ must stay declared before the three references, because members are initialised in
  // declaration order and the references bind into it.
  test::MainWindow w_;
  AppState& state_ = w_.state;
  ScriptedDialogs& dialogs_ = w_.dialogs;
  MainForm& form_ = w_.form;
};

// Lensmaker's equation for a plano-convex lens with its curved face first: f = R / (n - 1),
// whatever its thickness (the flat face adds no power); the reference lens has n = 1.5.
constexpr double kN = 1.5;

// With R = 60 and n = 1.5 the design focal length is 60 / 0.5 = 120; it is checked both in [Rx]
// and in listing column 3. Dia(1) keeping 25 shows that the header's other fields are written back
// unchanged.
TEST_F(FileRecords, SaveStoresTheEditRedrawsAndRecomputesTheFocalLength) {
  typeRadius(0, "60");
  // -1 marks unsaved edits; a successful save sets it back to 0.
  EXPECT_EQ(state_.catalogue.RxModified, -1);
  ASSERT_TRUE(form_.MenuFileSave.enabled());
  form_.MenuFileSave_Click();
  // Any dialog at all would mean the save reported a problem, and the streamed text shows which
  // one.
  EXPECT_TRUE(dialogs_.calls().empty()) << dialogs_.messages().join("|").toStdString();
  EXPECT_EQ(w_.scalar("SELECT R_of_C FROM [Rx Detail] WHERE RxName = 'PC' AND Surf = 1").number(), 60);
  EXPECT_NEAR(w_.scalar("SELECT [Design FL] FROM [Rx] WHERE RxName = 'PC'").number(), 60 / (kN - 1), 1e-3);
  EXPECT_NEAR(w_.listing(3).number(), 60 / (kN - 1), 1e-3);
  EXPECT_EQ(w_.scalar("SELECT [Dia(1)] FROM [Rx] WHERE RxName = 'PC'").number(), 25);
  EXPECT_FALSE(form_.MenuFileSave.enabled());
  EXPECT_EQ(state_.catalogue.RxModified, 0);
  EXPECT_GT(w_.plot.drawn().size(), 0u);
  EXPECT_EQ(form_.TextSurf.text(), "1");
  // No step of the save, including the redraw and the index step, may be recorded as skipped.
  EXPECT_TRUE(state_.skippedSteps.empty());
}

// The trigger aborts each insert into [Rx Detail], which comes after the old rows were deleted in
// the same save. Equal snapshots before and after therefore show that the deletion was rolled back
// as well.
TEST_F(FileRecords, AFailureMidSaveLeavesTheStoredSurfacesAndTheEditUnsaved) {
  const QStringList before = surfaces("PC");
  typeRadius(0, "60");
  // The surfaces' insert fails after the old rows were deleted.
  w_.db().execute("CREATE TEMP TRIGGER [Fail Save] AFTER INSERT ON [Rx Detail] BEGIN "
               "SELECT RAISE(ABORT, 'disk I/O error'); END");
  // A header edit made before the failing save; [Object Height] still reading 0 afterwards shows
  // that the header update was undone together with the surfaces.
  form_.TextObjectHeight.setText("7");
  form_.MenuFileSave_Click();
  EXPECT_EQ(dialogs_.messages(), QStringList{kSaveFailed});
  EXPECT_EQ(surfaces("PC"), before);
  EXPECT_EQ(w_.scalar("SELECT [Object Height] FROM [Rx] WHERE RxName = 'PC'").number(), 0);
  // Save stays enabled and RxModified stays -1, while [Rx Detail Temp] still holds 60, so the user
  // can simply save again.
  EXPECT_TRUE(form_.MenuFileSave.enabled());
  EXPECT_EQ(state_.catalogue.RxModified, -1);
  EXPECT_EQ(w_.scalar("SELECT R_of_C FROM [Rx Detail Temp] WHERE Surf = 1").number(), 60);  // the edit is kept

  // With the trigger gone and the dialog log cleared, the same click must succeed silently and
  // store the kept edit.
  w_.db().execute("DROP TRIGGER [Fail Save]");
  dialogs_.clear();
  form_.MenuFileSave_Click();
  EXPECT_TRUE(dialogs_.calls().empty());
  EXPECT_EQ(w_.scalar("SELECT R_of_C FROM [Rx Detail] WHERE RxName = 'PC' AND Surf = 1").number(), 60);
  EXPECT_EQ(state_.catalogue.RxModified, 0);
}

TEST_F(FileRecords, SaveWritesUnderTheCurrentPrescriptionWhateverRowTheListShows) {
  // A second prescription to move the list onto.
  PrescriptionBuilder("Other").surface(Spherical("AIR", 10, 0, 0)).insert(state_);
  const QStringList other = surfaces("Other");
  typeRadius(0, "70");
  {
    // The guard lives only for the braces, so the list moves to "Other" without the working copy
    // following it, as the later checks show.
    catalogue::ListingRowChangeGuard quiet(state_.catalogue);
    form_.DataListing.refresh();
    form_.DataListing.findFirst([](const db::Recordset& rs) { return rs.value("RxName").toString() == "Other"; });
  }
  ASSERT_EQ(listName(), "Other");
  // Save must go by the program's current name, not by the list's row: "Other" keeps its rows and
  // PC takes the radius 70.
  form_.MenuFileSave_Click();
  EXPECT_EQ(surfaces("Other"), other);
  EXPECT_EQ(w_.scalar("SELECT R_of_C FROM [Rx Detail] WHERE RxName = 'PC' AND Surf = 1").number(), 70);
  // After saving, the list is brought back to the saved prescription.
  EXPECT_EQ(listName(), "PC");
}

// The working copy's rows name the prescription they belong to: with the program's current name
// another (a load that went wrong half way), neither Save nor Save As stores them, and the file
// keeps both prescriptions as they were.
TEST_F(FileRecords, NeitherSaveNorSaveAsStoresOnePrescriptionsSurfacesUnderAnothersName) {
  PrescriptionBuilder("Other").surface(Spherical("AIR", 10, 0, 0)).insert(state_);
  const QStringList pc = surfaces("PC");
  const QStringList other = surfaces("Other");
  // Name, Object Angle and Dia(1) of every [Rx] row joined into one string, so a header change
  // under any name would alter it.
  const QString records =
      w_.scalar("SELECT group_concat(RxName || [Object Angle] || [Dia(1)], ';') FROM Rx").toString();
  typeRadius(0, "70");
  // The working copy's rows still name PC while the current name says "Other", which is the
  // mismatch under test.
  state_.catalogue.CurRxName = "Other";
  form_.MenuFileSave_Click();
  // Save refuses with the failure message and leaves the edit marked unsaved.
  EXPECT_EQ(dialogs_.messages(), QStringList{kSaveFailed});
  EXPECT_EQ(state_.catalogue.RxModified, -1);
  dialogs_.clear();
  // Save As under "Copy" fails with the general data error, and no Copy rows appear.
  dialogs_.queueInputBox("Copy");
  form_.MenuFileCopy_Click();
  EXPECT_EQ(dialogs_.messages(), QStringList{"An unspecified data error has occurred."});
  EXPECT_EQ(surfaces("PC"), pc);
  EXPECT_EQ(surfaces("Other"), other);
  EXPECT_TRUE(surfaces("Copy").isEmpty());
  EXPECT_EQ(w_.scalar("SELECT group_concat(RxName || [Object Angle] || [Dia(1)], ';') FROM Rx").toString(), records);
  // Under its own name the working copy is stored as ever.
  state_.catalogue.CurRxName = "PC";
  dialogs_.clear();
  form_.MenuFileSave_Click();
  EXPECT_TRUE(dialogs_.calls().empty()) << dialogs_.messages().join("|").toStdString();
  EXPECT_EQ(w_.scalar("SELECT R_of_C FROM [Rx Detail] WHERE RxName = 'PC' AND Surf = 1").number(), 70);
}

TEST_F(FileRecords, SaveRecomputesTheCustomIndicesOnlyForAnotherWavelength) {
  // Saving at a new design wavelength writes 550 into both [Glass Catalog] Wavelength and [Rx]
  // [Design nm].
  form_.ComboDesignNM.setText("550");
  form_.MenuFileSave_Click();
  EXPECT_EQ(w_.scalar("SELECT Wavelength FROM [Glass Catalog] WHERE Medium = 'AIR'").number(), 550);
  EXPECT_EQ(w_.scalar("SELECT [Design nm] FROM [Rx] WHERE RxName = 'PC'").number(), 550);
  // A mark in Calc stays when the wavelength is the same.
  w_.db().execute("UPDATE [Glass Catalog] SET Calc = 9 WHERE Medium = 'N-BK7'");
  form_.MenuFileSave_Click();
  EXPECT_EQ(w_.scalar("SELECT Calc FROM [Glass Catalog] WHERE Medium = 'N-BK7'").number(), 9);
  form_.ComboDesignNM.setText("600");
  form_.MenuFileSave_Click();
  EXPECT_NE(w_.scalar("SELECT Calc FROM [Glass Catalog] WHERE Medium = 'N-BK7'").number(), 9);
}

TEST_F(FileRecords, SaveAsWithTheSameNameOrNoneOnlyBeeps) {
  // Row count taken first, so the test can prove that no copy was made.
  const double rows = w_.scalar("SELECT count(*) FROM [Rx]").number();
  for (const char* answer : {"PC", "  PC  ", ""}) {
    SCOPED_TRACE(answer);
    dialogs_.queueInputBox(answer);
  }
  // The three queued answers are used up in order: the same name, the same name once trimmed, and
  // an empty name.
  for (int k = 0; k < 3; ++k) form_.MenuFileCopy_Click();
  EXPECT_EQ(dialogs_.beepCount(), 3);
  // Six calls in all: each click's input box followed by its beep.
  EXPECT_EQ(dialogs_.calls().size(), 6u);  // three input boxes and three beeps, no message
  EXPECT_EQ(dialogs_.calls()[0].prompt, "Enter a new name for a copy of 'PC'.");
  EXPECT_EQ(w_.scalar("SELECT count(*) FROM [Rx]").number(), rows);
  EXPECT_EQ(state_.catalogue.CurRxName, "PC");
}

TEST_F(FileRecords, TheCopyHasAnEmptyMfgTheStoredHeaderAndTheWorkingSurfaces) {
  // Header fields set before copying, so the test can see which ones the copy keeps, which it
  // clears (Mfg), which it resets (ReadOnly to 0) and which it takes from the current settings
  // (Author).
  w_.db().execute("UPDATE [Rx] SET Mfg = 'Thorlabs', ReadOnly = -1, [Object Height] = 3, Link = 'https://example.org/pc', "
               "[Red nm] = '706.5', [Blue nm] = '404.7', Author = 'Ann' WHERE RxName = 'PC'");
  const QStringList stored = surfaces("PC");
  typeRadius(0, "55");  // unsaved: goes with the copy, not into PC
  // At click time "Copy" clashes with the "COPY" inserted just below, so name clashes ignore
  // letter case and the name is asked for again.
  dialogs_.queueInputBox("Copy");  // taken in another case: asked again
  PrescriptionBuilder("COPY").surface(Spherical("AIR", 10, 0, 0)).insert(state_);
  dialogs_.queueInputBox("copy");
  dialogs_.queueInputBox("A copy of the plano-convex lens, renamed");  // more than 25 characters
  state_.settings.CurAuthor = "Bob";
  form_.MenuFileCopy_Click();
  const QString name = "A copy of the plano-conve";
  // Two clash messages, one for "Copy" and one for "copy"; the second is checked in full.
  ASSERT_EQ(dialogs_.messages().size(), 2);
  EXPECT_EQ(dialogs_.messages()[1],
            "An Rx with name 'copy' already exists in this database.\r\n\r\nEnter a different name.");
  EXPECT_EQ(dialogs_.calls()[1].title, "Name Already in Use");
  auto rs = w_.db().query("SELECT * FROM [Rx] WHERE RxName = ?", {name});
  ASSERT_EQ(rs->recordCount(), 1);
  rs->moveFirst();
  EXPECT_EQ(rs->value("Mfg").toString(), "");
  EXPECT_EQ(rs->value("ReadOnly").number(), 0);
  EXPECT_EQ(rs->value("Object Height").number(), 3);
  EXPECT_EQ(rs->value("Link").toString(), "https://example.org/pc");
  EXPECT_EQ(rs->value("Red nm").toString(), "706.5");
  EXPECT_EQ(rs->value("Blue nm").toString(), "404.7");
  EXPECT_EQ(rs->value("Author").toString(), "Bob");
  // The copy takes the working surfaces, including the unsaved 55, while PC's stored rows stay as
  // they were.
  EXPECT_EQ(w_.scalar("SELECT R_of_C FROM [Rx Detail] WHERE RxName = ? AND Surf = 1", {name}).number(), 55);
  EXPECT_EQ(w_.rowsOf("Rx Detail", name), 2);
  EXPECT_EQ(surfaces("PC"), stored);
  EXPECT_EQ(state_.catalogue.CurRxName, name);
  EXPECT_EQ(listName(), name);
  // The working copy now belongs to the copy, and the copy counts as saved.
  EXPECT_EQ(w_.rowsOf("Rx Detail Temp", name), 2);
  EXPECT_EQ(state_.catalogue.RxModified, 0);
}

TEST_F(FileRecords, DeletingShowsThePreviousRowOrForTheFirstRowTheNext) {
  for (const char* n : {"AAA first", "AAB second"}) PrescriptionBuilder(n).surface(Spherical("AIR", 10, 0, 0)).insert(state_);
  form_.DataListing.refresh();
  const int rows = form_.DataListing.recordCount();
  // The first row.
  state_.catalogue.CurRxName = "AAA first";
  {
    catalogue::ListingRowChangeGuard quiet(state_.catalogue);
    form_.DataListing.moveFirst();
  }
  dialogs_.queueMsgBox(vbYes);
  form_.MenuFileDelete_Click();
  EXPECT_EQ(dialogs_.messages(), QStringList{"Are you sure you want to permanently delete 'AAA first' ?"});
  EXPECT_EQ(dialogs_.calls()[0].title, "Delete Current Rx");
  EXPECT_EQ(dialogs_.calls()[0].flags, vbYesNo | vbQuestion);
  // A delete removes both the [Rx] row and its [Rx Detail] rows.
  EXPECT_EQ(w_.rowsOf("Rx", "AAA first"), 0);
  EXPECT_EQ(w_.rowsOf("Rx Detail", "AAA first"), 0);
  // With the first row deleted, the next one becomes current and is loaded into the working copy;
  // it has one surface.
  EXPECT_EQ(state_.catalogue.CurRxName, "AAB second");
  EXPECT_EQ(listName(), "AAB second");
  EXPECT_EQ(w_.rowsOf("Rx Detail Temp", "AAB second"), 1);
  // The tooltip reports the count refreshed after the delete, one less than before.
  EXPECT_EQ(form_.GridListing.toolTipText(), QString::number(rows - 1) + " Rx Record(s)");
  EXPECT_FALSE(form_.MenuEdit.enabled());
  // Another row: the one before it.
  {
    catalogue::ListingRowChangeGuard quiet(state_.catalogue);
    form_.DataListing.findFirst([](const db::Recordset& rs) { return rs.value("RxName").toString() == "PC"; });
  }
  // The name one row above PC, read before deleting; it must become current once PC is gone.
  const QString before = form_.GridListing.cellValue(form_.GridListing.row() - 1, 0).toString();
  state_.catalogue.CurRxName = "PC";
  dialogs_.clear();
  // No on the confirmation leaves the row; the second click, answered Yes, deletes it.
  dialogs_.queueMsgBox(vbNo);
  form_.MenuFileDelete_Click();
  EXPECT_EQ(w_.rowsOf("Rx", "PC"), 1);  // No keeps it
  dialogs_.queueMsgBox(vbYes);
  form_.MenuFileDelete_Click();
  EXPECT_EQ(w_.rowsOf("Rx", "PC"), 0);
  EXPECT_EQ(state_.catalogue.CurRxName, before);
}

TEST_F(FileRecords, TheLastPrescriptionIsNotDeleted) {
  // Only PC remains, and the refresh lets the list see that.
  w_.db().execute("DELETE FROM [Rx] WHERE RxName <> 'PC'");
  form_.DataListing.refresh();
  form_.MenuFileDelete_Click();
  EXPECT_EQ(dialogs_.messages(), QStringList{"You may not delete the last Rx in the database!"});
  EXPECT_EQ(w_.rowsOf("Rx", "PC"), 1);
}

TEST_F(FileRecords, NewRxMakesOneRowOfEachAndTabsTwiceIntoTheNewRowUnchecked) {
  // "pc" clashes with "PC" regardless of letter case, and OK on the clash message asks for the
  // name again.
  dialogs_.queueInputBox("pc");  // taken: OK asks again
  dialogs_.queueMsgBox(vbOK);
  // The padding is trimmed: the record is stored as "Doublet".
  dialogs_.queueInputBox("  Doublet  ");
  form_.MenuFileNewRx_Click();
  const QStringList m = dialogs_.messages();
  ASSERT_EQ(m.size(), 2) << m.join("|").toStdString();
  EXPECT_EQ(m[0], "An Rx with name 'pc' already exists in this database.\r\n\r\nEnter a different name.");
  // calls run input box, clash message, input box, hint, so index 1 is the clash message and index
  // 3 the hint.
  EXPECT_EQ(dialogs_.calls()[1].flags, vbOKCancel | vbExclamation);
  EXPECT_EQ(m[1],
            "After setting values for Surface #1 in the Rx Detail Grid, click in the plot area\r\n"
            "to set the position of the vertex of Surface # 1.\r\n\r\n"
            "For subsequent surfaces, click anywhere in the plot area to refresh the Rx Drawing.\r\n\r\n"
            "When the Rx is saved, the last surface with Surface Type = 'New' will be deleted.");
  EXPECT_EQ(dialogs_.calls()[3].title, "Velmora Hint #5");
  auto rx = w_.db().query("SELECT * FROM [Rx] WHERE RxName = 'Doublet'");
  ASSERT_EQ(rx->recordCount(), 1);
  rx->moveFirst();
  EXPECT_EQ(rx->value("Units").toString(), "mm");  // the delivered defaults
  EXPECT_EQ(rx->value("Object Medium").toString(), "AIR");
  EXPECT_EQ(rx->value("Design nm").number(), 587.6);
  EXPECT_EQ(rx->value("Object Dist").toString(), "-INF");
  EXPECT_EQ(rx->value("Dia(1)").number(), 0);
  EXPECT_EQ(rx->value("Author").toString(), "Administrator");
  EXPECT_EQ(w_.scalar("SELECT Type FROM [Rx Detail] WHERE RxName = 'Doublet' AND Surf = 1").toString(), "New");
  // The new prescription has one surface, of type "New", in both the stored table and the working
  // copy.
  EXPECT_EQ(w_.scalar("SELECT count(*) FROM [Rx Detail Temp]").number(), 1);
  EXPECT_EQ(state_.catalogue.CurRxName, "Doublet");
  EXPECT_EQ(state_.catalogue.NewRxMode, -1);
  EXPECT_EQ(form_.CommandExpand.caption(), "-");
  // 4 × 284: three rows and the header, at 284 each.
  EXPECT_FLOAT_EQ(form_.GridDetail.height(), 4 * 284);  // 3 rows and the header, Medium preset
  // Two Tabs from the hidden first column: into Surf, which hands on to Type, then on to Medium.
  // Nobody typed into the Type cell of the "New" row, so leaving it asks for nothing.
  EXPECT_EQ(form_.GridDetail.col(), 3);
  EXPECT_FALSE(form_.MenuEdit.enabled());
  EXPECT_FALSE(form_.MenuTrace.enabled());
  // While it is built, the File menu offers neither New Rx nor Save As.
  form_.MenuFile_Click();
  EXPECT_FALSE(form_.MenuFileNewRx.enabled());
  EXPECT_FALSE(form_.MenuFileCopy.enabled());
}

TEST_F(FileRecords, NewRxFailingLeavesNothingHalfMade) {
  const double rx = w_.scalar("SELECT count(*) FROM [Rx]").number();
  // The failing surface insert must also undo the [Rx] insert, so the count of prescriptions stays
  // the same.
  w_.db().execute("CREATE TEMP TRIGGER [Fail New] AFTER INSERT ON [Rx Detail] BEGIN SELECT RAISE(ABORT, 'full'); END");
  dialogs_.queueInputBox("Broken");
  form_.MenuFileNewRx_Click();
  EXPECT_EQ(dialogs_.messages(), QStringList{"An unspecified data error has occurred."});
  EXPECT_EQ(w_.scalar("SELECT count(*) FROM [Rx]").number(), rx);
  EXPECT_EQ(w_.rowsOf("Rx Detail Temp", "PC"), 2);  // the working copy is untouched
  EXPECT_EQ(state_.catalogue.CurRxName, "PC");
  // NewRxMode falls back to 0, so the program is not left in building mode.
  EXPECT_EQ(state_.catalogue.NewRxMode, 0);
}

TEST_F(FileRecords, NewRxAsksToSaveAnEditFirst) {
  typeRadius(0, "65");
  // Cancel stops New Rx and keeps the edit unsaved.
  dialogs_.queueMsgBox(vbCancel);
  form_.MenuFileNewRx_Click();
  EXPECT_EQ(dialogs_.messages(), QStringList{kSavePrompt});
  EXPECT_EQ(dialogs_.calls()[0].flags, vbYesNoCancel);
  EXPECT_EQ(state_.catalogue.RxModified, -1);
  // Yes saves PC first; the empty name that follows then ends New Rx, after the save has already
  // happened.
  dialogs_.queueMsgBox(vbYes);
  dialogs_.queueInputBox("");
  form_.MenuFileNewRx_Click();
  EXPECT_EQ(w_.scalar("SELECT R_of_C FROM [Rx Detail] WHERE RxName = 'PC' AND Surf = 1").number(), 65);
}

TEST_F(FileRecords, ExitRightAfterNewRxDropsTheNewPrescriptionWithoutAQuestion) {
  // With hints suppressed, the only message box is the exit question, which the one queued Yes
  // answers.
  state_.settings.SuppressHints = -1;
  dialogs_.queueInputBox("Scratch");
  form_.MenuFileNewRx_Click();
  ASSERT_EQ(w_.rowsOf("Rx", "Scratch"), 1);
  dialogs_.clear();
  dialogs_.queueMsgBox(vbYes);
  form_.MenuFileExit_Click();
  EXPECT_EQ(dialogs_.messages(), QStringList{"Are you sure you want to exit this application?"});
  EXPECT_TRUE(state_.app.Ended);
  // The database is closed; look at the file again.
  auto file = db::Database::open(state_.app.DataPath + "/Velmora_data.lgf");
  EXPECT_EQ(file->scalar("SELECT count(*) FROM [Rx] WHERE RxName = 'Scratch'").number(), 0);
  EXPECT_EQ(file->scalar("SELECT count(*) FROM [Rx Detail] WHERE RxName = 'Scratch'").number(), 0);
  EXPECT_EQ(file->scalar("SELECT count(*) FROM [Rx] WHERE RxName = 'PC'").number(), 1);
}

TEST_F(FileRecords, ExitSavesAnEditOnYesToTheSaveQuestion) {
  typeRadius(0, "80");
  // The first Yes answers the exit question, the second the save question, in the order the
  // messages are checked.
  dialogs_.queueMsgBox(vbYes);
  dialogs_.queueMsgBox(vbYes);
  form_.MenuFileExit_Click();
  EXPECT_EQ(dialogs_.messages(),
            (QStringList{"Are you sure you want to exit this application?", "Save changes to currently displayed Rx?"}));
  EXPECT_TRUE(state_.app.Ended);
  auto file = db::Database::open(state_.app.DataPath + "/Velmora_data.lgf");
  EXPECT_EQ(file->scalar("SELECT R_of_C FROM [Rx Detail] WHERE RxName = 'PC' AND Surf = 1").number(), 80);
}

TEST_F(FileRecords, TheFileMenuFollowsTheDisplayAndTheSaveState) {
  // Unsaved edits enable Save and disable Trace.
  state_.catalogue.RxModified = -1;
  form_.MenuFile_Click();
  EXPECT_TRUE(form_.MenuFileSave.enabled());
  EXPECT_FALSE(form_.MenuTrace.enabled());  // nothing is traced while Save waits
  // In the trace display these seven File items are off.
  display::SetPlotMode(form_, display::PlotMode::TraceDisplay);
  form_.MenuFile_Click();
  for (forms::MenuItem* item : {&form_.MenuFileNewRx, &form_.MenuFileCopy, &form_.MenuFileDelete,
                                &form_.MenuFileImport, &form_.MenuFileFind, &form_.MenuFileMaintain,
                                &form_.MenuFileLink}) {
    SCOPED_TRACE(item->name().toStdString());
    EXPECT_FALSE(item->enabled());
  }
  display::SetPlotMode(form_, display::PlotMode::LensView);
  // Back in the lens view and saved, the record items, Trace and Edit come back on.
  form_.MenuFileSave_Click();
  form_.MenuFile_Click();
  EXPECT_TRUE(form_.MenuFileNewRx.enabled());
  EXPECT_TRUE(form_.MenuFileDelete.enabled());
  EXPECT_TRUE(form_.MenuTrace.enabled());
  EXPECT_TRUE(form_.MenuEdit.enabled());
}

TEST_F(FileRecords, PickingAMediumInTheCatalogueWritesItIntoTheSurface) {
  catalogue::SetGridExpanded(form_, true);
  // Column 3 is the Medium column of surface 1; a double click there opens the catalogue to pick a
  // medium.
  form_.GridDetail.userMove(0, 3);
  form_.GridDetail.DblClick.raise();  // no window host in a test: the window is a model, shown
  // The cast takes the stored window to be the catalogue window, and the null check stops the test
  // before that pointer is used.
  auto* cat = static_cast<catalogue::FrmGlassCatalog*>(state_.catalogue.glassCatalog.get());
  ASSERT_NE(cat, nullptr);
  EXPECT_TRUE(cat->visible());
  // The catalogue opens on the surface's own glass.
  EXPECT_EQ(cat->DBGridDataGlass.column(0).value().toString(), "N-BK7");  // the surface's own glass
  cat->DataGlass.findFirst([](const db::Recordset& rs) { return rs.value("Medium").toString() == "N-SF5"; });
  // Close writes the chosen medium into the working copy, marks it unsaved, ends the pick and
  // unloads the window.
  cat->cmdClose.press();
  EXPECT_FALSE(cat->loaded());
  EXPECT_EQ(w_.scalar("SELECT Medium FROM [Rx Detail Temp] WHERE Surf = 1").toString(), "N-SF5");
  EXPECT_EQ(state_.catalogue.RxModified, -1);
  EXPECT_EQ(state_.catalogue.PickGlassByIndex, 0);
  // Opened from the File menu alone its Close writes nothing.
  state_.settings.SuppressHints = -1;
  form_.MenuFileOpenGlassCat_Click();
  ASSERT_TRUE(cat->visible());
  cat->DataGlass.moveFirst();
  cat->cmdClose.press();
  // The medium is unchanged, because a catalogue opened from the menu is no pick.
  EXPECT_EQ(w_.scalar("SELECT Medium FROM [Rx Detail Temp] WHERE Surf = 1").toString(), "N-SF5");
}

}  // namespace
}  // namespace vm
