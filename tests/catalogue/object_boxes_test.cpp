// The object boxes on the main window's model: the distance, angle, medium, zone and units boxes
// as the user types into them and leaves them, and the inch and millimetre conversion of a whole
// prescription, its exact values, its single transaction and its failure.
#include <gtest/gtest.h>

#include <cmath>

#include "app/main_form.h"
#include "app/table_columns.h"
#include "catalogue/catalogue_state.h"
#include "support/main_window.h"
#include "support/qt_print.h"

namespace vm {
namespace {

using test::Plane;
using test::PrescriptionBuilder;
using test::Spherical;
using test::SurfaceSpec;

// 1 in = 25.4 mm exactly, so 25.4^3 = 16387.064, 25.4^5 = 10572278.21024 and
// 25.4^7 = 6820811010.1184384 (exact decimal products).
constexpr double kIn = 25.4, kIn3 = 16387.064, kIn5 = 10572278.21024, kIn7 = 6820811010.1184384;

const QString kAngleMessage = "Magnitude of object angle must be less than 90 degrees.";
const QString kUnitsMessage = "Units must be set to either 'in' or 'mm'.";
const QString kZoneMessage = "The zone value entered is not admissible!";

void ExpectRelative(double got, double want, double tol = 1e-12) {
  EXPECT_NEAR(got, want, std::fabs(want) * tol) << "want " << want;
}

class ObjectBoxes : public ::testing::Test {
 protected:
  // An inch prescription: an object 10 in away, 1 in high; a sphere of R 2 carrying aspheric
  // coefficients 1 (a sphere traces without them), 0.2 in to a flat.
  PrescriptionBuilder Inches(const QString& name = "Inch") {
    SurfaceSpec front = Spherical("N-BK7", 1, 2, 0);
    front.b = front.c = front.d = 1;
    front.ydist = 0.1;
    return PrescriptionBuilder(name).units("in").dia1(1).object(10, 1).surface(front).surface(
        Plane("Flat", "AIR", 1, 0.2));
  }
  void show(const PrescriptionBuilder& rx) {
    w_.show(rx);
    form_.MenuFileSave.setEnabled(false);  // the boxes were filled from code
    form_.MenuPlot.setEnabled(true);
  }
  // The list reads its rows again and stands on the current prescription (after SQL wrote it).
  void relist() {
    catalogue::ListingRowChangeGuard quiet(state_.catalogue);
    form_.DataListing.refresh();
    form_.DataListing.findFirst(
        [&](const db::Recordset& r) { return r.value("RxName").toString() == state_.catalogue.CurRxName; });
  }
  db::Database& db() { return *state_.app.ProgramDb; }
  Value rx(const QString& field, const QString& name) {
    return db().scalar(QStringLiteral("SELECT [%1] FROM [Rx] WHERE RxName = ?").arg(field), {name});
  }
  Value surface(const QString& table, int surf, const QString& field) {
    return db().scalar(QStringLiteral("SELECT [%1] FROM [%2] WHERE Surf = ?").arg(field, table) +
                           (table == "Rx Detail" ? QStringLiteral(" AND RxName = ?") : QString()),
                       table == "Rx Detail" ? db::Params{surf, state_.catalogue.CurRxName} : db::Params{surf});
  }
  // Every stored number of the prescription: its record's lengths and the surfaces of [Rx Detail]
  // and of the working copy.
  std::vector<double> numbers(const QString& name) {
    std::vector<double> out;
    for (const char* f : {"Object Dist", "Object Height", "Xo", "Yo", "Dia(1)"}) out.push_back(rx(f, name).toDouble());
    for (const QString table : {"Rx Detail", "Rx Detail Temp"})
      for (int s = 1; s <= 2; ++s)
        for (const char* f : {"Diameter", "R_of_C", "XDist", "YDist", "BVal", "CVal", "DVal"})
          out.push_back(surface(table, s, f).number());
    return out;
  }
  // The user puts the cursor into a box, types the whole text and moves on to another box;
  // false when the box kept the focus.
  template <class Box>
  bool typeAndLeave(Box& box, const QString& text) {
    EXPECT_TRUE(box.setFocus());
    box.userEdit(text);
    return form_.TextSurf.setFocus();
  }
  void chooseUnits(const QString& units) { form_.TextUnits.userSelect(units == "mm" ? 1 : 0); }
  // The user types a radius into the surface grid and leaves the cell.
  void typeRadius(int row, const QString& text) {
    form_.GridDetail.userMove(row, 6);
    form_.GridDetail.userEdit(text);
    form_.GridDetail.userMove(row, 7);
  }

  test::MainWindow w_;
  AppState& state_ = w_.state;
  ScriptedDialogs& dialogs_ = w_.dialogs;
  MainForm& form_ = w_.form;
};

TEST_F(ObjectBoxes, TypingTheDistanceSwitchesBetweenAnObjectAtInfinityAndOneAtADistance) {
  show(Inches());
  form_.TextObjectDistance.setFocus();
  form_.TextObjectDistance.userEdit("-");
  form_.TextObjectDistance.userEdit("-i");
  EXPECT_EQ(form_.TextObjectDistance.text(), "-INF");
  EXPECT_EQ(form_.TextObjectHeight.text(), "0");
  EXPECT_FALSE(form_.TextObjectHeight.enabled());
  EXPECT_TRUE(form_.TextObjectAngle.enabled());
  EXPECT_TRUE(form_.MenuFileSave.enabled());
  EXPECT_FALSE(form_.MenuPlot.enabled());

  form_.TextObjectAngle.setText("3");
  form_.TextObjectDistance.userEdit("250");
  EXPECT_EQ(form_.TextObjectAngle.text(), "0");
  EXPECT_FALSE(form_.TextObjectAngle.enabled());
  EXPECT_TRUE(form_.TextObjectHeight.enabled());
  form_.TextObjectDistance.userEdit("250.0");
  EXPECT_TRUE(form_.TextSurf.setFocus());
  EXPECT_EQ(form_.TextObjectDistance.text(), "250");
  EXPECT_EQ(state_.catalogue.RxModified, 0);  // the object boxes never mark the surfaces modified
  EXPECT_TRUE(dialogs_.calls().empty());
}

TEST_F(ObjectBoxes, LeavingTheDistanceBoxKeepsZeroFiniteAndTurnsOtherZerosIntoInfinity) {
  show(Inches());
  struct Case {
    const char* typed;
    const char* left;
    bool infinite;
  };
  const Case cases[] = {{"0", "0", false},        {"0.0", "-INF", true}, {"00", "-INF", true},
                        {"", "-INF", true},        {"abc", "-INF", true}, {"12abc", "12ABC", false},
                        {"7.50", "7.5", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_TRUE(typeAndLeave(form_.TextObjectDistance, c.typed));
    EXPECT_EQ(form_.TextObjectDistance.text(), c.left);
    EXPECT_EQ(form_.TextObjectAngle.enabled(), c.infinite);
    EXPECT_EQ(form_.TextObjectHeight.enabled(), !c.infinite);
  }
  EXPECT_TRUE(dialogs_.calls().empty());
  // A number too large to store keeps the box, and says so.
  EXPECT_FALSE(typeAndLeave(form_.TextObjectDistance, "1e400"));
  EXPECT_EQ(dialogs_.messages(),
            QStringList{"Please enter 0 or a number from 1E-307 to 1E+308 in size for Obj Dist."});
}

TEST_F(ObjectBoxes, SaveStoresTheLeadingNumberOfADistanceWithTextAfterIt) {
  show(Inches());
  EXPECT_TRUE(typeAndLeave(form_.TextObjectDistance, "12abc"));
  EXPECT_TRUE(typeAndLeave(form_.TextObjectHeight, "0.5"));
  form_.MenuFileSave_Click();
  EXPECT_EQ(rx("Object Dist", "Inch").toString(), "12");
  EXPECT_EQ(rx("Object Height", "Inch").number(), 0.5);
}

TEST_F(ObjectBoxes, TheAngleStaysBelowNinetyDegrees) {
  show(Inches().objectAtInfinity(2));
  struct Case {
    const char* typed;
    bool leaves;
    const char* text;
    bool message;
  };
  const Case cases[] = {{"89.99", true, "89.99", false}, {"90", false, "0", true}, {"-90", false, "0", true},
                        {"abc", false, "abc", false},    {"", false, "", false},   {"-12.50", true, "-12.5", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    dialogs_.clear();
    EXPECT_EQ(typeAndLeave(form_.TextObjectAngle, c.typed), c.leaves);
    EXPECT_EQ(form_.TextObjectAngle.text(), c.text);
    EXPECT_EQ(dialogs_.messages(), c.message ? QStringList{kAngleMessage} : QStringList{});
    if (!c.leaves) {
      EXPECT_TRUE(form_.TextObjectAngle.hasFocus());
    }
  }
}

TEST_F(ObjectBoxes, TheMediumIsStoredInCapitalsAndTheZoneLiesInZeroToOne) {
  show(Inches());
  EXPECT_TRUE(typeAndLeave(form_.TextObjectMedium, "n-bk7"));
  EXPECT_EQ(form_.TextObjectMedium.text(), "N-BK7");

  form_.TextZone.setVisible(true);  // as the trace display shows it
  for (const char* bad : {"0", "1.5", "a"}) {
    SCOPED_TRACE(bad);
    dialogs_.clear();
    EXPECT_FALSE(typeAndLeave(form_.TextZone, bad));
    EXPECT_EQ(dialogs_.messages(), QStringList{kZoneMessage});
    EXPECT_TRUE(form_.TextZone.hasFocus());
  }
  dialogs_.clear();
  EXPECT_TRUE(typeAndLeave(form_.TextZone, "1"));
  EXPECT_TRUE(dialogs_.calls().empty());
}

TEST_F(ObjectBoxes, CtrlInTheMediumBoxTogglesChromaticZonalAndTheParaxialMark) {
  show(Inches());
  std::vector<forms::MenuItem*> items{&form_.MenuTraceDrawChromatic, &form_.MenuTraceDrawZonal,
                                      &form_.MenuTraceDrawParaxial};
  form_.MenuTraceDrawParaxial_Click();
  const bool built = form_.MenuTraceDrawParaxial.checked();
  form_.MenuTraceDrawParaxial_Click();
  for (forms::MenuItem* item : items) ASSERT_FALSE(item->checked()) << item->name().toStdString();

  int16_t key = 65;  // A: passes unchanged
  form_.TextObjectMedium.KeyDown.raise(key, 0);
  EXPECT_EQ(key, 65);
  EXPECT_TRUE(dialogs_.calls().empty());
  key = 17;  // the Ctrl key itself
  form_.TextObjectMedium.KeyDown.raise(key, forms::vbCtrlMask);
  EXPECT_EQ(dialogs_.messages(), QStringList{"Orlen's Ray Options Set."});
  if (!built) GTEST_SKIP() << "the Trace menu's ray options are not built yet";
  for (forms::MenuItem* item : items) EXPECT_TRUE(item->checked()) << item->name().toStdString();
  EXPECT_TRUE(form_.MenuTraceDrawMarginal.checked());
  form_.TextObjectMedium.KeyDown.raise(key, forms::vbCtrlMask);
  for (forms::MenuItem* item : items) EXPECT_FALSE(item->checked()) << item->name().toStdString();
}

TEST_F(ObjectBoxes, TheListFillingTheBoxesIsNoEdit) {
  PrescriptionBuilder("Far").units("mm").object(300, 4).surface(Spherical("AIR", 10, 0, 0)).insert(state_);
  show(Inches().objectAtInfinity(5));  // the distance's rule writes "0" into the angle box on the move
  {
    catalogue::ListingRowChangeGuard quiet(state_.catalogue);
    form_.DataListing.findFirst([](const db::Recordset& r) { return r.value("RxName").toString() == "Far"; });
  }
  EXPECT_EQ(form_.TextObjectDistance.text(), "300");
  EXPECT_EQ(form_.TextObjectHeight.text(), "4");
  EXPECT_FALSE(form_.MenuFileSave.enabled());
  EXPECT_TRUE(form_.MenuPlot.enabled());
  EXPECT_FALSE(form_.TextObjectAngle.dataChanged());
  EXPECT_FALSE(form_.TextObjectHeight.dataChanged());
}

TEST_F(ObjectBoxes, ChoosingMillimetresConvertsTheWholeInchPrescription) {
  show(Inches());
  db().execute("UPDATE [Rx] SET Xo = 0.5, Yo = -0.25 WHERE RxName = 'Inch'");
  relist();
  chooseUnits("mm");
  EXPECT_TRUE(dialogs_.calls().empty()) << dialogs_.messages().join("|").toStdString();
  EXPECT_TRUE(state_.skippedSteps.empty());
  EXPECT_EQ(form_.TextObjectDistance.text(), "254.00");
  EXPECT_EQ(form_.TextObjectHeight.text(), "25.40");
  EXPECT_EQ(form_.TextUnits.text(), "mm");
  EXPECT_EQ(rx("Units", "Inch").toString(), "mm");
  ExpectRelative(rx("Object Dist", "Inch").toDouble(), 254);
  ExpectRelative(rx("Object Height", "Inch").number(), 25.4);
  ExpectRelative(rx("Xo", "Inch").number(), 12.7);
  ExpectRelative(rx("Yo", "Inch").number(), -6.35);
  ExpectRelative(rx("Dia(1)", "Inch").number(), 25.4);
  EXPECT_EQ(w_.listing(5).toString(), "mm");
  for (const QString table : {"Rx Detail", "Rx Detail Temp"}) {
    SCOPED_TRACE(table.toStdString());
    ExpectRelative(surface(table, 1, "Diameter").number(), 25.4);
    ExpectRelative(surface(table, 1, "R_of_C").number(), 50.8);
    ExpectRelative(surface(table, 1, "YDist").number(), 2.54);
    ExpectRelative(surface(table, 1, "BVal").number(), 1 / kIn3);
    ExpectRelative(surface(table, 1, "CVal").number(), 1 / kIn5);
    ExpectRelative(surface(table, 1, "DVal").number(), 1 / kIn7);
    ExpectRelative(surface(table, 2, "XDist").number(), 0.2 * kIn);
  }
  // Saved, and the saved prescription drawn: f = R / (n - 1) of the sphere, N-BK7 nd 1.5168
  // (Schott data sheet), as a thin lens; the 5 mm plate shortens the back focus only.
  EXPECT_FALSE(form_.MenuFileSave.enabled());
  EXPECT_EQ(state_.catalogue.RxModified, 0);
  EXPECT_NEAR(rx("Design FL", "Inch").number(), 50.8 / (1.5168 - 1), 0.05);
}

TEST_F(ObjectBoxes, TheUnitAlreadyStoredChangesNothingAndAnObjectAtInfinityStaysThere) {
  show(Inches());
  const auto before = db().totalChanges();
  chooseUnits("in");
  EXPECT_EQ(db().totalChanges(), before);
  EXPECT_EQ(form_.TextObjectDistance.text(), "10");

  show(Inches("Far").objectAtInfinity(5));
  chooseUnits("mm");
  EXPECT_TRUE(dialogs_.calls().empty());
  EXPECT_EQ(form_.TextObjectDistance.text(), "-INF");
  EXPECT_EQ(rx("Object Dist", "Far").toString(), "-INF");
  EXPECT_EQ(form_.TextObjectAngle.text(), "5");
  EXPECT_EQ(rx("Object Angle", "Far").number(), 5);
  ExpectRelative(surface("Rx Detail", 1, "R_of_C").number(), 50.8);
}

TEST_F(ObjectBoxes, MillimetresToInchesAndBackGiveTheOriginalValues) {
  SurfaceSpec front = Spherical("N-BK7", 25.123, 51.68, 0);
  front.b = 1.234e-6;
  front.c = -2.5e-10;
  front.d = 3.1e-14;
  front.ydist = 0.37;
  show(PrescriptionBuilder("Round").units("mm").dia1(25.123).object(98.7654, 3.3333).surface(front).surface(
      Plane("Flat", "AIR", 25.123, 4.321)));
  db().execute("UPDATE [Rx] SET Xo = 1.1, Yo = 2.2 WHERE RxName = 'Round'");
  relist();
  const std::vector<double> original = numbers("Round");

  chooseUnits("in");
  EXPECT_EQ(form_.TextObjectDistance.text(), "3.89");  // 98.7654 / 25.4 = 3.8884...
  EXPECT_EQ(form_.TextObjectHeight.text(), "0.13");    // 3.3333 / 25.4 = 0.1312...
  ExpectRelative(rx("Object Dist", "Round").toDouble(), 98.7654 / kIn);
  ExpectRelative(surface("Rx Detail", 1, "BVal").number(), 1.234e-6 * kIn3);
  // Leaving the rounded boxes keeps what they stand for.
  EXPECT_TRUE(typeAndLeave(form_.TextObjectDistance, "3.89"));
  form_.MenuFileSave_Click();
  ExpectRelative(rx("Object Dist", "Round").toDouble(), 98.7654 / kIn);

  chooseUnits("mm");
  EXPECT_TRUE(dialogs_.calls().empty()) << dialogs_.messages().join("|").toStdString();
  const std::vector<double> back = numbers("Round");
  ASSERT_EQ(back.size(), original.size());
  for (size_t i = 0; i < back.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectRelative(back[i], original[i]);
  }
  EXPECT_EQ(form_.TextObjectDistance.text(), "98.77");
}

// The conversion stores the stored surfaces converted and none of the edits: they stay in the
// working copy, converted, to be saved or dropped by the user.
TEST_F(ObjectBoxes, AModifiedPrescriptionKeepsItsEditsConvertedAndUnsaved) {
  show(Inches());
  const double storedRadius = surface("Rx Detail", 1, "R_of_C").number();
  typeRadius(0, "3");
  ASSERT_EQ(state_.catalogue.RxModified, -1);
  // A row the working copy took from elsewhere (an inserted library prescription) is converted too.
  db().execute("UPDATE [Rx Detail Temp] SET RxName = 'Library lens' WHERE Surf = 2");
  chooseUnits("mm");
  ExpectRelative(surface("Rx Detail Temp", 2, "XDist").number(), 0.2 * kIn);
  ExpectRelative(surface("Rx Detail", 2, "XDist").number(), 0.2 * kIn);
  ExpectRelative(surface("Rx Detail Temp", 1, "R_of_C").number(), 3 * kIn);
  ExpectRelative(surface("Rx Detail", 1, "R_of_C").number(), storedRadius * kIn);
  EXPECT_EQ(state_.catalogue.RxModified, -1);
  EXPECT_TRUE(form_.MenuFileSave.enabled());
}

TEST_F(ObjectBoxes, ANewPrescriptionIsConvertedButNotSaved) {
  show(Inches());
  db().execute("UPDATE [Rx] SET [Design FL] = NULL WHERE RxName = 'Inch'");
  relist();
  state_.catalogue.NewRxMode = -1;
  chooseUnits("mm");
  EXPECT_TRUE(rx("Design FL", "Inch").isNull());
  ExpectRelative(rx("Dia(1)", "Inch").number(), 25.4);
  ExpectRelative(surface("Rx Detail Temp", 1, "R_of_C").number(), 50.8);
  EXPECT_EQ(state_.catalogue.NewRxMode, -1);
}

TEST_F(ObjectBoxes, AConversionThatFailsPartWayLeavesEverythingAsItWas) {
  show(Inches());
  const std::vector<double> before = numbers("Inch");
  // The last of the conversion's statements fails.
  db().execute("CREATE TEMP TRIGGER [Fail Convert] BEFORE UPDATE ON [Rx Detail Temp] BEGIN "
               "SELECT RAISE(ABORT, 'disk I/O error'); END");
  chooseUnits("mm");
  db().execute("DROP TRIGGER [Fail Convert]");
  ASSERT_EQ(dialogs_.messages().size(), 1);
  EXPECT_TRUE(dialogs_.messages()[0].startsWith("The prescription could not be converted to 'mm': "))
      << dialogs_.messages()[0].toStdString();
  EXPECT_EQ(numbers("Inch"), before);
  EXPECT_EQ(rx("Units", "Inch").toString(), "in");
  EXPECT_EQ(form_.TextUnits.text(), "in");
  EXPECT_EQ(form_.TextObjectDistance.text(), "10");
  EXPECT_EQ(form_.TextObjectHeight.text(), "1");
  EXPECT_EQ(w_.listing(5).toString(), "in");
}

// A conversion whose converted values no stored field could hold (a length beyond a Double in
// millimetres, a coefficient divided into a denormal, an object height or distance beyond a
// Double) is refused as a whole with its reason; nothing changes. It used to store Infinity and
// denormals.
TEST_F(ObjectBoxes, AConversionToNumbersNoFieldMayHoldLeavesEverythingAsItWas) {
  struct Case {
    const char* what;
    const char* sql;  // on the stored prescription and its working copy, before the conversion
  };
  for (const Case& c : {Case{"a radius", "UPDATE [%1] SET R_of_C = 1e307 WHERE Surf = 1"},
                        Case{"a coefficient", "UPDATE [%1] SET DVal = 1e-300 WHERE Surf = 1"},
                        Case{"Xo", "UPDATE [Rx] SET Xo = -1e307 WHERE RxName = 'Inch' AND '%1' <> ''"}}) {
    SCOPED_TRACE(c.what);
    show(Inches());
    for (const char* table : {"Rx Detail", "Rx Detail Temp"}) db().execute(QString(c.sql).arg(table));
    relist();
    const std::vector<double> before = numbers("Inch");
    const Value xo = rx("Xo", "Inch");
    dialogs_.clear();
    chooseUnits("mm");
    EXPECT_EQ(dialogs_.messages(),
              QStringList{"The prescription could not be converted to 'mm': a scaled value would be too large or "
                          "too small to be stored."});
    EXPECT_EQ(numbers("Inch"), before);
    EXPECT_EQ(rx("Xo", "Inch"), xo);
    EXPECT_EQ(rx("Units", "Inch").toString(), "in");
    EXPECT_EQ(form_.TextUnits.text(), "in");
  }
  // The object's height, typed as the largest number a field holds.
  show(Inches());
  EXPECT_TRUE(typeAndLeave(form_.TextObjectHeight, "1e308"));
  const std::vector<double> before = numbers("Inch");
  dialogs_.clear();
  chooseUnits("mm");
  ASSERT_EQ(dialogs_.messages().size(), 1);
  EXPECT_EQ(dialogs_.messages()[0],
            "The prescription could not be converted to 'mm': a scaled value would be too large or too small to be "
            "stored.");
  EXPECT_EQ(numbers("Inch"), before);
}

// Every field of the record the conversion changes is stored in its one transaction: also the
// focal lengths and diameters the drawing after it derives. A failure of any of those writes,
// made by a trigger as a full disk would make it, leaves the whole record, the surfaces and the
// working copy in the files as they were (read through a connection of its own: what a crash
// would leave).
TEST_F(ObjectBoxes, AConversionWhoseDerivedFieldCannotBeWrittenLeavesEveryFieldOld) {
  for (const char* field : {"Design FL", "RelF", "RelD"}) {
    SCOPED_TRACE(field);
    show(Inches(QStringLiteral("Inch %1").arg(field)));
    const QString name = state_.catalogue.CurRxName;
    // Values the drawing will not leave as they are.
    db().execute("UPDATE [Rx] SET [Design FL] = 1, RelF = 2, RelD = 3 WHERE RxName = ?", {name});
    relist();
    auto stored = [&] {
      auto file = db::Database::open(w_.folder.dataFile());
      QStringList out;
      for (const QString& f : app::kRxFields)
        out << file->scalar(QStringLiteral("SELECT [%1] FROM [Rx] WHERE RxName = ?").arg(f), {name}).toString();
      auto rows = file->query("SELECT * FROM [Rx Detail] WHERE RxName = ? ORDER BY Surf", {name});
      for (int r = 0; r < rows->recordCount(); ++r)
        for (int c = 0; c < rows->fieldCount(); ++c) out << rows->valueAt(r, c).toString();
      return out;
    };
    const QStringList before = stored();
    const std::vector<double> lengths = numbers(name);
    db().execute(QStringLiteral("CREATE TEMP TRIGGER [Fail Derived] BEFORE UPDATE OF [%1] ON [Rx] "
                                "WHEN NEW.[Units] IS OLD.[Units] AND NEW.[%1] IS NOT OLD.[%1] "
                                "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END")
                     .arg(field));
    dialogs_.clear();
    chooseUnits("mm");
    EXPECT_EQ(stored(), before);
    db().execute("DROP TRIGGER [Fail Derived]");
    EXPECT_EQ(numbers(name), lengths);
    // The drawing's own write-back fails the save it goes into, which says so first.
    ASSERT_FALSE(dialogs_.messages().isEmpty());
    EXPECT_TRUE(dialogs_.messages().back().startsWith("The prescription could not be converted to 'mm': "))
        << dialogs_.messages().join("|").toStdString();
    EXPECT_LE(dialogs_.messages().size(), 2);
    if (dialogs_.messages().size() == 2) {
      EXPECT_EQ(dialogs_.messages()[0], "The save operation may not have been successfully completed.");
    }
    EXPECT_EQ(form_.TextUnits.text(), "in");
    EXPECT_EQ(w_.listing(5).toString(), "in");
    state_.skippedSteps.clear();
  }
}

TEST_F(ObjectBoxes, AConversionOfAFileInUseSaysSo) {
  show(Inches());
  auto other = db::Database::open(w_.folder.dataFile());
  other->execute("BEGIN IMMEDIATE");
  chooseUnits("mm");
  other->execute("ROLLBACK");
  EXPECT_EQ(dialogs_.messages(),
            QStringList{"The prescription could not be converted to 'mm': the file is in use by another program."});
  EXPECT_EQ(rx("Units", "Inch").toString(), "in");
  ExpectRelative(surface("Rx Detail Temp", 1, "R_of_C").number(), 2);
}

TEST_F(ObjectBoxes, ATypedUnitRelabelsAndCapitalsAreRefused) {
  show(Inches());
  EXPECT_FALSE(typeAndLeave(form_.TextUnits, "MM"));
  EXPECT_EQ(dialogs_.messages(), QStringList{kUnitsMessage});
  EXPECT_EQ(form_.TextUnits.text(), "in");
  EXPECT_EQ(rx("Units", "Inch").toString(), "in");

  dialogs_.clear();
  EXPECT_TRUE(typeAndLeave(form_.TextUnits, "mm"));
  EXPECT_TRUE(dialogs_.calls().empty());
  EXPECT_EQ(rx("Units", "Inch").toString(), "mm");
  EXPECT_EQ(surface("Rx Detail", 1, "R_of_C").number(), 2);  // relabelled, not converted
  EXPECT_EQ(rx("Object Dist", "Inch").toString(), "10");
}

}  // namespace
}  // namespace vm
