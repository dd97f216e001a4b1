// One tiny lens file per quirk, each with the whole prescription it must give. The files are
// written by hand from the lens data cited in each case and the keyword format of the files.
#include <gtest/gtest.h>

#include <cmath>

#include "zmx_fixtures.h"

namespace vm::test {
namespace {

using exchange::ZmxImport;
using exchange::ZmxOutcome;

struct Row {
  const char* type;
  const char* medium;
  double diameter, radius, ecc, b, c, d, tilt, xdist;
  const char* components = "";
};

struct Case {
  const char* file;
  const char* name;
  const char* units;
  double designNm;
  const char* objectDist;
  double dia1;
  std::vector<Row> rows;
  const char* report;
};

// Relative for the aspheric coefficients, absolute for lengths and angles.
void ExpectRow(const exchange::ZmxRow& got, const Row& want, int surf) {
  SCOPED_TRACE("row " + std::to_string(surf));
  EXPECT_EQ(got.surf, surf);
  EXPECT_EQ(got.type, want.type);
  EXPECT_EQ(got.medium, want.medium);
  EXPECT_NEAR(got.diameter, want.diameter, 1e-9);
  EXPECT_NEAR(got.radius, want.radius, 1e-9);
  EXPECT_NEAR(got.ecc, want.ecc, 1e-12);
  EXPECT_NEAR(got.b, want.b, std::abs(want.b) * 1e-12);
  EXPECT_NEAR(got.c, want.c, std::abs(want.c) * 1e-12);
  EXPECT_NEAR(got.d, want.d, std::abs(want.d) * 1e-12);
  EXPECT_NEAR(got.tilt, want.tilt, 1e-12);
  EXPECT_NEAR(got.xdist, want.xdist, 1e-9);
  EXPECT_EQ(got.ydist, 0);
  EXPECT_EQ(got.components, want.components);
}

class ZmxFixture : public testing::TestWithParam<Case> {};

TEST_P(ZmxFixture, GivesItsPrescription) {
  const Case& c = GetParam();
  const ZmxImport imp = ReadZmxFixture(c.file);
  ASSERT_EQ(imp.outcome, ZmxOutcome::Imported) << ReportOf(imp);
  EXPECT_EQ(imp.rx.rxName, c.name);
  EXPECT_EQ(imp.rx.units, c.units);
  EXPECT_NEAR(imp.rx.designNm, c.designNm, 1e-9);
  EXPECT_EQ(imp.rx.objectDistText(), c.objectDist);
  EXPECT_EQ(imp.rx.objectMedium, "AIR");
  EXPECT_EQ(imp.rx.description, "ZEMAX Lens");
  EXPECT_NEAR(imp.rx.dia1, c.dia1, 1e-9);
  ASSERT_EQ(imp.rows.size(), c.rows.size());
  for (size_t k = 0; k < c.rows.size(); ++k) ExpectRow(imp.rows[k], c.rows[k], int(k) + 1);
  EXPECT_EQ(ReportOf(imp), c.report);
}

const double kHalf = std::sqrt(0.5);

INSTANTIATE_TEST_SUITE_P(
    Quirks, ZmxFixture,
    testing::Values(
        // UTF-16LE with a byte-order mark and CR LF, as the outside program writes files.
        // Thorlabs LA1509: R 51.5, centre thickness 3.6, N-BK7, 25.4 diameter (catalogue
        // drawing); the stop on the curved face gets an Iris of its own.
        Case{"la1509_utf16le_bom.zmx", "LA1509", "mm", 633, "-INF", 25.4,
             {{"Iris", "AIR", 25.4, 0, 0, 0, 0, 0, 0, 0},
              {"Sphere", "N-BK7", 25.4, 51.5, 0, 0, 0, 0, 0, 0},
              {"Flat", "AIR", 25.4, 0, 0, 0, 0, 0, 0, 3.6}},
             "SURF 1: The stop lies on a curved surface; an Iris is added at its vertex plane."},
        // Latin-1: the name and the comment come out as UTF-8.
        Case{"latin1.zmx", "Lentille d'essai \u00e0 50 mm", "mm", 587.6, "-INF", 20,
             {{"Sphere", "N-BK7", 20, 50, 0, 0, 0, 0, 0, 0, "verre tremp\u00e9"},
              {"Flat", "AIR", 20, 0, 0, 0, 0, 0, 0, 5}},
             ""},
        // CR LF without a byte-order mark; a concave mirror of R 2000 with its stop.
        Case{"crlf.zmx", "Spherical mirror f/10", "mm", 587.6, "-INF", 100,
             {{"Iris", "AIR", 100, 0, 0, 0, 0, 0, 0, 0},
              {"Sphere", "MIRROR", 100, -2000, 0, 0, 0, 0, 0, 0}},
             "SURF 1: The stop lies on a curved surface; an Iris is added at its vertex plane."},
        // No TYPE lines (STANDARD) and an empty NAME (the file's stem).
        Case{"no_type.zmx", "no_type", "mm", 546.1, "-INF", 20,
             {{"Sphere", "N-BK7", 20, 100, 0, 0, 0, 0, 0, 0},
              {"Sphere", "AIR", 20, -100, 0, 0, 0, 0, 0, 6}},
             "The lens has no name; the file name \"no_type\" is used."},
        // Even aspheres: on an ellipse (K -0.5), a parabola (K -1: General), a sphere
        // (K 0: an Ellipse of Ecc 0 carries the terms); an oblate K and h^10 are reported.
        Case{"evenasph.zmx", "Even aspheres", "mm", 587.6, "-INF", 16,
             {{"Iris", "AIR", 16, 0, 0, 0, 0, 0, 0, 0},
              {"Ellipse", "N-BK7", 16, 20, kHalf, 1.5e-5, -2.5e-8, 3e-11, 0, 0},
              {"General", "AIR", 16, -50, 1, -4e-6, 0, 0, 0, 5},
              {"Ellipse", "N-BK7", 16, 100, 0, 2e-7, 0, 0, 0, 10},
              {"Sphere", "AIR", 16, -100, 0, 0, 0, 0, 0, 3}},
             "SURF 1: The aspheric term in h^10 (PARM 5 = 1e-14) cannot be held and is left "
             "out.\r\n"
             "SURF 1: The stop lies on a curved surface; an Iris is added at its vertex "
             "plane.\r\n"
             "SURF 4: The conic constant 0.25 (an oblate ellipsoid) cannot be held; the base "
             "sphere is imported."},
        // Inches: lengths and coefficients as written, Units "in".
        Case{"unit_in.zmx", "Inch singlet", "in", 587.6, "-20", 1,
             {{"Ellipse", "N-BK7", 1, 2, 0, 1e-3, 0, 0, 0, 0},
              {"Flat", "AIR", 1, 0, 0, 0, 0, 0, 0, 0.25}},
             ""},
        // Centimetres: lengths times 10 in millimetres, B, C, D over 10^3, 10^5, 10^7.
        Case{"unit_cm.zmx", "Centimetre asphere", "mm", 587.6, "-1000", 25.4,
             {{"Ellipse", "N-BK7", 25.4, 100, 0, 1e-7, 1e-11, 1e-15, 0, 0},
              {"Flat", "AIR", 25.4, 0, 0, 0, 0, 0, 0, 5}},
             ""},
        // A glass the catalogue lacks is kept by name and reported; one written in small
        // letters is the catalogue's.
        Case{"unknown_glass.zmx", "Unknown glass", "mm", 587.6, "-INF", 20,
             {{"Sphere", "N-SF99", 20, 50, 0, 0, 0, 0, 0, 0},
              {"Sphere", "N-BK7", 20, -50, 0, 0, 0, 0, 0, 3},
              {"Flat", "AIR", 20, 0, 0, 0, 0, 0, 0, 4}},
             "SURF 1: The glass N-SF99 is not in the glass catalogue; the surface has no index."},
        // A fold mirror between two coordinate breaks of 45 degrees about X: the mirror is
        // tilted 45, the lens after it lies on the folded axis (tilt 0, distances negative).
        Case{"coordbrk.zmx", "Folded singlet", "mm", 587.6, "-INF", 20,
             {{"Iris", "AIR", 20, 0, 0, 0, 0, 0, 0, 0},
              {"Flat", "MIRROR", 20, 0, 0, 0, 0, 0, 45, 50},
              {"Sphere", "N-BK7", 20, -50, 0, 0, 0, 0, 0, -30},
              {"Flat", "AIR", 20, 0, 0, 0, 0, 0, 0, -4}},
             ""}),
    [](const testing::TestParamInfo<Case>& info) {
      std::string n = info.param.file;
      n = n.substr(0, n.find('.'));
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(ZmxFixture, LinkHoldsTheNoteLines) {
  const ZmxImport imp = ReadZmxFixture("la1509_utf16le_bom.zmx");
  EXPECT_EQ(imp.rx.link,
            "VERS 140101 0 0\r\nNOTE 0 Plano-convex lens N-BK7, f = 100.0 mm at 633 nm\r\n");
  // SFactor and RelD from Dia(1) 25.4 in millimetres.
  EXPECT_NEAR(imp.rx.sFactor, 2.0, 1e-12);
  EXPECT_NEAR(imp.rx.relD, 25.4, 1e-12);
}

TEST(ZmxFixture, InchFileScalesTheDrawingInInches) {
  const ZmxImport imp = ReadZmxFixture("unit_in.zmx");
  EXPECT_NEAR(imp.rx.sFactor, 2.0, 1e-12);   // Dia(1) 1 in x 2
  EXPECT_NEAR(imp.rx.relD, 25.4, 1e-12);     // in millimetres
}

TEST(ZmxFixture, CentimetreAsphereHasTheSameSagInMillimetres) {
  // The file's sag at h = 1 cm: 1e-4 + 1e-6 + 1e-8 cm (the sphere part aside); the stored
  // coefficients must give the same sag at h = 10 mm, in millimetres.
  const ZmxImport imp = ReadZmxFixture("unit_cm.zmx");
  const auto& r = imp.rows.at(0);
  const double h = 10;
  const double sagMm = r.b * std::pow(h, 4) + r.c * std::pow(h, 6) + r.d * std::pow(h, 8);
  EXPECT_NEAR(sagMm, (1e-4 + 1e-6 + 1e-8) * 10, 1e-15);
}

}  // namespace
}  // namespace vm::test
