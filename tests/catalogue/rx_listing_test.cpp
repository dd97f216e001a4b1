// Choosing a prescription in the list: the working copy filled in surface order, the boxes and
// menus that follow it, the save prompt with its three answers, the row changes that the handler's
// own moves raise, the completion of a library insert, and the tables behind it all.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/main_form.h"
#include "app/program_db.h"
#include "app/settings_state.h"
#include "app/table_columns.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/rx_listing.h"
#include "optics/trace_state.h"
#include "platform/scripted_dialogs.h"
#include "support/data_folder.h"

using namespace vm;

namespace {

const QString kPrompt = QStringLiteral("Save changes to currently displayed Rx?");

class RxListing : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.open(state_);
    form_ = std::make_unique<MainForm>(state_, app::LayoutSize::Medium);
    state_.app.mainForm = form_.get();
    MainForm& f = *form_;
    f.DataListing.setDatabase(&db());
    f.DataDetail.setDatabase(&db());
    // The listing query, as the window's load builds it for the author "Administrator".
    state_.settings.ListingSQL = QStringLiteral("SELECT * FROM Rx ORDER BY RxName");
    f.DataListing.setRecordSource(state_.settings.ListingSQL);
    f.GridListing.column(6).setNumberFormat(QStringLiteral("#####0.0"));  // as the window's load sets it
    f.ComboDesignNM.Click.connect([this] { ++designClicks_; });
  }
  void TearDown() override { state_.app.mainForm = nullptr; }

  db::Database& db() { return *state_.app.ProgramDb; }
  MainForm& f() { return *form_; }
  catalogue::CatalogueState& cat() { return state_.catalogue; }

  // The list read as the window's load reads it; its first row is loaded.
  void openList() { f().DataListing.refresh(); }

  int rowOf(const QString& name) {
    for (int r = 0; r < f().GridListing.rowCount(); ++r)
      if (f().GridListing.cellValue(r, 0).toString() == name) return r;
    ADD_FAILURE() << "no list row " << name.toStdString();
    return -1;
  }
  // The user clicks the row of a prescription.
  void click(const QString& name) { f().GridListing.userMove(rowOf(name), 0); }
  QString listName() { return f().GridListing.column(0).text(); }

  // A prescription of n surfaces, its [Rx Detail] rows written last surface first, so that the
  // table's own order is not the surface order.
  void addRx(const QString& name, int n, const QString& units = "mm", const Value& designNm = 587.6,
             const QString& dist = "-INF", const Value& red = Value::null(), const Value& blue = Value::null()) {
    app::RunSQL(state_,
                "INSERT INTO [Rx] (RxName, Description, Units, [Design nm], [Object Dist], [Object Medium], "
                "[Object Angle], [Object Height], [Red nm], [Blue nm]) VALUES (?, 'test', ?, ?, ?, 'AIR', 1.5, 0, ?, ?)",
                {name, units, designNm, dist, red, blue});
    for (int s = n; s >= 1; --s)
      app::RunSQL(state_,
                  "INSERT INTO [Rx Detail] (RxName, Surf, Type, Medium, Diameter, R_of_C, Ecc, BVal, CVal, DVal, "
                  "mAxis, XDist, YDist, Components) VALUES (?, ?, 'Sphere', ?, 10, ?, 0, ?, 0, 0, 0, ?, 0, NULL)",
                  {name, s, s % 2 ? "N-BK7" : "AIR", 100.0 * s, 1e-6 * s, s == 1 ? 0.0 : 5.0 * s});
  }

  // The working copy's surfaces in the order its rows were stored.
  std::vector<int> workingSurfs() {
    std::vector<int> out;
    auto rs = db().query("SELECT Surf FROM [Rx Detail Temp] ORDER BY rowid");
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) out.push_back(static_cast<int>(rs->value(0).number()));
    return out;
  }
  double storedR(const QString& name, int surf) {
    return db().scalar("SELECT R_of_C FROM [Rx Detail] WHERE RxName = ? AND Surf = ?", {name, surf}).number();
  }
  double workingR(int surf) {
    return db().scalar("SELECT R_of_C FROM [Rx Detail Temp] WHERE Surf = ?", {surf}).number();
  }
  // The current prescription edited: surface 1's radius changed in the working copy.
  void editWorkingCopy(double r) {
    app::RunSQL(state_, "UPDATE [Rx Detail Temp] SET R_of_C = ? WHERE Surf = 1", {r});
    cat().RxModified = -1;
    f().MenuFileSave.setEnabled(true);
  }

  test::DataFolder folder_;
  ScriptedDialogs dialogs_;
  AppState state_{dialogs_};
  std::unique_ptr<MainForm> form_;
  int designClicks_ = 0;
};

TEST_F(RxListing, EveryLibraryPrescriptionLoadsItsRowsInSurfaceOrder) {
  openList();
  const QString cols = "[" + app::kSurfaceColumns.join("], [") + "]";
  auto names = db().query("SELECT RxName FROM [Rx] ORDER BY RxName DESC");
  int checked = 0;
  for (names->moveFirst(); !names->eof(); names->moveNext(), ++checked) {
    const QString name = names->value(0).toString();
    SCOPED_TRACE(name.toStdString());
    click(name);
    EXPECT_EQ(cat().CurRxName, name);
    EXPECT_EQ(f().caption(), "Velmora " + name);
    auto stored = db().query("SELECT " + cols + " FROM [Rx Detail] WHERE RxName = ? ORDER BY Surf", {name});
    auto work = db().query("SELECT " + cols + " FROM [Rx Detail Temp] ORDER BY rowid");
    ASSERT_EQ(work->recordCount(), stored->recordCount());
    ASSERT_GT(work->recordCount(), 0);
    for (stored->moveFirst(), work->moveFirst(); !stored->eof(); stored->moveNext(), work->moveNext())
      for (int k = 0; k < app::kSurfaceColumns.size(); ++k) EXPECT_EQ(work->value(k), stored->value(k)) << k;
    auto rx = db().query("SELECT * FROM [Rx] WHERE RxName = ?", {name});
    EXPECT_EQ(f().TextObjectDistance.text(), rx->value("Object Dist").toString());
    EXPECT_EQ(f().TextObjectMedium.text(), rx->value("Object Medium").toString());
    EXPECT_EQ(f().TextUnits.text(), rx->value("Units").toString());
    EXPECT_EQ(cat().LoadedRxUnits, rx->value("Units").toString());
    EXPECT_EQ(f().TextSurf.text(), "1");
  }
  EXPECT_EQ(checked, 8);
  EXPECT_TRUE(dialogs_.calls().empty());
}

TEST_F(RxListing, ChoosingARowFillsTheWorkingCopyAndTheBoxes) {
  addRx("A Test", 4);
  openList();
  ASSERT_EQ(listName(), "A Test");  // the first row, loaded by the list's first row change
  click("Cooke Triplet f/4 50mm");
  state_.trace.HintShown = -1;
  f().MenuFileSave.setEnabled(true);
  f().MenuPlot.setEnabled(true);
  click("A Test");
  EXPECT_EQ(workingSurfs(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(workingR(3), 300);
  EXPECT_EQ(db().scalar("SELECT count(*) FROM [Rx Detail Temp] WHERE RxName <> 'A Test'").number(), 0);
  EXPECT_EQ(f().TextObjectDistance.text(), "-INF");
  EXPECT_EQ(f().TextObjectAngle.text(), "1.5");
  EXPECT_EQ(f().TextObjectMedium.text(), "AIR");
  EXPECT_TRUE(f().TextObjectAngle.enabled());
  EXPECT_FALSE(f().TextObjectHeight.enabled());
  EXPECT_EQ(f().ComboDesignNM.listIndex(), 7);
  EXPECT_EQ(f().ComboDesignNM.text(), " 587.6 Helium d");
  EXPECT_EQ(cat().RxModified, 0);
  EXPECT_EQ(state_.trace.HintShown, 0);
  EXPECT_FALSE(f().MenuFileSave.enabled());
  EXPECT_FALSE(f().MenuPlot.enabled());
  EXPECT_TRUE(f().MenuFile.enabled());
  for (int k = 0; k < 21; ++k) EXPECT_EQ(f().GridListing.column(k).locked(), k >= 3 && k <= 7) << k;
}

TEST_F(RxListing, AFiniteObjectEnablesTheHeightBox) {
  addRx("Finite", 2, "mm", 587.6, "-250");
  openList();
  click("Finite");
  EXPECT_TRUE(f().TextObjectHeight.enabled());
  EXPECT_FALSE(f().TextObjectAngle.enabled());
}

// A prescription has at least one surface: one without any is not loaded, and the working copy
// keeps the prescription loaded before.
TEST_F(RxListing, APrescriptionWithoutSurfacesIsNotLoaded) {
  addRx("Bare", 0);
  openList();
  click("Cooke Triplet f/4 50mm");
  const std::vector<int> before = workingSurfs();
  click("Bare");
  EXPECT_EQ(workingSurfs(), before);
  EXPECT_EQ(cat().CurRxName, "Cooke Triplet f/4 50mm");
  EXPECT_EQ(f().caption(), "Velmora");
  EXPECT_TRUE(cat().ShowingNoRx);
  EXPECT_EQ(dialogs_.messages().last(), "'Bare' cannot be loaded: it has no surfaces. A prescription has 1 to 99 surfaces.");
}

TEST_F(RxListing, AnApostropheInTheNameIsJustAName) {
  const QString name = "O'Brien's Doublet";
  addRx(name, 3);
  addRx("O", 1);  // what a name cut at the quote would find
  openList();
  click(name);
  EXPECT_EQ(cat().CurRxName, name);
  EXPECT_EQ(workingSurfs(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(db().scalar("SELECT count(*) FROM [Rx Detail Temp] WHERE RxName = ?", {name}).number(), 3);
  EXPECT_EQ(f().caption(), "Velmora " + name);
}

// The design-wavelength box and the red and blue items follow the stored wavelengths.
struct WavelengthCase {
  const char* label;
  double designNm;
  const char* red;
  const char* blue;
  int entry;           // ComboDesignNM's entry, -1 for a custom wavelength
  const char* text;    // the box's text
  int redItem, blueItem;  // the checked items, -1 for none
};
const WavelengthCase kWavelengths[] = {
    {"listed lines", 587.6, "656.3", "486.1", 7, " 587.6 Helium d", 7, 5},
    {"custom 550 with 706.5 and 435.8", 550, "706.5", "435.8", -1, "550.0", 8, 3},
    {"1014 and 365 written without decimals", 1014, "1970.1", "365", 12, "1014.0 Mercury t ", 12, 1},
    // No item matches, so none is checked by the load; the index refresh then checks and stores
    // the default lines.
    {"lines of no menu give the defaults", 1200.5, "656.30", "999", -1, "1200.5", 7, 5},
};

class RxWavelengths : public RxListing, public ::testing::WithParamInterface<WavelengthCase> {};

TEST_P(RxWavelengths, BoxAndMenusShowTheStoredWavelengths) {
  const WavelengthCase& w = GetParam();
  addRx("W", 2, "mm", w.designNm, "-INF", QString(w.red), QString(w.blue));
  openList();
  click("Cooke Triplet f/4 50mm");
  f().MenuViewOptionsHydrogenRed[0].setChecked(true);
  f().MenuViewOptionsCadmiumBlue[12].setChecked(true);
  designClicks_ = 0;
  click("W");
  EXPECT_EQ(f().ComboDesignNM.listIndex(), w.entry);
  EXPECT_EQ(f().ComboDesignNM.text(), w.text);
  // A listed line is selected, which clicks the box; a custom one is handed to the click by name.
  EXPECT_EQ(designClicks_, w.entry >= 0 ? 1 : 0);
  for (int i = 0; i <= 12; ++i) {
    EXPECT_EQ(f().MenuViewOptionsHydrogenRed[i].checked(), i == w.redItem) << "red " << i;
    EXPECT_EQ(f().MenuViewOptionsCadmiumBlue[i].checked(), i == w.blueItem) << "blue " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RxWavelengths, ::testing::ValuesIn(kWavelengths), [](const auto& info) {
  std::string s;
  for (const char* p = info.param.label; *p; ++p) s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return s;
});

TEST_F(RxListing, AnUnmodifiedPrescriptionIsLeftWithoutAQuestion) {
  openList();
  click("Cooke Triplet f/4 50mm");
  f().MenuFileSave.setEnabled(true);
  click("LA1509 Plano-Convex");
  EXPECT_TRUE(dialogs_.calls().empty());
  EXPECT_EQ(cat().CurRxName, "LA1509 Plano-Convex");
}

// The save prompt when a modified prescription is left.
TEST_F(RxListing, YesSavesTheEditsAndLoadsTheChosenPrescription) {
  const QString a = "Cooke Triplet f/4 50mm", b = "LA1509 Plano-Convex";
  openList();
  click(a);
  const Value aDist = db().scalar("SELECT [Object Dist] FROM Rx WHERE RxName = ?", {a});
  const Value bDist = db().scalar("SELECT [Object Dist] FROM Rx WHERE RxName = ?", {b});
  editWorkingCopy(77.5);
  designClicks_ = 0;
  dialogs_.queueMsgBox(vbYes);
  click(b);
  ASSERT_EQ(dialogs_.messages(), QStringList{kPrompt});
  EXPECT_EQ(dialogs_.calls()[0].flags, vbYesNoCancel);
  EXPECT_EQ(dialogs_.calls()[0].title, "Velmora");
  EXPECT_EQ(storedR(a, 1), 77.5);
  // The saved prescription keeps its own object fields, not those of the row moved to.
  EXPECT_EQ(db().scalar("SELECT [Object Dist] FROM Rx WHERE RxName = ?", {a}), aDist);
  EXPECT_EQ(db().scalar("SELECT [Object Dist] FROM Rx WHERE RxName = ?", {b}), bDist);
  EXPECT_EQ(cat().CurRxName, b);
  EXPECT_EQ(listName(), b);
  EXPECT_EQ(workingR(1), storedR(b, 1));
  EXPECT_EQ(cat().RxModified, 0);
  EXPECT_EQ(designClicks_, 1);  // loaded once
}

TEST_F(RxListing, NoDiscardsTheEdits) {
  const QString a = "Cooke Triplet f/4 50mm", b = "LA1509 Plano-Convex";
  openList();
  click(a);
  const double saved = storedR(a, 1);
  editWorkingCopy(77.5);
  catalogue::SetGridExpanded(f(), true);
  dialogs_.queueMsgBox(vbNo);
  click(b);
  EXPECT_EQ(dialogs_.messages(), QStringList{kPrompt});
  EXPECT_EQ(storedR(a, 1), saved);
  EXPECT_EQ(cat().CurRxName, b);
  EXPECT_EQ(workingR(1), storedR(b, 1));
  EXPECT_EQ(cat().RxModified, 0);
  // Coming back loads the saved rows.
  click(a);
  EXPECT_EQ(workingR(1), saved);
}

// The lens file held by another program when the prescription chosen is read, after No to the
// save question: the current prescription stays, and its edits, which were not let go, are still
// offered for saving; the message says why.
TEST_F(RxListing, ABusyFileKeepsTheCurrentPrescriptionAndItsEditsUnsaved) {
  const QString a = "Cooke Triplet f/4 50mm", b = "LA1509 Plano-Convex";
  openList();
  click(a);
  const double saved = storedR(a, 1);
  editWorkingCopy(77.5);
  db().setBusyTimeout(20);
  dialogs_.queueMsgBox(vbNo);
  {
    auto holder = db::Database::open(folder_.dataFile());
    holder->execute("BEGIN EXCLUSIVE");
    holder->execute("UPDATE [Rx] SET Mfg = Mfg WHERE RxName = ?", {b});
    click(b);
  }
  EXPECT_EQ(dialogs_.messages(),
            (QStringList{kPrompt, "'" + b + "' cannot be loaded: the file is in use by another program."}));
  EXPECT_EQ(cat().CurRxName, a);
  EXPECT_EQ(listName(), a);
  EXPECT_EQ(workingR(1), 77.5);
  EXPECT_EQ(cat().RxModified, -1);
  EXPECT_TRUE(f().MenuFileSave.enabled());
  EXPECT_EQ(storedR(a, 1), saved);
}

TEST_F(RxListing, CancelKeepsTheEditsAndTheCurrentPrescription) {
  const QString a = "Cooke Triplet f/4 50mm", b = "LA1509 Plano-Convex";
  openList();
  click(a);
  const double saved = storedR(a, 1);
  editWorkingCopy(77.5);
  designClicks_ = 0;
  dialogs_.queueMsgBox(vbCancel);
  click(b);
  EXPECT_EQ(dialogs_.messages(), QStringList{kPrompt});  // and nothing else
  EXPECT_EQ(listName(), a);
  EXPECT_EQ(cat().CurRxName, a);
  EXPECT_EQ(workingR(1), 77.5);
  EXPECT_EQ(storedR(a, 1), saved);
  EXPECT_EQ(cat().RxModified, -1);
  EXPECT_EQ(designClicks_, 0);  // nothing reloaded
  EXPECT_EQ(f().caption(), "Velmora " + a);
  // Asked again at the next move, and then saved.
  dialogs_.queueMsgBox(vbYes);
  click(b);
  EXPECT_EQ(dialogs_.messages().size(), 2);
  EXPECT_EQ(storedR(a, 1), 77.5);
  EXPECT_EQ(cat().CurRxName, b);
}

TEST_F(RxListing, WithSaveDisabledTheEditsAreDroppedWithoutAQuestion) {
  const QString a = "Cooke Triplet f/4 50mm", b = "LA1509 Plano-Convex";
  openList();
  click(a);
  const double saved = storedR(a, 1);
  editWorkingCopy(77.5);
  f().MenuFileSave.setEnabled(false);
  click(b);
  EXPECT_TRUE(dialogs_.calls().empty());
  EXPECT_EQ(storedR(a, 1), saved);
  EXPECT_EQ(cat().CurRxName, b);
}

TEST_F(RxListing, NoForANewPrescriptionDeletesIt) {
  addRx("Brand New", 1);
  openList();
  click("Brand New");
  cat().NewRxMode = -1;
  editWorkingCopy(12);
  f().MenuEdit.setEnabled(true);
  dialogs_.queueMsgBox(vbNo);
  click("LA1509 Plano-Convex");
  EXPECT_EQ(db().scalar("SELECT count(*) FROM [Rx] WHERE RxName = 'Brand New'").number(), 0);
  EXPECT_EQ(db().scalar("SELECT count(*) FROM [Rx Detail] WHERE RxName = 'Brand New'").number(), 0);
  EXPECT_EQ(f().DataListing.recordCount(), 8);
  EXPECT_FALSE(f().MenuEdit.enabled());
  EXPECT_EQ(cat().NewRxMode, 0);
  EXPECT_EQ(cat().CurRxName, "LA1509 Plano-Convex");
  EXPECT_EQ(listName(), "LA1509 Plano-Convex");
  EXPECT_EQ(workingR(1), storedR("LA1509 Plano-Convex", 1));
}

TEST_F(RxListing, MovesOfTheListDuringALoadAreNotHandledAgain) {
  // Something run by the load (the redraw writing back, say) re-reads the list and puts it back
  // on the current prescription: each move raises the list's row change inside the outer one.
  openList();
  int rereads = 0;
  f().ComboDesignNM.Click.connect([&] {
    if (rereads++ > 50) return;  // a runaway nesting would stop here, and the count would show it
    f().DataListing.refresh();
    const QString cur = cat().CurRxName;
    f().DataListing.findFirst([&](const db::Recordset& rs) { return rs.value("RxName").toString() == cur; });
  });
  int rowChanges = 0;
  f().GridListing.RowColChange.connect([&](int, int) { ++rowChanges; });
  designClicks_ = 0;
  rereads = 0;
  click("LA1509 Plano-Convex");
  EXPECT_EQ(designClicks_, 1);
  EXPECT_EQ(rereads, 1);
  EXPECT_GE(rowChanges, 2);  // the nested ones were raised, and ignored
  EXPECT_EQ(cat().CurRxName, "LA1509 Plano-Convex");
  EXPECT_EQ(listName(), "LA1509 Plano-Convex");
  EXPECT_EQ(workingR(1), storedR("LA1509 Plano-Convex", 1));
}

TEST_F(RxListing, AHeaderClicksRowChangeDoesNothing) {
  openList();
  click("Cooke Triplet f/4 50mm");
  cat().HeaderClicked = -1;
  cat().ListingSelection = "x";
  click("LA1509 Plano-Convex");
  EXPECT_EQ(cat().HeaderClicked, 0);
  EXPECT_EQ(cat().ListingSelection, "");
  EXPECT_EQ(cat().CurRxName, "Cooke Triplet f/4 50mm");
  click("Newtonian 150mm f/8");
  EXPECT_EQ(cat().CurRxName, "Newtonian 150mm f/8");
}

TEST_F(RxListing, AnEmptyListLoadsNothingAndAsksNothing) {
  const std::vector<int> before = workingSurfs();
  app::RunSQL(state_, "DELETE FROM [Rx]");
  openList();
  EXPECT_EQ(f().DataListing.recordCount(), 0);
  cat().RxModified = -1;
  f().MenuFileSave.setEnabled(true);
  f().GridListing_RowColChange(-1, 0);
  EXPECT_TRUE(dialogs_.calls().empty());
  EXPECT_EQ(workingSurfs(), before);
  EXPECT_EQ(cat().RxModified, -1);
  EXPECT_TRUE(f().MenuFile.enabled());
}

TEST_F(RxListing, RightClickSetsThePopupItemsFromTheSelection) {
  openList();
  f().GridListing.setSelText("  Cooke ");
  f().GridListing_MouseDown(2, 0, 0, 0);
  EXPECT_EQ(cat().ListingSelection, "Cooke");
  EXPECT_TRUE(f().MenuPopupFilterSelection.enabled());
  EXPECT_EQ(f().MenuPopupFilterSelection.caption(), "Filter By &Selection 'Cooke'");
  EXPECT_EQ(f().MenuPopupFilterExclude.caption(), "Filter &Excluding Selection 'Cooke'");
  EXPECT_EQ(f().MenuPopupFilterDelete.caption(), "&Delete All Records Containing Selection 'Cooke'");
  f().GridListing.setSelText("");
  f().GridListing_MouseDown(1, 0, 0, 0);  // the left button does nothing
  EXPECT_EQ(cat().ListingSelection, "Cooke");
  f().GridListing_MouseDown(2, 0, 0, 0);
  EXPECT_FALSE(f().MenuPopupFilterDelete.enabled());
  EXPECT_EQ(f().MenuPopupFilterSelection.caption(), "Filter By &Selection");
  EXPECT_EQ(f().MenuPopupFilterDelete.caption(), "&Delete All Records Containing Selection");
  f().GridListing_MouseMove(0, 1, 0, 0);
  EXPECT_EQ(cat().SortDescending, 1);
}

TEST_F(RxListing, APickedLibraryPrescriptionIsInsertedAfterTheCurrentSurface) {
  addRx("Six", 6, "mm");
  addRx("Two", 2, "in");
  openList();
  click("Six");
  cat().InsertLibraryMode = -1;
  cat().LibInsertAfter = 3;
  cat().RxModified = -1;
  catalogue::SetCurrentSurface(f(), 3);
  dialogs_.queueMsgBox(vbYes);
  dialogs_.queueMsgBox(vbNo);  // the inserted train is not moved by a click
  click("Two");
  EXPECT_EQ(dialogs_.messages(),
            (QStringList{"Insert 'Two' after Surface # 3", "Move the train defined by Surface # 4?"}));
  EXPECT_EQ(dialogs_.calls()[0].flags, vbYesNoCancel);
  auto rs = db().query("SELECT RxName, Surf, R_of_C, Diameter, BVal, Components FROM [Rx Detail Temp] ORDER BY Surf");
  const double expectR[] = {100, 200, 300, 25.4 * 100, 25.4 * 200, 400, 500, 600};
  int k = 0;
  for (rs->moveFirst(); !rs->eof(); rs->moveNext(), ++k) {
    SCOPED_TRACE(k);
    ASSERT_LT(k, 8);
    EXPECT_EQ(rs->value("RxName").toString(), "Six");
    EXPECT_EQ(rs->value("Surf").number(), k + 1);
    EXPECT_NEAR(rs->value("R_of_C").number(), expectR[k], 1e-9);
    const bool inserted = k == 3 || k == 4;
    EXPECT_EQ(rs->value("Components").toString(), inserted ? "Two" : "");
    EXPECT_NEAR(rs->value("Diameter").number(), inserted ? 254 : 10, 1e-9);
    if (inserted) {
      EXPECT_NEAR(rs->value("BVal").number(), 1e-6 * (k - 2) / std::pow(25.4, 3), 1e-18);
    }
  }
  EXPECT_EQ(k, 8);
  EXPECT_EQ(cat().CurRxName, "Six");
  EXPECT_EQ(listName(), "Six");
  EXPECT_EQ(cat().LibInsertAfter, 0);
  EXPECT_EQ(cat().RxModified, -1);
  EXPECT_EQ(cat().SurfRowCount, 2);
}

TEST_F(RxListing, CancellingTheInsertLeavesTheWorkingCopy) {
  addRx("Six", 6, "mm");
  addRx("Two", 2, "in");
  openList();
  click("Six");
  cat().InsertLibraryMode = -1;
  cat().LibInsertAfter = 3;
  cat().RxModified = -1;
  dialogs_.queueMsgBox(vbCancel);
  click("Two");
  EXPECT_EQ(workingSurfs(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(cat().CurRxName, "Six");
  EXPECT_EQ(listName(), "Six");
  EXPECT_EQ(cat().LibInsertAfter, 0);
  EXPECT_EQ(cat().InsertLibraryMode, 0);
  EXPECT_EQ(cat().RxModified, 0);
}

TEST_F(RxListing, ACompletedInsertShowsTheWholeListAgain) {
  addRx("Six", 6, "mm");
  addRx("Two", 2, "in");
  openList();
  const int all = f().DataListing.recordCount();
  click("Six");
  // A filter applied since: the list shows two rows.
  cat().FilterExpr = "[RxName] IN ('Six', 'Two')";
  cat().FilterActive = 0;
  f().DataListing.setRecordSource("SELECT * FROM Rx WHERE RxName IN ('Six', 'Two') ORDER BY RxName");
  {
    catalogue::ListingRowChangeGuard quiet(cat());
    f().DataListing.refresh();
    f().DataListing.findFirst([](const db::Recordset& rs) { return rs.value("RxName").toString() == "Six"; });
  }
  ASSERT_EQ(f().DataListing.recordCount(), 2);
  cat().InsertLibraryMode = -1;
  cat().LibInsertAfter = 3;
  cat().RxModified = -1;
  catalogue::SetCurrentSurface(f(), 3);
  dialogs_.queueMsgBox(vbYes);
  dialogs_.queueMsgBox(vbYes);  // the inserted train is moved by a click
  click("Two");
  EXPECT_EQ(workingSurfs().size(), 8u);
  EXPECT_EQ(f().DataListing.recordSource(), state_.settings.ListingSQL);
  EXPECT_EQ(f().DataListing.recordCount(), all);
  EXPECT_EQ(f().GridListing.toolTipText(), QString::number(all) + " Rx Record(s)");
  EXPECT_TRUE(cat().FilterExpr.isEmpty());
  EXPECT_EQ(cat().FilterActive, 0);
  EXPECT_EQ(listName(), "Six");
  // The inserted surfaces have their indices.
  EXPECT_EQ(db().scalar("SELECT count(*) FROM [Rx Detail Temp] WHERE N IS NULL").number(), 0);
}

// The tables behind the list.
TEST_F(RxListing, NamesAreUniqueWithoutRegardToCase) {
  EXPECT_THROW(app::RunSQL(state_, "INSERT INTO [Rx] (RxName) VALUES (?)", {"COOKE TRIPLET F/4 50MM"}), db::DbError);
  EXPECT_THROW(app::RunSQL(state_, "INSERT INTO [Rx] (RxName) VALUES (?)", {"la1509 plano-convex"}), db::DbError);
  EXPECT_EQ(app::RunSQL(state_, "INSERT INTO [Rx] (RxName) VALUES (?)", {"LA1509 Plano-Convex 2"}), 1);
}

TEST_F(RxListing, DeletingAPrescriptionTakesItsSurfaces) {
  const QString name = "Cooke Triplet f/4 50mm";
  ASSERT_GT(db().scalar("SELECT count(*) FROM [Rx Detail] WHERE RxName = ?", {name}).number(), 0);
  const double others = db().scalar("SELECT count(*) FROM [Rx Detail] WHERE RxName <> ?", {name}).number();
  app::RunSQL(state_, "DELETE FROM [Rx] WHERE RxName = ?", {name});
  EXPECT_EQ(db().scalar("SELECT count(*) FROM [Rx Detail] WHERE RxName = ?", {name}).number(), 0);
  EXPECT_EQ(db().scalar("SELECT count(*) FROM [Rx Detail] WHERE RxName <> ?", {name}).number(), others);
}

TEST_F(RxListing, ColumnOrderOfTheTablesIsKept) {
  struct Table {
    const char* name;
    QStringList columns;
  };
  const Table tables[] = {{"Rx", app::kRxFields},
                          {"Rx Detail", app::kSurfaceColumns},
                          {"Rx Detail Append", app::kSurfaceColumns},
                          {"Rx Detail Temp", app::kWorkingSurfaceColumns}};
  for (const Table& t : tables) {
    SCOPED_TRACE(t.name);
    auto rs = db().query(QStringLiteral("SELECT * FROM [%1] LIMIT 0").arg(t.name));
    EXPECT_EQ(rs->fieldNames(), t.columns);
  }
  EXPECT_EQ(app::kRxFields.size(), 21);
  EXPECT_EQ(app::kSurfaceColumns.size(), 14);
  // The list shows the record column for column.
  for (int k = 0; k < 21; ++k)
    EXPECT_EQ(f().GridListing.column(k).dataField(), app::kRxFields[k]) << k;
}

}  // namespace
