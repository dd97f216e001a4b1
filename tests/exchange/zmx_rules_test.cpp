// The mapping rules of the lens-file reader, each on a few lines of lens-file text.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "app/app_state.h"
#include "exchange/zmx_number.h"
#include "exchange/zmx_scratch_file.h"
#include "platform/scripted_dialogs.h"
#include "support/data_folder.h"
#include "zmx_fixtures.h"

namespace vm::test {
namespace {

using exchange::ZmxImport;
using exchange::ZmxOutcome;

// A biconvex-free singlet: R 50 (CURV 0.02) in N-BK7, 5 thick, then a flat back.
constexpr std::string_view kFront =
    "  CURV 0.02\n  DISZ 5\n  GLAS N-BK7 0 0 1.5168 64.17\n  DIAM 10";
// The flat back face, 90 to the image, semi-diameter 10; with kFront it forms the two-row lens
// most rule tests build around.
constexpr std::string_view kBack = "  CURV 0\n  DISZ 90\n  DIAM 10";

// Rounds to three decimals, e.g. 19.34984 to 19.35; expected diameters go through it before a
// 1e-12 comparison.
double Round3(double x) { return std::round(x * 1000) / 1000; }

// One UNIT keyword per case, the Units the prescription should carry, and the factor from a file
// length to that unit: CM 10 and METER 1000 to millimetres, IN stays in inches at 1.
struct UnitCase {
  const char* unit;
  const char* units;
  double factor;
};

class ZmxUnit : public testing::TestWithParam<UnitCase> {};

TEST_P(ZmxUnit, ScalesLengthsAndCoefficients) {
  const UnitCase& u = GetParam();
  // Object 100 ahead of an even asphere with CURV 0.5 (radius 2), PARM 2 to 4 as the h^4, h^6, h^8
  // terms, 0.25 thick and semi-diameter 0.5.
  const ZmxImport imp = ReadZmxText(
      "UNIT " + std::string(u.unit) + " X W X CM MR CPMM\nWAVM 1 0.5875618 1\n"
      "SURF 0\n  DISZ 100\nSURF 1\n  TYPE EVENASPH\n  CURV 0.5\n  PARM 2 2\n  PARM 3 3\n"
      "  PARM 4 4\n  DISZ 0.25\n  GLAS N-BK7\n  DIAM 0.5\nSURF 2\n  DISZ 1\n  DIAM 0.5\n"
      "SURF 3\n");
  ASSERT_EQ(imp.outcome, ZmxOutcome::Imported) << ReportOf(imp);
  EXPECT_EQ(imp.rx.units, u.units);
  // The object distance comes out negative, before surface 1: for CM, -100 becomes "-1000".
  EXPECT_EQ(imp.rx.objectDistText(), exchange::FormatNumber(-100 * u.factor));
  const auto& r = imp.rows.at(0);
  EXPECT_DOUBLE_EQ(r.radius, 2 * u.factor);
  // DIAM is a semi-diameter, so 0.5 gives a diameter of 1 before scaling.
  EXPECT_DOUBLE_EQ(r.diameter, 1 * u.factor);
  // The 0.25 thickness after surface 1 shows up as the distance on the next row.
  EXPECT_DOUBLE_EQ(imp.rows.at(1).xdist, 0.25 * u.factor);
  // An h^(2k) coefficient has the unit length^(1-2k), so it scales by the factor to the powers -3,
  // -5, -7: for METER, PARM 2 = 2 becomes 2e-9.
  EXPECT_DOUBLE_EQ(r.b, 2 / std::pow(u.factor, 3));
  EXPECT_DOUBLE_EQ(r.c, 3 / std::pow(u.factor, 5));
  EXPECT_DOUBLE_EQ(r.d, 4 / std::pow(u.factor, 7));
}

// Test names are the UNIT keywords: MM, CM, METER, IN.
INSTANTIATE_TEST_SUITE_P(Units, ZmxUnit,
                         testing::Values(UnitCase{"MM", "mm", 1}, UnitCase{"CM", "mm", 10},
                                         UnitCase{"METER", "mm", 1000},
                                         UnitCase{"IN", "in", 1}),
                         [](const auto& info) { return std::string(info.param.unit); });

TEST(ZmxRules, UnknownUnitIsRefused) {
  // FT is not among the known units, so the whole file is refused and the report quotes the unit
  // as written.
  const ZmxImport imp = ReadZmxText("NAME U\nUNIT FT X W\nWAVM 1 0.5875618 1\nSURF 0\nSURF 1\n" +
                                    std::string(kFront) + "\nSURF 2\n");
  EXPECT_EQ(imp.outcome, ZmxOutcome::Refused);
  EXPECT_EQ(ReportOf(imp), "The lens unit \"FT\" is not known.");
}

// The design wavelength: the one PWAV names; without PWAV wavelength 2 of the list (the rule
// for WAVM 2 and for the second WAVL value), or the only one; each choice the file did not
// name is reported.
TEST(ZmxRules, DesignWavelengthIsThePrimaryOne) {
  // F, d and C lines with no PWAV: wavelength 2, the d line, is the one picked.
  const std::string fdc = "WAVM 1 0.4861327 1\nWAVM 2 0.5875618 1\nWAVM 3 0.6562725 1";
  const std::string list = "WAVL 0.4861327 0.5875618 0.6562725";
  const std::string noPrimary = "The file names no primary wavelength; its wavelength 2, 587.6 nm, is used.";
  const struct {
    std::string header;
    double nm;
    std::string report;
  } cases[] = {
      // No PWAV, one to three WAVM lines, and a WAVL list.
      {"WAVM 1 0.5461 1", 546.1, ""},
      {"WAVM 1 0.4861327 1\nWAVM 2 0.5875618 1", 587.6, noPrimary},
      {fdc, 587.6, noPrimary},
      {list, 587.6, noPrimary},
      {"WAVL 0.6328", 632.8, ""},
      {"WAVM 1 0.4861327 1\nWAVM 3 0.6562725 1", 587.6,
       "The file names no primary wavelength and no wavelength 2; 587.6 nm is used."},
      // PWAV naming each of three.
      {fdc + "\nPWAV 1", 486.1, ""},
      {fdc + "\nPWAV 2", 587.6, ""},
      {fdc + "\nPWAV 3", 656.3, ""},
      {list + "\nPWAV 1", 486.1, ""},
      {list + "\nPWAV 3", 656.3, ""},
      // PWAV beyond the list, and no wavelength at all.
      {fdc + "\nPWAV 4", 587.6,
       "The primary wavelength PWAV 4 is not among the file's wavelengths; its wavelength 2, 587.6 nm, is "
       "used."},
      {"WAVM 1 0.55 1\nPWAV 4", 550,
       "The primary wavelength PWAV 4 is not among the file's wavelengths; its only wavelength, 550 nm, is "
       "used."},
      {"PWAV 1", 587.6, "The file gives no primary wavelength; 587.6 nm is used."},
      {"", 587.6, "The file gives no primary wavelength; 587.6 nm is used."},
  };
  // Each file starts with NAME W so that no name report mixes with the wavelength report; values
  // in micrometres come out in nanometres to one decimal, e.g. 0.4861327 gives 486.1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    // The lens is kFront alone between SURF 1 and the image SURF 2; the outcome is not checked,
    // only the wavelength and report.
    const ZmxImport imp = ReadZmxText("NAME W\n" + c.header + "\nSURF 0\nSURF 1\n" + std::string(kFront) +
                                      "\nSURF 2\n");
    EXPECT_NEAR(imp.rx.designNm, c.nm, 1e-9);
    EXPECT_EQ(ReportOf(imp), c.report);
  }
}

// The eccentricity is the square root of -K for K below 0: K -2 gives sqrt 2 (Hyperbola), K -1
// gives 1 (Parabola); a positive K is reported and the surface falls back to a Sphere.
TEST(ZmxRules, ConicConstantGivesTypeAndEccentricity) {
  struct Case {
    const char* coni;
    const char* type;
    double ecc;
    const char* report;
  } cases[] = {
      {"-1", "Parabola", 1, ""},
      {"-0.5", "Ellipse", std::sqrt(0.5), ""},
      {"-2", "Hyperbola", std::sqrt(2.0), ""},
      {"-0.25", "Ellipse", 0.5, ""},  // the program's conic is K = -e^2: e = 0.5, not 0.25
      {"0", "Sphere", 0, ""},
      {"0.5", "Sphere", 0,
       "SURF 1: The conic constant 0.5 (an oblate ellipsoid) cannot be held; the base sphere "
       "is imported."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coni);
    // The CONI line is appended to kFront, so it lands on SURF 1 with CURV 0.02.
    const ZmxImport imp = ReadZmxText(ZmxText("NAME K", {std::string(kFront) + "\n  CONI " + c.coni,
                                                         kBack}));
    ASSERT_EQ(imp.outcome, ZmxOutcome::Imported) << ReportOf(imp);
    EXPECT_EQ(imp.rows[0].type, c.type);
    EXPECT_DOUBLE_EQ(imp.rows[0].ecc, c.ecc);
    // CURV 0.02 gives R = 1 / 0.02 = 50 whatever the conic.
    EXPECT_DOUBLE_EQ(imp.rows[0].radius, 50);
    EXPECT_EQ(ReportOf(imp), c.report);
  }
}

TEST(ZmxRules, FlatEvenAsphereIsAGeneralPlate) {
  // A flat even asphere with an h^4 term becomes a General row of radius 0 rather than a Flat; the
  // back block gives no CURV at all and still counts as Flat.
  const ZmxImport imp = ReadZmxText(ZmxText(
      "NAME Plate", {"  TYPE EVENASPH\n  CURV 0\n  PARM 2 1e-6\n  DISZ 2\n  GLAS N-BK7\n  DIAM 5",
                     "  DISZ 10\n  DIAM 5"}));
  ASSERT_EQ(imp.outcome, ZmxOutcome::Imported) << ReportOf(imp);
  EXPECT_EQ(imp.rows[0].type, "General");
  EXPECT_EQ(imp.rows[0].radius, 0);
  EXPECT_DOUBLE_EQ(imp.rows[0].b, 1e-6);
  EXPECT_EQ(imp.rows[1].type, "Flat");
}

TEST(ZmxRules, NameFromTheLineTheStemOrCut) {
  // Blanks around the name are trimmed while inner ones stay.
  EXPECT_EQ(ReadZmxText(ZmxText("NAME   Doublet 50 mm  ", {kFront, kBack})).rx.rxName,
            "Doublet 50 mm");
  // Surrounding quotes are removed.
  EXPECT_EQ(ReadZmxText(ZmxText("NAME \"Quoted name\"", {kFront, kBack})).rx.rxName,
            "Quoted name");
  const ZmxImport noName = ReadZmxText(ZmxText("", {kFront, kBack}));
  // An empty header leaves no NAME, so the stem "inline" given by ReadZmxText is used and
  // reported.
  EXPECT_EQ(noName.rx.rxName, "inline");
  EXPECT_EQ(ReportOf(noName), "The lens has no name; the file name \"inline\" is used.");
  const ZmxImport longName =
      ReadZmxText(ZmxText("NAME Objective 50 mm f/2 Type B (rev 3)", {kFront, kBack}));
  EXPECT_EQ(longName.rx.rxName, "Objective 50 mm f/2 Type");  // 25 characters, blank dropped
  EXPECT_EQ(ReportOf(longName), "The lens name is cut to its first 25 characters.");
}

// n flat plates of glass and air: 2n rows.
std::string Plates(int rows) {
  // Odd-numbered plates are followed by N-BK7 and even ones by air; each is flat, 1 thick and
  // semi-diameter 5, and the image surface is number rows + 1.
  std::string t = "UNIT MM\nWAVM 1 0.5875618 1\nNAME Plates\nSURF 0\n  DISZ INFINITY\n";
  for (int k = 1; k <= rows; ++k)
    t += "SURF " + std::to_string(k) + "\n  CURV 0\n  DISZ 1\n  DIAM 5\n" +
         (k % 2 ? "  GLAS N-BK7\n" : "");
  return t + "SURF " + std::to_string(rows + 1) + "\n";
}

TEST(ZmxRules, AtMost99Surfaces) {
  // 99 surfaces between object and image are accepted; the image, SURF 100 here, is not counted.
  const ZmxImport ok = ReadZmxText(Plates(99));
  EXPECT_EQ(ok.outcome, ZmxOutcome::Imported);
  EXPECT_EQ(ok.rows.size(), 99u);
  EXPECT_EQ(ok.rows.back().surf, 99);
  // One surface more refuses the whole file, and the report gives the count found.
  const ZmxImport tooMany = ReadZmxText(Plates(100));
  EXPECT_EQ(tooMany.outcome, ZmxOutcome::Refused);
  EXPECT_EQ(ReportOf(tooMany), "The file holds 100 surfaces; a prescription holds at most 99.");
}

TEST(ZmxRules, SurfacesThatCannotBeHeldAreRefusedByName) {
  struct Case {
    const char* block;
    const char* report;
  } cases[] = {
      {"  TYPE PARAXIAL\n  PARM 1 100", "SURF 2: The surface type PARAXIAL cannot be imported."},
      {"  TYPE TOROIDAL\n  CURV 0.01", "SURF 2: The surface type TOROIDAL cannot be imported."},
      {"  TYPE DGRATING\n  PARM 1 0.6", "SURF 2: The surface type DGRATING cannot be imported."},
      {"  TYPE BICONICX\n  CURV 0.01", "SURF 2: The surface type BICONICX cannot be imported."},
      {"  TYPE COORDBRK\n  PARM 2 1.5",
       "SURF 2: A coordinate break with a decentre cannot be imported."},
      {"  TYPE COORDBRK\n  PARM 1 0.5\n  PARM 3 10",
       "SURF 2: A coordinate break with a decentre cannot be imported."},
      {"  TYPE COORDBRK\n  PARM 4 5",
       "SURF 2: A coordinate break that tilts about Y cannot be imported."},
      {"  TYPE COORDBRK\n  PARM 5 90",
       "SURF 2: A coordinate break that tilts about Z cannot be imported."},
      {"  CURV abc\n  DISZ 1", "SURF 2: CURV value \"abc\" is not a number."},
      {"  CURV 0.01\n  DISZ 1.2.3", "SURF 2: DISZ value \"1.2.3\" is not a number."},
      {"  CURV 0.01\n  DIAM 12,7", "SURF 2: DIAM value \"12,7\" is not a number."},
      {"  TYPE EVENASPH\n  PARM 2 x1", "SURF 2: PARM value \"2 x1\" is not a number."},
      {"  CURV 0\n  DISZ INFINITY\n  GLAS N-BK7",
       "SURF 2: The thickness INFINITY cannot be imported."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    // The bad block always sits between kFront and kBack, so every report names SURF 2 and one bad
    // surface refuses the whole file.
    const ZmxImport imp = ReadZmxText(ZmxText("NAME R", {kFront, c.block, kBack}));
    EXPECT_EQ(imp.outcome, ZmxOutcome::Refused);
    EXPECT_EQ(ReportOf(imp), c.report);
  }
}

TEST(ZmxRules, AnInfiniteLastThicknessIsNoDistance) {
  // INFINITY on the last surface before the image is accepted, unlike the INFINITY thickness in
  // the middle of the lens that is refused above.
  const ZmxImport imp = ReadZmxText(ZmxText("NAME Afocal", {kFront, "  CURV 0\n  DISZ INFINITY\n  DIAM 10"}));
  EXPECT_EQ(imp.outcome, ZmxOutcome::Imported) << ReportOf(imp);
}

TEST(ZmxRules, SurfacesMustBeNumberedInOrder) {
  // Numbering must start at 0 and go up by one; a number that is not a number counts as out of
  // order.
  EXPECT_EQ(ReportOf(ReadZmxText("NAME X\nSURF 1\nSURF 2\n")),
            "The surfaces do not begin with the object surface SURF 0.");
  EXPECT_EQ(ReportOf(ReadZmxText("NAME X\nSURF 0\nSURF 1\nSURF 3\n")),
            "SURF 3 follows SURF 1: the surfaces are not numbered in order.");
  EXPECT_EQ(ReportOf(ReadZmxText("NAME X\nSURF 0\nSURF one\n")),
            "SURF one follows SURF 0: the surfaces are not numbered in order.");
  EXPECT_EQ(ReportOf(ReadZmxText("not a lens file at all")),
            "The file holds no surfaces (no SURF lines).");
  // Object and image alone give the NoSurface outcome, distinct from Refused.
  const ZmxImport none = ReadZmxText("NAME X\nWAVL 0.55\nSURF 0\n  DISZ INFINITY\nSURF 1\n");
  EXPECT_EQ(none.outcome, ZmxOutcome::NoSurface);
  EXPECT_EQ(ReportOf(none), "The file describes no surface between the object and the image.");
}

TEST(ZmxRules, TiltsOfCoordinateBreaksAboutX) {
  // A break before one surface and its return after it tilt that surface only; a break's
  // thickness goes to the next distance.
  const ZmxImport wedge = ReadZmxText(ZmxText(
      "NAME Wedge", {kFront, "  TYPE COORDBRK\n  PARM 3 -5\n  DISZ 0", "  CURV 0\n  DISZ 0\n  DIAM 10",
                     "  TYPE COORDBRK\n  PARM 3 5\n  DISZ 10", kFront, kBack}));
  ASSERT_EQ(wedge.outcome, ZmxOutcome::Imported) << ReportOf(wedge);
  ASSERT_EQ(wedge.rows.size(), 4u);
  EXPECT_EQ(wedge.rows[1].tilt, -5);
  // Row 1 is SURF 3: kFront's 5 plus the break's 0 gives 5.
  EXPECT_EQ(wedge.rows[1].xdist, 5);
  EXPECT_EQ(wedge.rows[2].tilt, 0);
  // Row 2 is the second kFront: the flat's 0 plus the returning break's 10; its tilt is 0 because
  // the return undoes the -5.
  EXPECT_EQ(wedge.rows[2].xdist, 10);
  EXPECT_EQ(wedge.rows[3].tilt, 0);
  // Beyond 89 degrees, and on surface 1, a tilt cannot be held.
  EXPECT_EQ(ReportOf(ReadZmxText(ZmxText("NAME T", {kFront, "  TYPE COORDBRK\n  PARM 3 90", kBack}))),
            "SURF 3: The tilt of 90 degrees exceeds the 89 degrees a surface can hold.");
  EXPECT_EQ(ReportOf(ReadZmxText(ZmxText("NAME T", {"  TYPE COORDBRK\n  PARM 3 10", kFront, kBack}))),
            "SURF 2: The first surface cannot be tilted.");
}

TEST(ZmxRules, FlatDummyInAirIsLeftOutWithItsThicknessKept) {
  // SURF 2 is the glass's flat back and stays; SURF 3 has air on both sides and is dropped, so row
  // 2 (file SURF 4) gets 10 + 7 = 17.
  const ZmxImport imp = ReadZmxText(ZmxText(
      "NAME Dummy", {kFront, "  CURV 0\n  DISZ 10\n  DIAM 10", "  CURV 0\n  DISZ 7\n  DIAM 10",
                     "  CURV -0.02\n  DISZ 5\n  GLAS N-BK7\n  DIAM 10", kBack}));
  ASSERT_EQ(imp.outcome, ZmxOutcome::Imported) << ReportOf(imp);
  ASSERT_EQ(imp.rows.size(), 4u);
  EXPECT_EQ(imp.rows[2].xdist, 17);
  EXPECT_EQ(imp.rows[2].fileSurface, 4);
  EXPECT_EQ(ReportOf(imp),
            "SURF 3: A flat dummy surface in air is left out; its thickness goes to the next "
            "distance.");
  // Before surface 1 a dummy moves a finite object away.
  const ZmxImport first = ReadZmxText(
      "UNIT MM\nWAVM 1 0.5875618 1\nNAME D\nSURF 0\n  DISZ 100\nSURF 1\n  CURV 0\n  DISZ 20\n"
      "SURF 2\n" + std::string(kFront) + "\nSURF 3\n" + std::string(kBack) + "\nSURF 4\n");
  // SURF 1 is a flat dummy 20 thick after an object at 100, so the object moves to -120 and the
  // first row starts at distance 0.
  EXPECT_EQ(first.rx.objectDistText(), "-120");
  EXPECT_EQ(first.rows.at(0).xdist, 0);
}

TEST(ZmxRules, ModelGlassBecomesTheNearestCatalogueGlass) {
  // nd 1.5168: N-BK7 and H-K9L share it in the catalogue; Vd 64.17 is N-BK7's (64.2 H-K9L's).
  const ZmxImport imp = ReadZmxText(ZmxText(
      "NAME M", {"  CURV 0.02\n  DISZ 5\n  GLAS ___BLANK 1 0 1.5168 64.17 0 0 0\n  DIAM 10",
                 "  CURV 0\n  DISZ 5\n  GLAS ___BLANK 1 0 1.6727 32.2 0 0 0\n  DIAM 10",
                 kBack}));
  ASSERT_EQ(imp.outcome, ZmxOutcome::Imported);
  EXPECT_EQ(imp.rows[0].medium, "N-BK7");
  // Nearest index: SF5 has 1.672697 and N-SF5 1.672707 at the d line.
  EXPECT_EQ(imp.rows[1].medium, "SF5");
  EXPECT_EQ(ReportOf(imp),
            "SURF 1: The model glass nd = 1.5168, Vd = 64.17 is replaced by the catalogue glass "
            "N-BK7 (nd = 1.5168, Vd = 64.17).\r\n"
            "SURF 2: The model glass nd = 1.6727, Vd = 32.2 is replaced by the catalogue glass "
            "SF5 (nd = 1.672697, Vd = 32.21).");
}

// The catalogue the import matches glasses against, read from the program database, is the
// delivered one: each glass's name, Vd and fifteen line indices as data/glass_catalog.csv gives
// them (read apart by the fixtures, DeliveredCatalogue), a stored 0 no index.
TEST(ZmxRules, TheCatalogueReadFromTheProgramDatabaseIsTheDeliveredOne) {
  // Opening the data folder into an AppState with scripted dialogs makes the program database
  // available to ReadGlassCatalogue.
  DataFolder data;
  ScriptedDialogs dialogs;
  AppState state{dialogs};
  data.open(state);
  const exchange::GlassCatalogue read = exchange::ReadGlassCatalogue(*state.app.ProgramDb);
  const exchange::GlassCatalogue& delivered = DeliveredCatalogue();
  ASSERT_EQ(read.size(), delivered.size());
  std::map<std::string, const exchange::CatalogueGlass*> byName;
  // Glasses are matched by name, so the two catalogues may list them in any order.
  for (const exchange::CatalogueGlass& g : read) byName[g.medium] = &g;
  for (const exchange::CatalogueGlass& want : delivered) {
    SCOPED_TRACE(want.medium);
    ASSERT_TRUE(byName.count(want.medium));
    const exchange::CatalogueGlass& got = *byName[want.medium];
    EXPECT_EQ(got.vd, want.vd);
    for (size_t k = 0; k < want.n.size(); ++k) {
      SCOPED_TRACE(k);
      // An index stored as 0 is expected back as no index, and an absent one stays absent.
      EXPECT_EQ(got.n[k], want.n[k] && *want.n[k] != 0 ? want.n[k] : std::nullopt);
    }
  }
}

TEST(ZmxRules, FindMediaReportsAndNeverInventsAnIndex) {
  // Parsing and mapping run without a catalogue here; ZmxFindMedia then resolves the media on its
  // own.
  exchange::ZmxImport imp = exchange::MapZmx(
      exchange::ParseZmxFile(ZmxText("NAME G", {"  CURV 0.02\n  DISZ 5\n  GLAS f2\n  DIAM 10",
                                                "  CURV 0\n  DISZ 5\n  GLAS MIRROR\n  DIAM 10",
                                                "  CURV 0\n  DISZ 5\n  GLAS 2SF\n  DIAM 10",
                                                "  CURV 0\n  DISZ 5\n  GLAS \"\"\n  DIAM 10"})),
      "g");
  // It returns true here, with 2SF unknown, and false below for kFront's N-BK7 alone; lowercase f2
  // is matched as F2.
  EXPECT_TRUE(exchange::ZmxFindMedia(imp, DeliveredCatalogue()));
  EXPECT_EQ(imp.rows[0].medium, "F2");
  EXPECT_EQ(imp.rows[1].medium, "MIRROR");
  EXPECT_EQ(imp.rows[2].medium, "2SF");  // a name that starts with digits is no index
  EXPECT_EQ(imp.rows[3].medium, "AIR");  // an empty name is no glass
  EXPECT_EQ(ReportOf(imp),
            "SURF 3: The glass 2SF is not in the glass catalogue; the surface has no index.");
  exchange::ZmxImport known = exchange::MapZmx(exchange::ParseZmxFile(ZmxText("NAME G", {kFront})), "g");
  EXPECT_FALSE(exchange::ZmxFindMedia(known, DeliveredCatalogue()));
}

TEST(ZmxRules, ApertureOfSurface1FromTheSystemAperture) {
  // Plano-convex R 50, n 1.5168 at the d line: f = R / (n - 1) whatever its thickness.
  const double f = 50 / 0.5168;
  // DIAM 0 counts as no semi-diameter, so the aperture keyword supplies Dia(1).
  const std::string noDiam = "  CURV 0.02\n  DISZ 5\n  GLAS N-BK7\n  DIAM 0";
  struct Case {
    std::string header, object;
    double dia1;
    const char* source;
  } cases[] = {
      {"ENPD 10", "INFINITY", 10, "ENPD"},
      {"FNUM 5 0", "INFINITY", Round3(f / 5), "FNUM"},
      {"OBNA 0.1 0", "100", Round3(2 * 100 * std::tan(std::asin(0.1))), "OBNA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    const ZmxImport imp = ReadZmxText("UNIT MM\nWAVM 1 0.5875618 1\nNAME A\n" + c.header +
                                      "\nSURF 0\n  DISZ " + c.object + "\nSURF 1\n" + noDiam +
                                      "\nSURF 2\n" + std::string(kBack) + "\nSURF 3\n");
    ASSERT_EQ(imp.outcome, ZmxOutcome::Imported) << ReportOf(imp);
    EXPECT_NEAR(imp.rx.dia1, c.dia1, 1e-12);
    EXPECT_NEAR(imp.rows[0].diameter, c.dia1, 1e-12);
    EXPECT_EQ(ReportOf(imp), "SURF 1: The surface has no semi-diameter; its diameter " +
                                 exchange::FormatNumber(c.dia1) + " is taken from " + c.source +
                                 ".");
  }
}

TEST(ZmxRules, ApertureOfAMirrorFromItsFNumber) {
  // A concave mirror of R 200 has f = 100: at F/4 the beam is 25 across.
  const ZmxImport imp = ReadZmxText(
      "UNIT MM\nWAVM 1 0.5875618 1\nNAME M\nFNUM 4\nSURF 0\n  DISZ INFINITY\nSURF 1\n"
      "  CURV -0.005\n  DISZ -100\n  GLAS MIRROR\nSURF 2\n");
  ASSERT_EQ(imp.outcome, ZmxOutcome::Imported) << ReportOf(imp);
  EXPECT_NEAR(imp.rx.dia1, 25, 1e-12);
}

TEST(ZmxRules, FloatingApertureFillsTheStop) {
  // The stop (semi-diameter 4) on the flat back of the plano-convex lens: a ray from
  // infinity at height y1 meets it at y1 (1 - t (n - 1) / (n R)).
  const ZmxImport imp = ReadZmxText(
      "UNIT MM\nWAVM 1 0.5875618 1\nNAME F\nFLOA\nSURF 0\n  DISZ INFINITY\nSURF 1\n"
      "  CURV 0.02\n  DISZ 5\n  GLAS N-BK7\nSURF 2\n  STOP\n  CURV 0\n  DISZ 90\n  DIAM 4\n"
      "SURF 3\n");
  ASSERT_EQ(imp.outcome, ZmxOutcome::Imported) << ReportOf(imp);
  const double dia1 = Round3(2 * 4 / (1 - 5 * 0.5168 / (1.5168 * 50)));
  EXPECT_NEAR(imp.rx.dia1, dia1, 1e-12);
  // The stop is flat, yet it becomes an Iris row.
  EXPECT_EQ(imp.rows[1].type, "Iris");
}

TEST(ZmxRules, SurfacesWithoutDiameterAreKept) {
  // Row 2 takes its neighbour's 20; rows 3 and 4 have none beside them and take the paraxial
  // marginal ray of Dia(1) 20 at their vertices: after the lens y2 = 10 (1 - 5 (n - 1) / (n R))
  // and u = -10 (n - 1) / R in air, u / n in the glass of row 3.
  const ZmxImport imp = ReadZmxText(ZmxText(
      "NAME K", {kFront, "  CURV 0\n  DISZ 20", "  CURV 0\n  DISZ 2\n  GLAS N-BK7", "  CURV 0\n  DISZ 50"}));
  ASSERT_EQ(imp.outcome, ZmxOutcome::Imported) << ReportOf(imp);
  ASSERT_EQ(imp.rows.size(), 4u);
  // u = -10 x 0.5168 / 50 = -0.10336; after the lens y = 9.65928, then 20 of air gives y3 =
  // 7.59208 (diameter 15.184) and 2 of glass gives y4 = 7.45579 (14.912).
  const double n = 1.5168, u = -10 * (n - 1) / 50;
  const double y3 = 10 * (1 - 5 * (n - 1) / (n * 50)) + 20 * u;
  const double y4 = y3 + 2 * u / n;
  EXPECT_EQ(imp.rows[1].diameter, 20);
  EXPECT_NEAR(imp.rows[2].diameter, Round3(2 * y3), 1e-12);
  EXPECT_NEAR(imp.rows[3].diameter, Round3(2 * y4), 1e-12);
  EXPECT_EQ(ReportOf(imp),
            "SURF 2: The surface has no semi-diameter; its diameter 20 is taken from the "
            "neighbouring surfaces.\r\n"
            "SURF 3: The surface has no semi-diameter; its diameter " +
                exchange::FormatNumber(Round3(2 * y3)) +
                " is taken from the paraxial marginal ray.\r\n"
                "SURF 4: The surface has no semi-diameter; its diameter " +
                exchange::FormatNumber(Round3(2 * y4)) +
                " is taken from the paraxial marginal ray.");
  // Surface 1 without a diameter and no system aperture takes its neighbour's, Dia(1) too.
  const ZmxImport next = ReadZmxText(ZmxText("NAME B", {"  CURV 0.02\n  DISZ 5\n  GLAS N-BK7", kBack}));
  // The missing diameter on surface 1 is taken from kBack's semi-diameter 10, i.e. 20.
  EXPECT_EQ(next.rows.at(0).diameter, 20);
  EXPECT_EQ(next.rx.dia1, 20);
  // Nothing to take it from: kept, and said so.
  const ZmxImport bare = ReadZmxText(ZmxText("NAME B", {"  CURV 0.02\n  DISZ 5\n  GLAS N-BK7",
                                                        "  CURV 0\n  DISZ 50"}));
  EXPECT_EQ(bare.outcome, ZmxOutcome::Imported);
  EXPECT_EQ(bare.rows.size(), 2u);
  EXPECT_EQ(ReportOf(bare),
            "SURF 1: The surface has no semi-diameter, and no diameter could be found for it.\r\n"
            "SURF 2: The surface has no semi-diameter, and no diameter could be found for it.");
}

}  // namespace
}  // namespace vm::test
