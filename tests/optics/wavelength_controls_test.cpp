// The design-wavelength box and the red and blue line items of the main window, with the
// index update they drive (working copy and glass catalogue in a fresh data folder), and the
// value a line's caption stands for.
#include <gtest/gtest.h>

#include <cmath>

#include "app/main_form.h"
#include "app/program_db.h"
#include "catalogue/catalogue_state.h"
#include "display/display_modes.h"
#include "optics/engine/spectral_lines.h"
#include "optics/optics_util.h"
#include "optics/refractive_indices.h"
#include "optics/wavelength_controls.h"
#include "platform/colors.h"
#include "platform/db/recordset.h"
#include "platform/scripted_dialogs.h"
#include "support/data_folder.h"

using namespace vm;

namespace {

double Synthetic(double nm) { return 1.5 + 5 / nm + 2e7 / std::pow(nm, 3.5); }

const QString kRange = "Custom wavelengths must be within the range from 200 to 2,000 nm";
const QString kOrderTitle = "Shorter Wavelength Recommended";

class WavelengthControls : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.open(state);
    QString cols = "Medium", marks = "?";
    db::Params params{Value("SYNTH")};
    for (const auto& line : engine::kSpectralLines) {
      cols += ", " + db::quoteName(QString::fromLatin1(line.column.data(), line.column.size()));
      marks += ", ?";
      params.push_back(Value(Synthetic(line.nm)));
    }
    db().execute("INSERT INTO [Glass Catalog] (" + cols + ") VALUES (" + marks + ")", params);
    db().execute("INSERT INTO [Rx] (RxName, Units, [Design nm], [Object Dist], [Object Medium]) "
                 "VALUES ('Index Test', 'mm', 587.6, '-INF', 'AIR')");
    db().execute("DELETE FROM [Rx Detail Temp]");
    const char* media[] = {"AIR", "SYNTH", "AIR"};
    for (int s = 1; s <= 3; ++s)
      for (const char* table : {"Rx Detail", "Rx Detail Temp"})
        db().execute(QStringLiteral("INSERT INTO [%1] (RxName, Surf, Type, Medium) VALUES ('Index Test', ?, 'Sphere', ?)")
                         .arg(table),
                     {Value(s), Value(media[s - 1])});
    // The working copy holds the current prescription's stored surfaces, as a load leaves it (the
    // items end in Save).
    state.catalogue.CurRxName = "Index Test";


    form = std::make_unique<MainForm>(state, app::LayoutSize::Large);
    state.app.mainForm = form.get();
    // The wavelength controls alone: the list's row change, which would load the prescription
    // and run the box's Click itself, is kept out by holding it as if it were running.
    state.catalogue.InListingRowChange = true;
    // So is the surface grid's, which would draw the rows at every refresh of the working copy.
    state.catalogue.InDetailRowChange = true;
    for (forms::DataControl* dc : {&form->DataListing, &form->DataDetail}) {
      dc->setDatabase(state.app.ProgramDb.get());
      dc->refresh();
    }
    ASSERT_TRUE(form->DataListing.findFirst(
        [](const db::Recordset& rs) { return rs.value("RxName").toString() == "Index Test"; }));
    ASSERT_EQ(form->TextObjectMedium.text(), "AIR");
  }
  void TearDown() override { state.app.mainForm = nullptr; }

  db::Database& db() { return *state.app.ProgramDb; }
  Value Cell(const QString& column, int surf) {
    return db().query(QStringLiteral("SELECT %1 FROM [Rx Detail Temp] WHERE Surf = ?").arg(db::quoteName(column)),
                      {Value(surf)})->value(0);
  }
  Value RxField(const QString& field) {
    return db().query(QStringLiteral("SELECT %1 FROM [Rx] WHERE RxName = 'Index Test'").arg(db::quoteName(field)))->value(0);
  }
  std::vector<int> Checked(const forms::ControlArray<forms::MenuItem>& items) {
    std::vector<int> on;
    for (int k = 0; k <= 12; ++k)
      if (items[k].checked()) on.push_back(k);
    return on;
  }
  // Changes the prescription's [Rx] row behind the list, then shows the list again on it.
  void SetRx(const QString& assignments) {
    db().execute("UPDATE [Rx] SET " + assignments + " WHERE RxName = 'Index Test'");
    form->DataListing.refresh();
    ASSERT_TRUE(form->DataListing.findFirst(
        [](const db::Recordset& rs) { return rs.value("RxName").toString() == "Index Test"; }));
  }
  void Type(const QString& text) {
    form->ComboDesignNM.userEdit(text);
  }

  test::DataFolder folder;
  ScriptedDialogs dialogs;
  AppState state{dialogs};
  std::unique_ptr<MainForm> form;
};

}  // namespace

TEST_F(WavelengthControls, ListedLineFillsEveryIndexAndTheDefaultLines) {
  form->ComboDesignNM.setListIndex(7);  // " 587.6 Helium d": runs the Click
  EXPECT_EQ(Cell("N", 1).number(), 1.0);
  EXPECT_DOUBLE_EQ(Cell("N", 2).number(), Synthetic(587.6f));
  EXPECT_DOUBLE_EQ(Cell("Nblue", 2).number(), Synthetic(486.1f));
  EXPECT_DOUBLE_EQ(Cell("Nred", 2).number(), Synthetic(656.3f));
  for (int s = 1; s <= 3; ++s) EXPECT_EQ(Cell("No", s).number(), 1.0);
  // No line was checked: the hydrogen lines are checked and stored in the prescription.
  EXPECT_EQ(Checked(form->MenuViewOptionsCadmiumBlue), std::vector<int>{5});
  EXPECT_EQ(Checked(form->MenuViewOptionsHydrogenRed), std::vector<int>{7});
  EXPECT_EQ(RxField("Blue nm").toString(), "486.1");
  EXPECT_EQ(RxField("Red nm").toString(), "656.3");
  // In vlView the design number goes into the list.
  EXPECT_EQ(RxField("Design nm").number(), 587.6);
  EXPECT_TRUE(form->MenuTraceSpotAutoscale.checked());
  EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(WavelengthControls, CheckedLinesFeedRedAndBlue) {
  form->MenuViewOptionsCadmiumBlue[2].setChecked(true);  // 404.7
  form->MenuViewOptionsHydrogenRed[10].setChecked(true);  // line 12, 1014.0
  form->ComboDesignNM.setListIndex(9);
  EXPECT_DOUBLE_EQ(Cell("N", 2).number(), Synthetic(656.3f));
  EXPECT_DOUBLE_EQ(Cell("Nblue", 2).number(), Synthetic(404.7f));
  EXPECT_DOUBLE_EQ(Cell("Nred", 2).number(), Synthetic(1014.0f));
  EXPECT_TRUE(RxField("Blue nm").isNull());  // chosen lines are not written here
}

TEST_F(WavelengthControls, TypedWavelengthsOfAnyLengthAreCustom) {
  struct Case { const char* text; double expected; };
  for (const Case& c : {Case{"550", 1.514217}, Case{"550.000", 1.514217}, Case{"1200.50", Synthetic(1200.5)},
                        Case{"1200", 1.504501}, Case{"250", 1.600954}}) {
    SCOPED_TRACE(c.text);
    Type(c.text);
    form->ComboDesignNM_Click();
    EXPECT_NEAR(Cell("N", 2).number(), c.expected, 2e-6);
    EXPECT_NEAR(db().scalar("SELECT Calc FROM [Glass Catalog] WHERE Medium = 'SYNTH'").number(), c.expected, 2e-6);
    EXPECT_EQ(Cell("N", 1).number(), 1.0);
    EXPECT_EQ(Cell("No", 3).number(), 1.0);
  }
  EXPECT_EQ(RxField("Design nm").number(), 250);
  EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(WavelengthControls, RangeEndsAcceptedBeyondThemThe587LineIsSelected) {
  for (const char* ok : {"200", "2000"}) {
    SCOPED_TRACE(ok);
    Type(ok);
    form->ComboDesignNM_Click();
    EXPECT_NEAR(Cell("N", 2).number(), Synthetic(std::atof(ok)), 5e-6);
  }
  EXPECT_TRUE(dialogs.calls().empty());
  for (const char* refused : {"199.9", "2000.1", "", "abc"}) {
    SCOPED_TRACE(refused);
    dialogs.clear();
    db().execute("UPDATE [Rx Detail Temp] SET N = NULL");
    Type(refused);
    form->ComboDesignNM_Click();
    ASSERT_EQ(dialogs.messages(), QStringList{kRange});
    EXPECT_EQ(dialogs.lastTitle(), "Velmora");
    EXPECT_EQ(form->ComboDesignNM.listIndex(), 7);
    EXPECT_EQ(form->ComboDesignNM.text(), " 587.6 Helium d");
    EXPECT_DOUBLE_EQ(Cell("N", 2).number(), Synthetic(587.6f));
  }
}

TEST_F(WavelengthControls, MissingMediaGiveEmptyNAndMinusTwo) {
  db().execute("UPDATE [Rx Detail Temp] SET Medium = 'NOT LISTED' WHERE Surf = 2");
  form->TextObjectMedium.setText("UNOBTAINIUM");
  form->ComboDesignNM.setListIndex(7);
  EXPECT_TRUE(Cell("N", 2).isNull());
  EXPECT_EQ(Cell("Nred", 2).number(), -2);
  EXPECT_EQ(Cell("Nblue", 2).number(), -2);
  for (int s = 1; s <= 3; ++s) EXPECT_EQ(Cell("No", s).number(), -2);
}

TEST_F(WavelengthControls, SecondPassFitsAGlassMissingABracketLine) {
  db().execute("UPDATE [Glass Catalog] SET [587] = NULL WHERE Medium = 'SYNTH'");
  Type("550");
  form->ComboDesignNM_Click();
  EXPECT_NEAR(Cell("N", 2).number(), 1.514217, 2e-3);
  EXPECT_FALSE(Cell("N", 2).isNull());
}

TEST_F(WavelengthControls, ValidateClampsTypedWavelengths) {
  struct Case { const char* typed; const char* after; };
  for (const Case& c : {Case{"150", "200"}, Case{"2500", "2000"}, Case{"abc", "200"}, Case{"", "200"},
                        Case{"1e400", "2000"}}) {
    SCOPED_TRACE(c.typed);
    dialogs.clear();
    Type(c.typed);
    int16_t cancel = 0;
    form->ComboDesignNM_Validate(cancel);
    EXPECT_EQ(cancel, -1);
    EXPECT_EQ(dialogs.messages(), QStringList{kRange});
    EXPECT_EQ(form->ComboDesignNM.text(), c.after);
  }
  for (const char* typed : {"200", "2000", "550.25"}) {
    SCOPED_TRACE(typed);
    dialogs.clear();
    Type(typed);
    int16_t cancel = 0;
    form->ComboDesignNM_Validate(cancel);
    EXPECT_EQ(cancel, 0);
    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_EQ(form->ComboDesignNM.text(), typed);
  }
  form->ComboDesignNM.setListIndex(14);
  dialogs.clear();
  int16_t cancel = 0;
  form->ComboDesignNM_Validate(cancel);
  EXPECT_EQ(cancel, 0);
  EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(WavelengthControls, ClickOnThePupilPlotsOrTheTraceDisplayLeavesTheListAlone) {
  // The pupil plots, as their drawing leaves the screen's state.
  for (const display::ScreenShows plot : {display::ScreenShows::PlotHL, display::ScreenShows::PlotHTanU}) {
    SCOPED_TRACE(static_cast<int>(plot));
    form->state.drawing.Screen.xCaption.write(plot);
    form->ComboDesignNM.setListIndex(9);
    EXPECT_DOUBLE_EQ(Cell("N", 2).number(), Synthetic(656.3f));  // indices still updated
    EXPECT_EQ(RxField("Design nm").number(), 587.6);
    db().execute("UPDATE [Rx Detail Temp] SET N = NULL");
  }
  form->state.drawing.Screen.xCaption.clear();
  display::SetPlotMode(*form, display::PlotMode::TraceDisplay);
  form->ComboDesignNM.setListIndex(9);
  EXPECT_DOUBLE_EQ(Cell("N", 2).number(), Synthetic(656.3f));
  EXPECT_EQ(RxField("Design nm").number(), 587.6);
  // A typed wavelength on the trace display is written to the list.
  Type("600");
  form->ComboDesignNM_Click();
  EXPECT_EQ(RxField("Design nm").number(), 600);
}

TEST_F(WavelengthControls, BlueAndRedItemsStoreWarnAndCheckOne) {
  // The items end in Save, which draws the rows: they carry their design indices.
  db().execute("UPDATE [Rx Detail Temp] SET No = 1, N = CASE Medium WHEN 'AIR' THEN 1 ELSE ? END",
               {Synthetic(587.6f)});
  SetRx("[Red nm] = '656.3', [Blue nm] = '486.1'");
  form->MenuViewOptionsCadmiumBlue[5].setChecked(true);
  form->MenuViewOptionsCadmiumBlue[1].setChecked(true);
  // Blue 435.8 below red 656.3: no warning.
  form->MenuViewOptionsCadmiumBlue_Click(3);
  EXPECT_TRUE(dialogs.calls().empty());
  EXPECT_EQ(RxField("Blue nm").toString(), "435.8");
  EXPECT_EQ(Checked(form->MenuViewOptionsCadmiumBlue), std::vector<int>{3});
  // Blue 656.3 equal to red: the warning, and the choice stands.
  form->MenuViewOptionsCadmiumBlue_Click(9);
  ASSERT_EQ(dialogs.messages(), QStringList{"You should select a 'Blue' wavelength that is shorter than 656.3, "
                                            "the 'Red' wavelength selected for this Rx."});
  EXPECT_EQ(dialogs.lastTitle(), kOrderTitle);
  EXPECT_EQ(RxField("Blue nm").toString(), "656.3");
  EXPECT_EQ(Checked(form->MenuViewOptionsCadmiumBlue), std::vector<int>{9});

  dialogs.clear();
  SetRx("[Blue nm] = '486.1'");
  // Red 1014 above blue 486.1: no warning; red 486.1 equal to blue: the warning.
  form->MenuViewOptionsHydrogenRed_Click(10);
  EXPECT_TRUE(dialogs.calls().empty());
  EXPECT_EQ(RxField("Red nm").toString(), "1014");
  form->MenuViewOptionsHydrogenRed_Click(3);
  ASSERT_EQ(dialogs.messages(), QStringList{"You should select a 'Red' wavelength that is longer than 486.1, "
                                            "the 'Blue' wavelength selected for this Rx."});
  EXPECT_EQ(dialogs.lastTitle(), kOrderTitle);
  EXPECT_EQ(RxField("Red nm").toString(), "486.1");
  EXPECT_EQ(Checked(form->MenuViewOptionsHydrogenRed), std::vector<int>{3});
  // The items do not recompute the indices themselves.
  EXPECT_TRUE(Cell("Nred", 2).isNull());
}

TEST_F(WavelengthControls, ALineTheDataFileRefusesLeavesTheStoredOneTickedWithTheSavesMessage) {
  SetRx("[Red nm] = '656.3', [Blue nm] = '486.1'");
  form->MenuViewOptionsCadmiumBlue[5].setChecked(true);
  // Another program holds the lens and glass data file for writing.
  auto other = db::Database::open(folder.dataFile());
  other->execute("BEGIN IMMEDIATE");
  form->MenuViewOptionsCadmiumBlue_Click(3);
  other->execute("ROLLBACK");
  EXPECT_EQ(dialogs.messages(), QStringList{"The save operation may not have been successfully completed.\r\n"
                                            "The file is in use by another program."});
  EXPECT_EQ(RxField("Blue nm").toString(), "486.1");
  EXPECT_EQ(Checked(form->MenuViewOptionsCadmiumBlue), std::vector<int>{5});
}

TEST(WavelengthValueText, ShortestTextOfTheCaptionsNumber) {
  EXPECT_EQ(optics::WavelengthValueText(" 486.1 Hydrogen F"), "486.1");
  EXPECT_EQ(optics::WavelengthValueText(" 365.0 Cesium i"), "365");
  EXPECT_EQ(optics::WavelengthValueText("1014.0 Mercury t "), "1014");
  EXPECT_EQ(optics::WavelengthValueText("Hydrogen"), "");
  const QStringList& lines = MainForm::wavelengthCaptions();
  EXPECT_EQ(optics::WavelengthValueText(lines[14]), "1970.1");
}

// The red and blue items are ticked by their line's number in the table, which is the number
// each caption shows: the ticks are those the captions stood for.
TEST(WavelengthValueText, EachLinesNumberIsTheNumberItsCaptionShows) {
  for (int line = 0; line < engine::kLineCount; ++line) {
    SCOPED_TRACE(line);
    EXPECT_EQ(optics::WavelengthValueText(MainForm::wavelengthCaptions().at(line)), optics::LineNumberText(line));
  }
}
