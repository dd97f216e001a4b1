// The database side of the index update: indices of the working copy from the glass
// catalogue, and the catalogue's Calc at custom wavelengths.
#include <gtest/gtest.h>

#include <cmath>

#include "app/program_db.h"
#include "optics/engine/conrady.h"
#include "optics/engine/spectral_lines.h"
#include "optics/refractive_indices.h"
#include "platform/db/recordset.h"
#include "platform/scripted_dialogs.h"
#include "support/data_folder.h"

using namespace vm;
using vm::optics::detail::StoreCustomIndices;
using vm::optics::detail::WriteDesignIndices;
using vm::optics::detail::WriteLineIndex;

namespace {

// A glass that the Conrady formula represents exactly.
double Synthetic(double nm) { return 1.5 + 5 / nm + 2e7 / std::pow(nm, 3.5); }

// Each test starts from an opened data folder and an empty [Rx Detail Temp], so surfaces added by
// one test never reach another; the helpers write catalogue and surface rows with bound parameters
// and read single cells back.
class GlassIndices : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.open(state);
    // Only the working copy is cleared here; catalogue rows added by AddGlass are not deleted in
    // SetUp.
    db().execute("DELETE FROM [Rx Detail Temp]");
  }
  db::Database& db() { return *state.app.ProgramDb; }

  // Adds a medium to the catalogue with the given values at the fifteen lines (Null where
  // the value is NaN).
  void AddGlass(const QString& name, const std::array<double, 15>& values) {
    // Builds one statement naming Medium plus each line's column, with one placeholder per column:
    // for the fifteen lines, sixteen columns and sixteen marks, the medium's name bound first.
    QString sql = "INSERT INTO [Glass Catalog] (Medium";
    QString marks = "?";
    db::Params params{Value(name)};
    for (int i = 0; i < 15; ++i) {
      // The column text is passed with its size, so it is read by pointer and length rather than
      // up to a terminator; quoteName keeps names such as 587.6 usable as columns.
      sql += ", " + db::quoteName(QString::fromLatin1(engine::kSpectralLines[i].column.data(),
                                                      engine::kSpectralLines[i].column.size()));
      marks += ", ?";
      // A NaN in the array becomes a database Null, which is how the tests model a catalogue with
      // no value at a line.
      params.push_back(std::isnan(values[i]) ? Value::null() : Value(values[i]));
    }
    db().execute(sql + ") VALUES (" + marks + ")", params);
  }
  // Static because it needs no fixture state; it samples the formula at each listed line's
  // wavelength, the values a real catalogue row would hold.
  static std::array<double, 15> SyntheticAtLines() {
    std::array<double, 15> v{};
    for (int i = 0; i < 15; ++i) v[i] = Synthetic(engine::kSpectralLines[i].nm);
    return v;
  }
  void AddSurface(int surf, const QString& medium) {
    db().execute("INSERT INTO [Rx Detail Temp] (RxName, Surf, Type, Medium) VALUES ('Test', ?, 'Sphere', ?)",
                 {Value(surf), Value(medium)});
  }
  // Reads the first field of the first record, so it expects exactly one surface with that number
  // in the working copy.
  Value Cell(const QString& column, int surf) {
    auto rs = db().query(QStringLiteral("SELECT %1 FROM [Rx Detail Temp] WHERE Surf = ?").arg(db::quoteName(column)),
                         {Value(surf)});
    return rs->value(0);
  }
  // Unlike Cell, this checks the record count and returns an empty Value when no catalogue row has
  // that medium.
  Value Catalogue(const QString& column, const QString& medium) {
    auto rs = db().query(QStringLiteral("SELECT %1 FROM [Glass Catalog] WHERE Medium = ?").arg(db::quoteName(column)),
                         {Value(medium)});
    return rs->recordCount() ? rs->value(0) : Value();
  }
  double CalcOf(const QString& medium) { return Catalogue("Calc", medium).number(); }

  test::DataFolder folder;
  // Declared before state, so the dialogs already exist when state is constructed with them.
  ScriptedDialogs dialogs;
  AppState state{dialogs};
};

}  // namespace

// A caption matches only with its exact padding: " 587.6 Helium d" has one leading space and
// "1014.0 Mercury t " one trailing space, so two leading spaces, a missing trailing space or a
// bare number all give -1.
TEST(DesignText, OnlyAnExactCaptionIsAListedLine) {
  EXPECT_EQ(optics::DesignLine(" 587.6 Helium d"), 7);
  EXPECT_EQ(optics::DesignLine("1014.0 Mercury t "), 12);
  for (const char* custom : {"", "550", "550.000", "1200.50", "587.6", " 587.6", "  587.6 Helium d",
                             " 587.6 Helium", "1014.0 Mercury t"}) {
    SCOPED_TRACE(custom);
    EXPECT_EQ(optics::DesignLine(custom), -1);
  }
  EXPECT_FLOAT_EQ(optics::DesignNumber("550.000"), 550.0f);
  EXPECT_FLOAT_EQ(optics::DesignNumber("1200.50"), 1200.5f);
  EXPECT_FLOAT_EQ(optics::DesignNumber(" 587.6 Helium d"), 587.6f);
  // Text with no leading number gives 0, and so does 1e999, which is beyond the double range,
  // while 1e300 still parses to a large value.
  EXPECT_EQ(optics::DesignNumber("abc"), 0.0f);
  EXPECT_EQ(optics::DesignNumber(""), 0.0f);
  EXPECT_GT(optics::DesignNumber("1e300"), 2000.0f);
  EXPECT_EQ(optics::DesignNumber("1e999"), 0.0f);
}

TEST_F(GlassIndices, CustomWavelengthsOfTheSyntheticGlass) {
  AddGlass("SYNTH", SyntheticAtLines());
  struct Case { float nm; double expected; };
  for (const Case& c : {Case{550, 1.514217}, Case{1200, 1.504501}, Case{250, 1.600954},
                        Case{200, Synthetic(200)}, Case{2000, Synthetic(2000)}}) {
    SCOPED_TRACE(c.nm);
    EXPECT_TRUE(StoreCustomIndices(state, c.nm));
    // At 200 nm, an end of the range, the tolerance is widened to 5e-6.
    EXPECT_NEAR(CalcOf("SYNTH"), c.expected, c.nm == 200 ? 5e-6 : 2e-6);
    EXPECT_NEAR(Catalogue("Wavelength", "SYNTH").number(), c.nm, 0);
    // Every row holds the wavelength; AIR stays 1 and MIRROR -1 at any wavelength.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM [Glass Catalog] WHERE Wavelength IS NULL OR Wavelength <> ?",
                          {Value(static_cast<double>(c.nm))}).number(), 0);
    EXPECT_EQ(CalcOf("AIR"), 1.0);
    EXPECT_EQ(CalcOf("MIRROR"), -1.0);
  }
}

TEST_F(GlassIndices, WavelengthIsStoredAsItsDecimalValue) {
  EXPECT_TRUE(StoreCustomIndices(state, 587.6f));
  // The float 587.6f widened to double is not exactly 587.6, so equality here shows the stored
  // value is the decimal one.
  EXPECT_EQ(Catalogue("Wavelength", "AIR").number(), 587.6);
}

TEST_F(GlassIndices, SameWavelengthTwiceWritesNothing) {
  AddGlass("SYNTH", SyntheticAtLines());
  ASSERT_TRUE(StoreCustomIndices(state, 550));
  // Setting a Calc no computation would give shows whether the next call writes anything.
  db().execute("UPDATE [Glass Catalog] SET Calc = 9 WHERE Medium = 'SYNTH'");  // a marker
  // The same wavelength returns false and leaves the marker; 550.5 then differs and recomputes.
  EXPECT_FALSE(StoreCustomIndices(state, 550));
  EXPECT_EQ(CalcOf("SYNTH"), 9);
  EXPECT_TRUE(StoreCustomIndices(state, 550.5f));
  EXPECT_NEAR(CalcOf("SYNTH"), Synthetic(550.5), 2e-6);
}

TEST_F(GlassIndices, MediumAddedSinceTheLastComputationIsComputed) {
  ASSERT_TRUE(StoreCustomIndices(state, 550));
  // The new row has a Null Wavelength, so a repeat of 550 still finds work to do and returns true.
  AddGlass("SYNTH", SyntheticAtLines());  // no Calc, no Wavelength yet
  EXPECT_TRUE(StoreCustomIndices(state, 550));
  EXPECT_NEAR(CalcOf("SYNTH"), 1.514217, 2e-6);
}

TEST_F(GlassIndices, BracketBoundsChooseTheLines) {
  // Values of the synthetic glass up to 480.0 nm, 0.01 higher beyond: a fit through 404.7,
  // 435.8 and 480.0 follows the formula, one through 480.0, 486.1 and 546.1 does not.
  auto step = SyntheticAtLines();
  // Index 5 is the 486.1 line: values from there on get the step, and 404.7 to 480.0 stay exact.
  for (int i = 5; i < 15; ++i) step[i] += 0.01;
  AddGlass("STEP", step);
  ASSERT_TRUE(StoreCustomIndices(state, 480));
  EXPECT_NEAR(CalcOf("STEP"), Synthetic(480), 2e-6);
  ASSERT_TRUE(StoreCustomIndices(state, 480.1f));
  // Above 480.0 the bracket moves to 480.0, 486.1 and 546.1, so the expected value is that fit
  // computed in single precision from the stepped values.
  EXPECT_NEAR(CalcOf("STEP"),
              engine::ConradyFit(480.0f, 486.1f, 546.1f, static_cast<float>(step[4]),
                                 static_cast<float>(step[5]), static_cast<float>(step[6]), 480.1f),
              1e-6);
  EXPECT_GT(CalcOf("STEP") - Synthetic(480.1), 1e-4);  // 0.1 nm past the step already
}

TEST_F(GlassIndices, MissingBracketLineIsFittedByTheSecondPass) {
  auto gap = SyntheticAtLines();
  gap[7] = NAN;  // no 587.6 value
  AddGlass("GAP", gap);
  auto zero = SyntheticAtLines();
  zero[6] = 0;  // a stored 0 is no value either
  AddGlass("ZERO", zero);
  std::array<double, 15> two;
  two.fill(NAN);
  two[6] = 1.6;
  two[8] = 1.6;
  two[0] = 0;  // a 0 does not make a third value
  AddGlass("TWO", two);
  // At 550 the bracket is 546.1, 587.6 and 643.8: GAP lacks 587.6 and ZERO has 0 at 546.1, so both
  // fall to the second pass, and TWO has too few nonzero values for either.
  ASSERT_TRUE(StoreCustomIndices(state, 550));
  // Below 600 nm the three shortest lines, taken at 334, 365 and 404 nm.
  engine::LineIndices expected;
  for (int i = 0; i < 15; ++i) expected[i] = gap[i];
  expected[7].reset();
  EXPECT_NEAR(CalcOf("GAP"), *engine::ConradySecondPass(expected, 550), 1e-9);
  // The wide 2e-3 allows for the second pass fitting the catalogue values at the columns'
  // whole-number wavelengths rather than the lines' own.
  EXPECT_NEAR(CalcOf("GAP"), Synthetic(550), 2e-3);
  EXPECT_NEAR(CalcOf("ZERO"), CalcOf("GAP"), 1e-9);
  EXPECT_TRUE(Catalogue("Calc", "TWO").isNull());
}

TEST_F(GlassIndices, ListedLineFillsNAndNoFromItsColumn) {
  AddGlass("SYNTH", SyntheticAtLines());
  AddSurface(1, "AIR");
  AddSurface(2, "synth");  // media match without regard to letter case
  AddSurface(3, "MIRROR");
  AddSurface(4, "NO SUCH GLASS");
  // Fills N of each row from the 587 column of its medium, matched without regard to case (AIR 1,
  // MIRROR -1, unknown Null), and fills No of every row from the named object medium.
  WriteDesignIndices(state, "587", "SYNTH");
  EXPECT_EQ(Cell("N", 1).number(), 1.0);
  EXPECT_DOUBLE_EQ(Cell("N", 2).number(), Synthetic(587.6f));
  EXPECT_EQ(Cell("N", 3).number(), -1.0);
  EXPECT_TRUE(Cell("N", 4).isNull());
  for (int surf = 1; surf <= 4; ++surf) EXPECT_DOUBLE_EQ(Cell("No", surf).number(), Synthetic(587.6f));
}

TEST_F(GlassIndices, MissingObjectMediumOrValueGivesMinusTwo) {
  auto gap = SyntheticAtLines();
  gap[7] = NAN;
  AddGlass("GAP", gap);
  AddSurface(1, "AIR");
  AddSurface(2, "NO SUCH GLASS");
  // The quoted name is treated as a plain medium name and matches no row, the same as an unknown
  // glass.
  for (const char* medium : {"NO SUCH GLASS", "GAP", "", "AIR' OR '1'='1"}) {
    SCOPED_TRACE(medium);
    // Resetting No to 5 each round shows that -2 is written again, not left from the previous
    // round.
    db().execute("UPDATE [Rx Detail Temp] SET [No] = 5");
    WriteDesignIndices(state, "587", medium);
    EXPECT_EQ(Cell("No", 1).number(), -2);
    EXPECT_EQ(Cell("No", 2).number(), -2);
  }
  // Missing data is reported only through -2, with no dialog.
  EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(GlassIndices, CustomDesignReadsCalc) {
  AddGlass("SYNTH", SyntheticAtLines());
  AddSurface(1, "AIR");
  AddSurface(2, "SYNTH");
  ASSERT_TRUE(StoreCustomIndices(state, 1200));
  // "Calc" selects the values stored for the custom wavelength, here 1200 nm.
  WriteDesignIndices(state, "Calc", "SYNTH");
  EXPECT_NEAR(Cell("N", 2).number(), 1.504501, 2e-6);
  EXPECT_NEAR(Cell("No", 1).number(), 1.504501, 2e-6);
  EXPECT_EQ(Cell("N", 1).number(), 1.0);
}

TEST_F(GlassIndices, RedAndBlueIndicesWithMinusTwoForMissingData) {
  auto gap = SyntheticAtLines();
  gap[5] = NAN;  // no 486.1 value
  AddGlass("GAP", gap);
  AddSurface(1, "GAP");
  AddSurface(2, "NO SUCH GLASS");
  AddSurface(3, "MIRROR");
  // A medium without a catalogue row never keeps an index it had before (a glass typed over).
  db().execute("UPDATE [Rx Detail Temp] SET Nred = 7 WHERE Surf = 2");
  WriteLineIndex(state, "Nblue", 5);
  WriteLineIndex(state, "Nred", 9);
  EXPECT_EQ(Cell("Nblue", 1).number(), -2);
  EXPECT_DOUBLE_EQ(Cell("Nred", 1).number(), gap[9]);
  EXPECT_EQ(Cell("Nblue", 2).number(), -2);
  EXPECT_EQ(Cell("Nred", 2).number(), -2);
  EXPECT_EQ(Cell("Nblue", 3).number(), -1);
  EXPECT_EQ(Cell("Nred", 3).number(), -1);
}
