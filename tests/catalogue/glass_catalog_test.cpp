// The glass catalogue window as a model (no display): its lock, sort, editing, Enter across the
// row, and the pick that hands a medium to the surface grid or to the defaults dialog.
#include <gtest/gtest.h>

#include "app/frm_defaults.h"
#include "app/main_grids.h"
#include "app/main_window_form.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/glass_catalog.h"
#include "support/main_window.h"
#include "support/qt_print.h"

namespace vm {
namespace {

using catalogue::FrmGlassCatalog;

class GlassCatalog : public ::testing::Test {
 protected:
  void SetUp() override {
    db().execute("DELETE FROM [Glass Catalog]");
    // Medium, the index at 587.6 nm and at 852.1 nm: the query lists them by name.
    const std::vector<db::Params> rows = {{"AIR", 1.0, 1.0},     {"CAF2", 1.43385, 1.42879}, {"F2", 1.62004, 1.60447},
                                          {"N-BK7", 1.5168, 1.50980}, {"SF11", 1.78472, 1.75629}};
    for (const db::Params& r : rows) db().execute("INSERT INTO [Glass Catalog] (Medium, [587], [852]) VALUES (?, ?, ?)", r);
    test::SurfaceSpec glass = test::Spherical("F2", 25, 50, 0);
    glass.indices = test::RowIndices{1.62, 1.61, 1.63};
    test::SurfaceSpec back = test::Spherical("AIR", 25, -50, 5);
    back.indices = test::RowIndices{1, 1, 1};
    w.show(test::PrescriptionBuilder("Singlet").surface(glass).surface(back));
    app::MainGrids(w.form).DataDetail.refresh();  // the surface grid on surface 1
    catalogue::SetGridExpanded(w.form, true);
  }

  db::Database& db() { return *w.state.app.ProgramDb; }
  FrmGlassCatalog& window() { return catalogue::GlassCatalogWindow(w.state); }
  forms::DataGrid& grid() { return window().DBGridDataGlass; }
  QString currentMedium() { return grid().column(0).value().toString(); }
  QStringList media() {
    QStringList out;
    for (int r = 0; r < grid().rowCount(); ++r) out << grid().cellValue(r, 0).toString();
    return out;
  }
  int rowOf(const QString& medium) { return static_cast<int>(media().indexOf(medium)); }
  QString surfaceMedium() { return db().scalar("SELECT Medium FROM [Rx Detail Temp] WHERE Surf = 1").toString(); }
  Value stored(const QString& medium, const QString& column) {
    return db().scalar("SELECT " + db::quoteName(column) + " FROM [Glass Catalog] WHERE Medium = ?", {medium});
  }
  // Types text into the current cell and leaves it as Tab does.
  bool type(const QString& text) { return grid().userEdit(text) && grid().commitEdit(); }

  test::MainWindow w;
};

// The catalogue opens centred on the main window, wherever the window stands.
TEST_F(GlassCatalog, OpensCentredOnTheMainWindow) {
  app::WindowOf(w.form).move(1500, 900, 24000, 15000);
  catalogue::ShowGlassCatalog(w.state, false);
  ASSERT_TRUE(window().visible());
  ASSERT_LT(window().width(), 24000);
  ASSERT_LT(window().height(), 15000);
  EXPECT_FLOAT_EQ(window().left() + window().width() / 2, 1500 + 12000);
  EXPECT_FLOAT_EQ(window().top() + window().height() / 2, 900 + 7500);
}

TEST_F(GlassCatalog, OpensLockedAndTheLockRefusesEveryTypedChange) {
  catalogue::ShowGlassCatalog(w.state, false);
  ASSERT_TRUE(window().visible());
  EXPECT_EQ(window().caption(), "Glass Catalog");
  EXPECT_EQ(window().cmdUnlock.caption(), "&Unlock");
  EXPECT_FALSE(window().cmdAdd.enabled());
  EXPECT_FALSE(window().cmdDelete.enabled());
  EXPECT_FALSE(window().cmdRefresh.enabled());
  EXPECT_EQ(media(), (QStringList{"AIR", "CAF2", "F2", "N-BK7", "SF11"}));

  grid().setCurrentCell(rowOf("N-BK7"), 11);
  EXPECT_FALSE(grid().userEdit("1.7"));
  grid().setCurrentCell(rowOf("N-BK7"), 0);
  EXPECT_FALSE(grid().userEdit("BK7"));
  grid().setCurrentCell(rowOf("N-BK7") + 1, 0);
  grid().setRow(grid().rowCount());  // the new-record line
  EXPECT_FALSE(grid().userEdit("NEW"));
  EXPECT_DOUBLE_EQ(stored("N-BK7", "587").number(), 1.5168);
  EXPECT_EQ(db().scalar("SELECT count(*) FROM [Glass Catalog]").number(), 5);
  // The lock is the user's: the record set itself (the custom-wavelength computation) writes.
  grid().setRow(rowOf("N-BK7"));
  window().DataGlass.writeField("Calc", Value(1.51));
  EXPECT_DOUBLE_EQ(stored("N-BK7", "Calc").number(), 1.51);

  window().cmdUnlock.press();
  EXPECT_EQ(window().cmdUnlock.caption(), "&Lock");
  EXPECT_TRUE(window().cmdAdd.enabled() && window().cmdDelete.enabled() && window().cmdRefresh.enabled());
  grid().setCol(11);
  EXPECT_TRUE(type("1.51872"));
  EXPECT_DOUBLE_EQ(stored("N-BK7", "587").number(), 1.51872);
  window().cmdUnlock.press();
  EXPECT_EQ(window().cmdUnlock.caption(), "&Unlock");
  EXPECT_FALSE(window().cmdAdd.enabled());

  // Closed unlocked, it opens locked again.
  window().cmdUnlock.press();
  window().cmdClose.press();
  EXPECT_FALSE(window().loaded());
  catalogue::ShowGlassCatalog(w.state, false);
  EXPECT_EQ(window().cmdUnlock.caption(), "&Unlock");
  EXPECT_FALSE(window().cmdDelete.enabled());
  EXPECT_TRUE(w.dialogs.calls().empty()) << w.dialogs.messages().join("|").toStdString();
}

TEST_F(GlassCatalog, APickWritesTheChosenMediumIntoTheSurfaceAndMarksThePrescriptionModified) {
  catalogue::ShowGlassCatalog(w.state, true);
  EXPECT_EQ(w.state.catalogue.PickGlassByIndex, -1);
  EXPECT_EQ(currentMedium(), "F2");  // the surface's medium, the surface grid being shown
  grid().setRow(rowOf("SF11"));
  window().cmdClose.press();
  EXPECT_EQ(surfaceMedium(), "SF11");
  EXPECT_EQ(app::MainGrids(w.form).GridDetail.column(3).value().toString(), "SF11");
  EXPECT_EQ(w.state.catalogue.RxModified, -1);
  EXPECT_EQ(w.state.catalogue.PickGlassByIndex, 0);
  EXPECT_FALSE(window().loaded());

  // Opened for browsing, Close hands nothing back.
  w.state.catalogue.RxModified = 0;
  catalogue::ShowGlassCatalog(w.state, false);
  grid().setRow(rowOf("AIR"));
  window().cmdClose.press();
  EXPECT_EQ(surfaceMedium(), "SF11");
  EXPECT_EQ(w.state.catalogue.RxModified, 0);
}

TEST_F(GlassCatalog, ClosingTheWindowOtherwiseEndsThePickAndHandsNothingBack) {
  catalogue::ShowGlassCatalog(w.state, true);
  grid().setRow(rowOf("CAF2"));
  ASSERT_TRUE(window().unload());  // the title bar's close
  EXPECT_EQ(w.state.catalogue.PickGlassByIndex, 0);
  EXPECT_EQ(surfaceMedium(), "F2");
  EXPECT_EQ(w.state.catalogue.RxModified, 0);
  // The next opening for browsing is no pick either.
  catalogue::ShowGlassCatalog(w.state, false);
  grid().setRow(rowOf("CAF2"));
  window().cmdClose.press();
  EXPECT_EQ(surfaceMedium(), "F2");
  EXPECT_EQ(w.state.catalogue.RxModified, 0);
}

TEST_F(GlassCatalog, ActivationShowsTheSurfacesMediumOnlyWhileTheSurfaceGridIsShown) {
  catalogue::SetGridExpanded(w.form, false);
  catalogue::ShowGlassCatalog(w.state, true);
  EXPECT_EQ(currentMedium(), "AIR");
  window().unload();

  // A medium the catalogue lacks: no row is current, so Close hands nothing back.
  catalogue::SetGridExpanded(w.form, true);
  db().execute("UPDATE [Rx Detail Temp] SET Medium = 'UNOBTAINIUM' WHERE Surf = 1");
  app::MainGrids(w.form).DataDetail.refresh();
  catalogue::ShowGlassCatalog(w.state, true);
  EXPECT_FALSE(window().DataGlass.hasCurrentRecord());
  window().cmdClose.press();
  EXPECT_EQ(surfaceMedium(), "UNOBTAINIUM");
  EXPECT_EQ(w.state.catalogue.RxModified, 0);
  EXPECT_EQ(w.state.catalogue.PickGlassByIndex, 0);
}

// The grid shows [Glass Catalog Query]'s fields in table order; the line columns under the
// lines' captions, their indices to five places (six for 1014 nm, none for the infrared lines).
TEST_F(GlassCatalog, ColumnsShowTheFieldsInTableOrderUnderTheirCaptions) {
  catalogue::ShowGlassCatalog(w.state, false);
  struct Column {
    const char* caption;
    const char* field;
    const char* format;
  } columns[] = {
      {"Medium", "Medium", ""},
      {"Mfg", "Mfg", ""},
      {"Cost", "Cost", ""},
      {"Vd", "Vd", ""},
      {"334.1 UVA", "334", "#0.00000"},
      {"365.0 Cesium i", "365", "#0.00000"},
      {"404.7 Mercury h", "404", "#0.00000"},
      {"435.8 Mercury g", "435", "#0.00000"},
      {"480.0 Cadmium F'", "480", "#0.00000"},
      {"486.1 Hydrogen F", "486", "#0.00000"},
      {"546.1 Mercury e", "546", "#0.00000"},
      {"587.6 Helium d", "587", "#0.00000"},
      {"643.8 Cadmium C'", "643", "#0.00000"},
      {"656.3 Hydrogen C", "656", "#0.00000"},
      {"706.5 Helium r", "706", "#0.00000"},
      {"852.1 Cesium s", "852", "#0.00000"},
      {"1014.0 Mercury t", "1014", "#0.000000"},
      {"1529.6 Mercury IR", "1529", ""},
      {"1970.1 Mercury IR", "1970", ""},
      {"Calc", "Calc", "General Number"},
      {"Wavelength", "Wavelength", ""},
  };
  ASSERT_EQ(grid().columnCount(), static_cast<int>(std::size(columns)));
  for (int k = 0; k < grid().columnCount(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(grid().column(k).caption(), columns[k].caption);
    EXPECT_EQ(grid().column(k).dataField(), columns[k].field);
    EXPECT_EQ(grid().column(k).numberFormat(), columns[k].format);
  }
  EXPECT_EQ(&window().column(app::GlassField::Calc), &grid().column(19));
  EXPECT_EQ(&window().column(app::GlassField::Mfg), &grid().column(1));
}

TEST_F(GlassCatalog, EnterMovesToTheNextColumnUpToColumn16ThenBackToMfg) {
  catalogue::ShowGlassCatalog(w.state, false);
  const std::vector<std::pair<int, int>> moves = {{0, 1}, {4, 5}, {14, 15}, {15, 16}, {16, 1},
                                                  {17, 1}, {18, 1}, {19, 1}, {20, 1}};
  for (const auto& [from, to] : moves) {
    SCOPED_TRACE(from);
    grid().setCol(from);
    int16_t key = 13;
    grid().KeyPress.raise(key);
    EXPECT_EQ(grid().col(), to);
    EXPECT_EQ(key, 13);  // the key goes on to the grid
  }
  // Other keys pass unchanged and stay in their column.
  grid().setCol(5);
  int16_t key = '7';
  grid().KeyPress.raise(key);
  EXPECT_EQ(key, '7');
  EXPECT_EQ(grid().col(), 5);

  // What was typed is stored as Enter moves on.
  window().cmdUnlock.press();
  grid().setCurrentCell(rowOf("F2"), 15);
  ASSERT_TRUE(grid().userEdit("1.6"));
  key = 13;
  grid().KeyPress.raise(key);
  EXPECT_EQ(grid().col(), 16);
  EXPECT_DOUBLE_EQ(stored("F2", "852").number(), 1.6);
}

TEST_F(GlassCatalog, AHeadClickWithShiftOrCtrlSortsDescendingOnceAndRefreshRestoresTheQueryOrder) {
  catalogue::ShowGlassCatalog(w.state, false);
  grid().setRow(rowOf("N-BK7"));
  grid().MouseMove.raise(0, forms::vbShiftMask, 0, 0);
  grid().HeadClick.raise(11);  // 587.6 nm
  EXPECT_EQ(media(), (QStringList{"SF11", "F2", "N-BK7", "CAF2", "AIR"}));
  EXPECT_EQ(currentMedium(), "N-BK7");
  EXPECT_EQ(w.state.catalogue.SortDescending, 0);
  EXPECT_TRUE(w.state.catalogue.SortClause.isEmpty());
  grid().HeadClick.raise(11);
  EXPECT_EQ(media(), (QStringList{"AIR", "CAF2", "N-BK7", "F2", "SF11"}));
  grid().MouseMove.raise(0, forms::vbCtrlMask, 0, 0);
  grid().HeadClick.raise(0);
  EXPECT_EQ(media(), (QStringList{"SF11", "N-BK7", "F2", "CAF2", "AIR"}));
  // The list's header state is its own.
  EXPECT_EQ(w.state.catalogue.HeaderClicked, 0);
  window().cmdRefresh_Click();
  EXPECT_EQ(media(), (QStringList{"AIR", "CAF2", "F2", "N-BK7", "SF11"}));

  window().cmdSort.press();
  EXPECT_EQ(w.dialogs.messages(),
            QStringList{"Click column heading to sort records in ascending order of values in the selected column.\r\n"
                        "Hold down CTRL-key first to sort in descending order."});
}

TEST_F(GlassCatalog, DeleteAsksWithTheMediumAndLeavesTheNewLastRowCurrent) {
  catalogue::ShowGlassCatalog(w.state, false);
  window().cmdUnlock.press();
  grid().setRow(rowOf("SF11"));
  w.dialogs.queueMsgBox(vbNo);
  window().cmdDelete.press();
  EXPECT_EQ(stored("SF11", "587").number(), 1.78472);
  w.dialogs.queueMsgBox(vbYes);
  window().cmdDelete.press();
  for (const auto& call : w.dialogs.calls()) {
    EXPECT_EQ(call.prompt, "Are you sure you want to delete 'SF11' from the Glass Catalog?");
    EXPECT_EQ(call.title, "Verify Deletion");
    EXPECT_EQ(call.flags, vbYesNo | vbQuestion);
  }
  EXPECT_TRUE(stored("SF11", "587").isEmpty());
  EXPECT_EQ(media(), (QStringList{"AIR", "CAF2", "F2", "N-BK7"}));
  EXPECT_EQ(currentMedium(), "N-BK7");
}

TEST_F(GlassCatalog, ANewGlassStartsWithItsNameAndTypedValuesAreChecked) {
  catalogue::ShowGlassCatalog(w.state, false);
  window().cmdUnlock.press();
  window().cmdAdd.press();
  ASSERT_TRUE(grid().onNewRow());
  EXPECT_TRUE(grid().column(0).value().isNull());
  // Not a name first: refused with a message, nothing added.
  grid().setCol(11);
  EXPECT_FALSE(type("1.69"));
  EXPECT_EQ(w.dialogs.messages().value(0), catalogue::kGlassMediumNeeded);
  EXPECT_EQ(db().scalar("SELECT count(*) FROM [Glass Catalog]").number(), 5);
  grid().setCol(0);
  EXPECT_TRUE(type("  LAK9 "));
  EXPECT_FALSE(grid().onNewRow());
  EXPECT_EQ(currentMedium(), "LAK9");
  grid().setCol(11);
  EXPECT_TRUE(type("1.69100"));
  EXPECT_DOUBLE_EQ(stored("LAK9", "587").number(), 1.691);

  // Text where a number belongs, a name another row has (letter case aside), an empty name.
  EXPECT_FALSE(type("1.6x"));
  EXPECT_EQ(w.dialogs.messages().back(), "Please enter a number for 587.6 Helium d.");
  // Numbers no stored field may hold: beyond a Double, too small to read as more than 0, a
  // denormal (the last two used to be stored, as 0 and as the denormal).
  for (const char* bad : {"1e400", "-1e400", "1e-400", "1e-308"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(type(bad));
    EXPECT_EQ(w.dialogs.messages().back(),
              "Please enter 0 or a number from 1E-307 to 1E+308 in size for 587.6 Helium d.");
    EXPECT_DOUBLE_EQ(stored("LAK9", "587").number(), 1.691);
  }
  for (const char* bad : {"inf", "nan", "0x1p-1074"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(type(bad));
    EXPECT_EQ(w.dialogs.messages().back(), "Please enter a number for 587.6 Helium d.");
  }
  grid().setCol(0);
  EXPECT_FALSE(type("f2"));
  EXPECT_EQ(w.dialogs.messages().back(), "The Glass Catalog already holds a medium named 'f2'.");
  EXPECT_FALSE(type(" "));
  EXPECT_EQ(w.dialogs.messages().back(), catalogue::kGlassMediumNeeded);
  EXPECT_DOUBLE_EQ(stored("LAK9", "587").number(), 1.691);
  // A row may change the letter case of its own name.
  EXPECT_TRUE(type("LaK9"));
  EXPECT_DOUBLE_EQ(stored("LaK9", "587").number(), 1.691);
  EXPECT_EQ(db().scalar("SELECT count(*) FROM [Glass Catalog]").number(), 6);
}

// The check that a typed name is not taken reads [Glass Catalog]; when that read fails, the name
// is refused with the reason rather than stored unchecked. Here the linked table is renamed: the
// check finds no table of its name, while the grid's query and its triggers follow the rename and
// could still store the name.
TEST_F(GlassCatalog, ANameThatCannotBeCheckedIsNotStored) {
  catalogue::ShowGlassCatalog(w.state, false);
  window().cmdUnlock.press();
  db().execute("ALTER TABLE lgf.[Glass Catalog] RENAME TO [Glass Catalog Moved]");
  grid().setCurrentCell(rowOf("F2"), 0);
  EXPECT_FALSE(type("F2 NEW"));
  EXPECT_EQ(w.dialogs.messages(), QStringList{"The change could not be stored in the Glass Catalog: no such table: Glass Catalog."});
  db().execute("ALTER TABLE lgf.[Glass Catalog Moved] RENAME TO [Glass Catalog]");
  EXPECT_EQ(media(), (QStringList{"AIR", "CAF2", "F2", "N-BK7", "SF11"}));
  EXPECT_EQ(db().scalar("SELECT count(*) FROM [Glass Catalog] WHERE Medium = 'F2 NEW'").number(), 0);
}

// Another program holds the lens file for writing (an open transaction, as `BEGIN IMMEDIATE;` in
// an sqlite3 shell leaves it): a typed index and a deletion are not stored, and each message
// names the cause.
TEST_F(GlassCatalog, AFileAnotherProgramHoldsIsNamedWhenAChangeCannotBeStored) {
  catalogue::ShowGlassCatalog(w.state, false);
  window().cmdUnlock.press();
  db().setBusyTimeout(50);
  auto other = db::Database::open(w.folder.dataFile());
  other->execute("BEGIN IMMEDIATE");
  grid().setCurrentCell(rowOf("F2"), 11);
  EXPECT_FALSE(type("1.7"));
  grid().setRow(rowOf("SF11"));
  w.dialogs.queueMsgBox(vbYes);
  window().cmdDelete.press();
  other->execute("ROLLBACK");
  EXPECT_EQ(w.dialogs.messages(),
            QStringList({"The change could not be stored in the Glass Catalog: the file is in use by another program.",
                         "Are you sure you want to delete 'SF11' from the Glass Catalog?",
                         "database is locked\r\nThe file is in use by another program."}))
      << w.dialogs.messages().join("|").toStdString();
  EXPECT_DOUBLE_EQ(stored("F2", "587").number(), 1.62004);
  EXPECT_DOUBLE_EQ(stored("SF11", "587").number(), 1.78472);
}

TEST_F(GlassCatalog, TheDefaultsDialogsMediumBoxPicksFromTheCatalogue) {
  app::FrmDefaults defaults(w.state);
  defaults.DBComboMedium.setText("N-BK7");
  defaults.DBComboMedium.DblClick.raise();
  ASSERT_TRUE(window().visible());
  EXPECT_EQ(currentMedium(), "N-BK7");
  grid().setRow(rowOf("CAF2"));
  window().cmdClose.press();
  EXPECT_EQ(defaults.DBComboMedium.text(), "CAF2");
  // The surface grid and the prescription are not touched.
  EXPECT_EQ(surfaceMedium(), "F2");
  EXPECT_EQ(w.state.catalogue.RxModified, 0);
  EXPECT_EQ(w.state.catalogue.PickGlassByIndex, 0);
}

}  // namespace
}  // namespace vm
