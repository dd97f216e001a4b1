// The sample prescriptions of the delivered data file, checked against their published focal
// lengths with a paraxial trace written here independently of the program's ray tracer.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "support/data_folder.h"

using namespace vm;

namespace {

struct Paraxial {
  double efl = 0;  // effective focal length, positive for a converging system
  double bfl = 0;  // last vertex to the paraxial focus, along the direction of the last travel
};

// The y-nu trace of a ray parallel to the axis (Welford, Aberrations of Optical Systems, ch. 2):
// n'u' = nu - y (n' - n) c at each surface, y += u d between them. A mirror is n' = -n, so that
// distances after an odd number of reflections, which are negative, still give d / n > 0.
Paraxial traceParaxial(db::Database& db, const QString& rxName) {
  std::map<QString, double> index;
  auto glass = db.query("SELECT Medium, [587] FROM [Glass Catalog]");
  for (glass->moveFirst(); !glass->eof(); glass->moveNext())
    index[glass->value(0).toString().toUpper()] = glass->value(1).number();
  auto rs = db.query("SELECT * FROM [Rx Detail] WHERE RxName = ? ORDER BY Surf", {rxName});
  double y = 1, u = 0, n = 1, y1 = 1;
  bool first = true;
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
    if (!first) y += u * rs->value("XDist").number();
    first = false;
    double r = rs->value("R_of_C").number();
    double c = r == 0 ? 0 : 1 / r;
    QString medium = rs->value("Medium").toString().toUpper();
    EXPECT_TRUE(index.count(medium)) << medium.toStdString();
    double n2 = index[medium] == -1 ? -n : index[medium] * (n > 0 ? 1 : -1);
    u = (n * u - y * (n2 - n) * c) / n2;
    n = n2;
  }
  return {-y1 / (n * u), -y / u};
}

struct Published {
  const char* rxName;
  double efl, eflTol;
  double bfl, bflTol;  // bflTol 0: no published paraxial back focus
  const char* source;
};

const Published kLibrary[] = {
    {"AC254-100-A Achromat", 100.0, 0.2, 97.1, 0.1, "Thorlabs AC254-100-A: f 100.0 mm, f_b 97.1 mm"},
    // The catalogue states f at 633 nm; at the d line N-BK7's higher index shortens it to 99.65 mm.
    {"LA1509 Plano-Convex", 100.0, 0.4, 0, 0, "Thorlabs LA1509: f 100.0 mm at 633 nm"},
    {"Cooke Triplet f/4 50mm", 50.0, 0.01, 41.2365, 0.01, "Sasian, Introduction to Lens Design: f 50 mm, image 41.2365 mm"},
    // The published image distance (57.315 mm) is a best focus, not the paraxial one.
    {"Double Gauss f/3 100mm", 99.5, 0.05, 0, 0, "double-Gauss 28 degree field sample: f 99.5 mm"},
    {"Newtonian 150mm f/8", 1200.0, 0.01, 200.0, 0.01, "f = R/2; focus 200 mm beyond the flat"},
    {"Spherical Mirror f/10", 1000.0, 0.01, -1000.0, 0.01, "f = R/2, focus in front of the mirror"},
    {"Cassegrain 200mm f/15", 3000.0, 0.1, 789.474, 0.01, "f = m f1 = 3.75 x 800 mm; focus 200 mm behind the primary"},
    {"HST Ritchey-Chretien", 57600.0, 2.0, 6406.071, 1.0, "Hubble: f 57.6 m, focus 1500 mm behind the primary"},
};

TEST(Library, FocalLengthsMatchThePublishedDesigns) {
  test::DataFolder folder;
  auto db = db::Database::open(folder.dataFile());
  EXPECT_EQ(db->scalar("SELECT count(*) FROM [Rx]").number(), static_cast<double>(std::size(kLibrary)));
  for (const Published& p : kLibrary) {
    SCOPED_TRACE(std::string(p.rxName) + " (" + p.source + ")");
    auto rx = db->query("SELECT * FROM [Rx] WHERE RxName = ?", {p.rxName});
    ASSERT_EQ(rx->recordCount(), 1);
    Paraxial got = traceParaxial(*db, p.rxName);
    EXPECT_NEAR(got.efl, p.efl, p.eflTol);
    if (p.bflTol > 0) {
      EXPECT_NEAR(got.bfl, p.bfl, p.bflTol);
    }
    // The stored focal length is the paraxial one at the design wavelength, in millimetres.
    EXPECT_NEAR(rx->value("Design FL").number(), got.efl, 0.001);
    EXPECT_EQ(rx->value("RelF"), rx->value("Design FL"));
    EXPECT_EQ(rx->value("Units").toString(), "mm");
    EXPECT_EQ(rx->value("Design nm"), Value(587.6));
    EXPECT_EQ(rx->value("Object Dist").toString(), "-INF");
    // The entrance diameter is surface 1's.
    EXPECT_EQ(rx->value("Dia(1)"), db->scalar("SELECT Diameter FROM [Rx Detail] WHERE RxName = ? AND Surf = 1", {p.rxName}));
    EXPECT_EQ(rx->value("RelD"), rx->value("Dia(1)"));
  }
}

TEST(Library, ConicsCarryTheEccentricityOfTheirType) {
  test::DataFolder folder;
  auto db = db::Database::open(folder.dataFile());
  EXPECT_EQ(db->scalar("SELECT count(*) FROM [Rx Detail] WHERE Type IN ('Sphere', 'Flat', 'Iris') AND Ecc <> 0").number(), 0.0);
  EXPECT_EQ(db->scalar("SELECT count(*) FROM [Rx Detail] WHERE Type = 'Parabola' AND Ecc <> 1").number(), 0.0);
  EXPECT_EQ(db->scalar("SELECT count(*) FROM [Rx Detail] WHERE Type = 'Hyperbola' AND Ecc <= 1").number(), 0.0);
  EXPECT_EQ(db->scalar("SELECT count(*) FROM [Rx Detail] WHERE Type IN ('Flat', 'Iris') AND R_of_C <> 0").number(), 0.0);
  // Hubble's mirrors: e = sqrt(-K) with K1 = -1.0022985, K2 = -1.4965.
  auto e = [&](int surf) {
    return db->scalar("SELECT Ecc FROM [Rx Detail] WHERE RxName = 'HST Ritchey-Chretien' AND Surf = ?", {surf}).number();
  };
  EXPECT_NEAR(-e(1) * e(1), -1.0022985, 2e-6);
  EXPECT_NEAR(-e(2) * e(2), -1.4965, 2e-6);
}

}  // namespace
