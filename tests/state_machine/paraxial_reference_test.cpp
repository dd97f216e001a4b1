// The tests' own paraxial trace (support/paraxial_reference.h), which the state machine's
// StoredListing invariant expects the focal lengths of: checked against closed forms and the
// published focal lengths of the library's designs.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/scripted_dialogs.h"
#include "support/data_folder.h"
#include "support/paraxial_reference.h"

namespace vm::test {
namespace {

class ParaxialReference : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.open(state);
    glass = GlassIndices::read(*state.app.ProgramDb);
  }
  ScriptedDialogs dialogs;
  AppState state{dialogs};
  DataFolder folder;
  GlassIndices glass;
};

ParaxialSurface Sphere(const char* medium, double r, double d) { return {"Sphere", medium, r, d}; }

TEST_F(ParaxialReference, FocalLengthsOfClosedFormsAndPublishedDesigns) {
  // Catalogue indices (Schott) at 587.6 nm, as delivered.
  constexpr double kBk7d = 1.516800;
  struct Case {
    const char* what;
    std::vector<ParaxialSurface> rows;
    double nm;
    double expected, tolerance;
  };
  const Case cases[] = {
      // A plano-convex lens, curved side first: f = R / (n - 1) whatever its thickness.
      {"LA1509, R 51.5 N-BK7 and a flat", {Sphere("N-BK7", 51.5, 0), {"Flat", "AIR", 0, 3.6}}, 587.6,
       51.5 / (kBk7d - 1), 1e-9},
      // The same turned round: the flat first, the curved side last (R -51.5); the same f.
      {"LA1509 turned round", {{"Flat", "N-BK7", 0, 0}, Sphere("AIR", -51.5, 3.6)}, 587.6, 51.5 / (kBk7d - 1), 1e-9},
      // A concave mirror: f = R / 2 (Smith, sec. 3.3).
      {"spherical mirror R 2000", {Sphere("MIRROR", -2000, 0)}, 587.6, 1000, 1e-9},
      // The classical Cassegrain of the library: f1 = 800 mm, secondary magnification 3.75, so
      // f = 3000 mm (Schroeder, Astronomical Optics, sec. 6.2).
      {"Cassegrain 200 mm f/15",
       {{"Parabola", "MIRROR", -1600, 0}, {"Hyperbola", "MIRROR", -574.163, -589.474}},
       587.6, 3000, 0.05},
      // The Hubble Space Telescope: f = 57600 mm (Burrows et al. 1991).
      {"HST", {{"Hyperbola", "MIRROR", -11040, 0}, {"Hyperbola", "MIRROR", -1358, -4906.071}}, 587.6, 57600, 1.0},
      // A thin-lens pair in contact in air, f1 = f2 = 100 (R = 2 (n - 1) 100 for an equi-convex
      // lens of zero thickness): f = 50.
      {"two thin lenses in contact",
       {Sphere("N-BK7", 200 * (kBk7d - 1), 0), Sphere("AIR", -200 * (kBk7d - 1), 0),
        Sphere("N-BK7", 200 * (kBk7d - 1), 0), Sphere("AIR", -200 * (kBk7d - 1), 0)},
       587.6, 50, 1e-9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ParaxialFocus f = ParaxialFocalLength(c.rows, "AIR", c.nm, glass);
    ASSERT_EQ(f.kind, ParaxialFocus::Kind::Focal) << f.why.toStdString();
    EXPECT_NEAR(f.focalLength, c.expected, c.tolerance);
  }
}

// Two thin lenses of f 100 and 50 set 150 apart (a Kepler telescope) send a parallel ray out
// parallel: no focal length. A tilt, a row under construction or a medium the catalogue lacks
// are not traced.
TEST_F(ParaxialReference, AfocalAndUntraceableRows) {
  constexpr double n = 1.516800;
  const ParaxialFocus kepler = ParaxialFocalLength(
      {Sphere("N-BK7", 100 * (n - 1), 0), {"Flat", "AIR", 0, 0}, Sphere("N-BK7", 50 * (n - 1), 150), {"Flat", "AIR", 0, 0}},
      "AIR", 587.6, glass);
  // Rounding leaves the slope a few units of the last place from 0: a focal length beyond 1e12.
  if (kepler.kind == ParaxialFocus::Kind::Focal) {
    EXPECT_GT(std::abs(kepler.focalLength), 1e12);
  }

  ParaxialSurface tilted = Sphere("N-BK7", 50, 0);
  tilted.tilt = 5;
  struct Case {
    const char* what;
    std::vector<ParaxialSurface> rows;
    QString object;
  } const cases[] = {
      {"a tilted surface", {tilted}, "AIR"},
      {"a row under construction", {{"New", "", 0, 0}}, "AIR"},
      {"a medium the catalogue lacks", {Sphere("XYZ", 50, 0)}, "AIR"},
      {"an object medium the catalogue lacks", {Sphere("N-BK7", 50, 0)}, "XYZ"},
      {"no rows", {}, "AIR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ParaxialFocalLength(c.rows, c.object, 587.6, glass).kind, ParaxialFocus::Kind::NotTraceable);
  }
}

// Between lines the index is the Conrady fit through the three lines around the wavelength: at
// a line it is the catalogue's value, and between them it lies between its neighbours.
TEST_F(ParaxialReference, IndicesBetweenTheCataloguesLines) {
  EXPECT_DOUBLE_EQ(*glass.at("N-BK7", 587.6), 1.516800);
  EXPECT_DOUBLE_EQ(*glass.at("N-BK7", 656.3), 1.514322);
  const double at550 = *glass.at("N-BK7", 550);
  EXPECT_LT(at550, 1.518722);  // 546.1
  EXPECT_GT(at550, 1.516800);  // 587.6
  // Through (546.1, 587.6, 643.8) the fit meets the middle line exactly.
  EXPECT_NEAR(*glass.at("N-BK7", 587.6001), 1.516800, 1e-7);
  EXPECT_FALSE(glass.at("SF5", 340).has_value());  // SF5 has no 334.1 nm value
  EXPECT_FALSE(glass.at("N-BK7", 2500).has_value());
  EXPECT_FALSE(glass.at("XYZ", 587.6).has_value());
}

}  // namespace
}  // namespace vm::test
