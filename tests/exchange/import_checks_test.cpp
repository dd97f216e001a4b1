// File > Import of values that the program would refuse if they were typed in: each hostile value
// of a prescription (a wrong type, out of range, Null, too long) gives its line in the closing
// report, the prescription is not imported and a stored one of the same name stays as it was,
// while the rest of the file is imported.
#include <gtest/gtest.h>

#include <QFile>
#include <cmath>
#include <limits>

#include "app/main_form.h"
#include "exchange/import_checks.h"
#include "support/data_folder.h"
#include "support/main_window.h"
#include "support/qt_print.h"
#include "support/table_dump.h"
#include "support/temp_folder.h"

namespace vm {
namespace {

using Row = std::vector<Value>;
const Value kNull = Value::null();
const QString kCrLf = "\r\n";
const QString kComplete = "Import Operation Complete!";

QString LensTablesSchema() {
  QFile f(test::sourceDataDir() + "/lens_tables.sql");
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return QString::fromUtf8(f.readAll());
}

// [Rx] positions and [Rx Detail] positions of the fields the cases change.
enum RxPos { kName = 0, kDesignFl = 3, kDia1 = 4, kUnits = 5, kDesignNm = 6, kObjectDist = 7, kObjectHeight = 17,
             kObjectAngle = 16, kLink = 18 };
enum SurfacePos { kSurf = 1, kType = 2, kMedium = 3, kDiameter = 4, kRc = 5, kEcc = 6, kBVal = 7, kTilt = 10,
                  kDistance = 11 };

// A sound prescription: a biconvex lens in millimetres, Dia(1) the diameter of its surface 1.
Row SoundRx(const QString& name) {
  return {name, "hostile values", "Maker", 95.0, 20.0, "mm", 587.6, "-INF", "AIR", 1.0, 0.0, 0.0, 95.0, 20.0,
          0,    kNull,            0.0,     0.0,  "notes", "656.3", "486.1"};
}
std::vector<Row> SoundSurfaces(const QString& name) {
  return {{name, 1, "Sphere", "N-BK7", 20.0, 50.0, 0, 0, 0, 0, 0, 0.0, 0, kNull},
          {name, 2, "Sphere", "AIR", 20.0, -50.0, 0, 0, 0, 0, 0, 4.0, 0, kNull}};
}

struct Hostile {
  const char* what;
  int surface;  // 0: the [Rx] row, else the index + 1 of the surface row changed
  int position;
  Value value;
  QString line;  // the report's line, after "'Bad' was not imported: "
};

const QString kUnitsRule = "Units must be set to either 'in' or 'mm'.";
const QString kRange = "Custom wavelengths must be within the range from 200 to 2,000 nm";
const QString kDistanceRule = "The object distance is a number, or -INF for an object at infinity.";
const QString kNumbering = "Surfaces are numbered 1, 2, 3, ... up to 99, each number once and none left out.";
const QString kEnterDiameter = "You must enter a diameter for this surface!";
const QString kTakesStorable = " takes 0 or a number from 1E-307 to 1E+308 in size.";

std::vector<Hostile> HostileValues() {
  const QString longLink(300, 'l');
  return {
      {"units not in or mm", 0, kUnits, "furlongs", "Units 'furlongs' is refused. " + kUnitsRule},
      {"units in other letters", 0, kUnits, "IN", "Units 'IN' is refused. " + kUnitsRule},
      {"units Null", 0, kUnits, kNull, "Units (empty) is refused. " + kUnitsRule},
      {"units a number (stored as text)", 0, kUnits, 25.4, "Units '25.4' is refused. " + kUnitsRule},
      {"design wavelength far below", 0, kDesignNm, -1e308, "Design nm -1E+308 is refused. " + kRange},
      {"design wavelength just above", 0, kDesignNm, 2000.5, "Design nm 2000.5 is refused. " + kRange},
      {"design wavelength text", 0, kDesignNm, "abc", "Design nm 'abc' is refused. Design nm takes a number."},
      {"design wavelength Null", 0, kDesignNm, kNull, "Design nm (empty) is refused. " + kRange},
      {"design wavelength beyond a Double", 0, kDesignNm, std::numeric_limits<double>::infinity(),
       "Design nm Infinity is refused. Design nm" + kTakesStorable},
      {"radius Infinity", 2, kRc, std::numeric_limits<double>::infinity(),
       "surface 2, R_of_C Infinity is refused. R_of_C" + kTakesStorable},
      {"diameter -Infinity", 1, kDiameter, -std::numeric_limits<double>::infinity(),
       "surface 1, Diameter -Infinity is refused. Diameter" + kTakesStorable},
      {"radius a denormal", 2, kRc, 1e-308, "surface 2, R_of_C 1E-308 is refused. R_of_C" + kTakesStorable},
      {"asphere term a denormal", 2, kBVal, -4.9406564584124654e-324,
       "surface 2, BVal -4.94065645841247E-324 is refused. BVal" + kTakesStorable},
      {"object height Infinity", 0, kObjectHeight, -std::numeric_limits<double>::infinity(),
       "Object Height -Infinity is refused. Object Height" + kTakesStorable},
      {"object distance text", 0, kObjectDist, "abc", "Object Dist 'abc' is refused. " + kDistanceRule},
      {"object distance with a tail", 0, kObjectDist, "12ABC", "Object Dist '12ABC' is refused. " + kDistanceRule},
      {"object distance Null", 0, kObjectDist, kNull, "Object Dist (empty) is refused. " + kDistanceRule},
      {"object angle at 90 degrees", 0, kObjectAngle, 90.0,
       "Object Angle 90 is refused. Magnitude of object angle must be less than 90 degrees."},
      {"object angle text", 0, kObjectAngle, "wide", "Object Angle 'wide' is refused. Object Angle takes a number."},
      {"object angle Null", 0, kObjectAngle, kNull, "Object Angle (empty) is refused. Object Angle takes a number."},
      {"object height text", 0, kObjectHeight, "tall", "Object Height 'tall' is refused. Object Height takes a number."},
      {"Dia(1) text", 0, kDia1, "wide", "Dia(1) 'wide' is refused. Dia(1) takes a number."},
      {"Dia(1) zero", 0, kDia1, 0.0, "Dia(1) 0 is refused. " + kEnterDiameter},
      {"Dia(1) Null", 0, kDia1, kNull, "Dia(1) (empty) is refused. " + kEnterDiameter},
      {"Design FL text", 0, kDesignFl, "long", "Design FL 'long' is refused. Design FL takes a number."},
      {"link too long", 0, kLink, longLink,
       "Link '" + QString(40, 'l') + "...' (300 characters) is refused. Link holds at most 255 characters."},
      {"link too long with a %2 in it", 0, kLink, "%2" + longLink,
       "Link '%2" + QString(38, 'l') + "...' (302 characters) is refused. Link holds at most 255 characters."},
      {"name with a blank in front", 0, kName, " Bad", "RxName ' Bad' is refused. A name does not begin or end with a blank."},
      {"name of blanks", 0, kName, "   ", "RxName '   ' is refused. You must make an entry in the blank field."},
      {"empty name", 0, kName, "", "RxName '' is refused. You must make an entry in the blank field."},
      {"surface number not whole", 2, kSurf, 2.5, "surface row 2, Surf 2.5 is refused. " + kNumbering},
      {"surface number far too large", 2, kSurf, 99999999999.0, "surface row 2, Surf 99999999999 is refused. " + kNumbering},
      {"surface number 0", 2, kSurf, 0, "surface row 2, Surf 0 is refused. " + kNumbering},
      {"surface number Null", 2, kSurf, kNull, "surface row 2, Surf (empty) is refused. Surf cannot be empty."},
      {"surface number text", 2, kSurf, "two", "surface row 2, Surf 'two' is refused. Surf takes a number."},
      {"surface number twice", 2, kSurf, 1, "surface row 2, Surf 1 is refused. " + kNumbering},
      {"surface number with a gap", 2, kSurf, 3, "it has no surface 2. " + kNumbering},
      {"unknown type", 2, kType, "Torus", "surface 2, Type 'Torus' is refused. Select a Surface Type: S,F,I,E,P,H,G"},
      {"a row still being built", 2, kType, "New", "surface 2, Type 'New' is refused. Select a Surface Type: S,F,I,E,P,H,G"},
      {"type Null", 2, kType, kNull, "surface 2, Type (empty) is refused. Select a Surface Type: S,F,I,E,P,H,G"},
      {"medium Null", 2, kMedium, kNull,
       "surface 2, Medium (empty) is refused. Key-in a Medium Name or Double-click in this field to select a medium "
       "from the glass catalog."},
      {"diameter zero", 2, kDiameter, 0.0, "surface 2, Diameter 0 is refused. " + kEnterDiameter},
      {"diameter text", 2, kDiameter, "wide", "surface 2, Diameter 'wide' is refused. Diameter takes a number."},
      {"negative eccentricity", 2, kEcc, -0.5,
       "surface 2, Ecc -0.5 is refused. Select value for eccentricity by Surface Type as follows:\r\n\r\n"
       "Sphere, Flat or Iris: e = 0\r\nEllipse: 0 < e < 1\r\nHyperbola: e > 1\r\nParabola or General: e = 1"},
      {"tilt beyond 89 degrees", 2, kTilt, -89.5,
       "surface 2, mAxis -89.5 is refused. Tilt Angle cannot exceed +/- 89 Degrees."},
      {"tilt on surface 1", 1, kTilt, 5.0,
       "surface 1, mAxis 5 is refused. Velmora does not permit a non-zero tilt angle for Surface 1.\r\n\r\n"
       "Change the Surface Type for Surface 1 to 'Iris' with Tilt = 0 and make Surface 2 your first tilted surface."},
      {"distance before surface 1", 1, kDistance, 3.0,
       "surface 1, XDist 3 is refused. Distance field for Surface 1 is always zero!\r\n\r\n"
       "This field is used to specify the distance to the current surface from the previous surface."},
      {"radius on a flat", 2, kType, "Flat", "surface 2, R_of_C -50 is refused. Leave Rc = 0 for Flats and Iris!"},
      {"asphere term text", 2, kBVal, "b", "surface 2, BVal 'b' is refused. BVal takes a number."},
  };
}

class ImportChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    w_.show(test::ReferencePlanoConvex());
    // A prescription named Bad is stored already: a refused one must leave it as it is.
    w_.db().execute("INSERT INTO [Rx] (RxName, Description, [Design FL], ReadOnly, Units, [Design nm]) "
                    "VALUES ('Bad', 'stored', 1, 0, 'in', 550)");
    w_.db().execute("INSERT INTO [Rx Detail] (RxName, Surf, Type, Medium, Diameter) VALUES ('Bad', 1, 'Flat', 'AIR', 1)");
  }
  // A lens export file holding Good (sound), then Bad.
  QString writeFile(const Row& bad, const std::vector<Row>& badSurfaces) {
    const QString path = dir_.file("hostile.lxf");
    QFile::remove(path);
    auto db = db::Database::open(path, true);
    db->executeScript(LensTablesSchema());
    // No CHECK of the file's own stands in the way of a hostile value.
    db->executeScript("DROP INDEX [Rx Detail Surf]; DROP INDEX [RxName];"
                      "CREATE TABLE r AS SELECT * FROM [Rx]; DROP TABLE [Rx]; ALTER TABLE r RENAME TO [Rx];"
                      "CREATE TABLE d AS SELECT * FROM [Rx Detail]; DROP TABLE [Rx Detail];"
                      "ALTER TABLE d RENAME TO [Rx Detail];");
    db->execute(InsertRow("Rx", SoundRx("Good")), Bound(SoundRx("Good")));
    for (const Row& r : SoundSurfaces("Good")) db->execute(InsertRow("Rx Detail", r), Bound(r));
    db->execute(InsertRow("Rx", bad), Bound(bad));
    for (const Row& r : badSurfaces) db->execute(InsertRow("Rx Detail", r), Bound(r));
    return path;
  }
  // An INSERT of the row's values: a number that is not finite written into the SQL text, as
  // another program's SQLite stores it (the program binds no such number), the others bound.
  static QString InsertRow(const QString& table, const Row& row) {
    QStringList markers;
    for (const Value& v : row)
      markers << (v.isNumber() && std::isinf(v.number()) ? (v.number() > 0 ? "9e999" : "-9e999") : "?");
    return QStringLiteral("INSERT INTO [%1] VALUES (%2)").arg(table, markers.join(","));
  }
  static db::Params Bound(const Row& row) {
    db::Params out;
    for (const Value& v : row)
      if (!(v.isNumber() && std::isinf(v.number()))) out.push_back(v);
    return out;
  }
  QStringList storedBad() {
    QStringList rows = test::DumpTable(w_.db(), "Rx").filter("Bad|");
    rows << test::DumpTable(w_.db(), "Rx Detail").filter("Bad|");
    return rows;
  }
  // File > Import of path: OK to the notice about large files, then the answers given.
  void import(const QString& path, std::initializer_list<int> answers = {}) {
    w_.dialogs.queueOpenFile(path);
    w_.dialogs.queueMsgBox(vbOK);
    for (int a : answers) w_.dialogs.queueMsgBox(a);
    w_.form.MenuFileImport_Click();
    EXPECT_EQ(w_.dialogs.pendingAnswers(), 0);
  }

  test::TempFolder dir_;
  test::MainWindow w_;
};

TEST_F(ImportChecks, EachHostileValueIsNamedAndItsPrescriptionLeftAsStored) {
  for (const Hostile& h : HostileValues()) {
    SCOPED_TRACE(h.what);
    Row bad = SoundRx("Bad");
    std::vector<Row> surfaces = SoundSurfaces("Bad");
    if (h.surface == 0) bad[static_cast<size_t>(h.position)] = h.value;
    else surfaces[static_cast<size_t>(h.surface - 1)][static_cast<size_t>(h.position)] = h.value;
    if (h.position == kName && h.surface == 0)
      for (Row& s : surfaces) s[0] = h.value;
    const QStringList before = storedBad();
    w_.db().execute("DELETE FROM [Rx] WHERE RxName = 'Good'");
    w_.dialogs.clear();
    import(writeFile(bad, surfaces));
    const QString name = h.position == kName && h.surface == 0 ? h.value.toString() : "Bad";
    EXPECT_EQ(w_.dialogs.messages().last(),
              kComplete + kCrLf + kCrLf + "'" + name + "' was not imported: " + h.line);
    EXPECT_EQ(storedBad(), before);
    EXPECT_EQ(w_.rowsOf("Rx", " Bad"), 0);
    // The rest of the file is imported.
    EXPECT_EQ(w_.rowsOf("Rx", "Good"), 1);
    EXPECT_EQ(w_.rowsOf("Rx Detail", "Good"), 2);
  }
}

// The numbering of the surfaces from another side than the table's: the file lists them out of
// order, which is no gap (imported), and one past the last sound surface leaves a gap (refused,
// named, nothing of it written).
TEST_F(ImportChecks, SurfacesListedOutOfOrderAreImportedAndAGapAfterTheLastIsRefused) {
  w_.db().execute("DELETE FROM [Rx] WHERE RxName IN ('Good', 'Bad')");
  std::vector<Row> reversed = SoundSurfaces("Bad");
  std::swap(reversed[0], reversed[1]);
  import(writeFile(SoundRx("Bad"), reversed));
  EXPECT_EQ(w_.dialogs.messages().last(), kComplete);
  EXPECT_EQ(w_.rowsOf("Rx Detail", "Bad"), 2);
  EXPECT_EQ(w_.scalar("SELECT Medium FROM [Rx Detail] WHERE RxName = 'Bad' AND Surf = 1").toString(), "N-BK7");

  w_.db().execute("DELETE FROM [Rx] WHERE RxName IN ('Good', 'Bad')");
  std::vector<Row> gapped = SoundSurfaces("Bad");
  Row fourth = gapped[1];
  fourth[kSurf] = 4;
  gapped.insert(gapped.begin(), fourth);
  w_.dialogs.clear();
  import(writeFile(SoundRx("Bad"), gapped));
  EXPECT_EQ(w_.dialogs.messages().last(),
            kComplete + kCrLf + kCrLf + "'Bad' was not imported: it has no surface 3. " + kNumbering);
  EXPECT_EQ(w_.rowsOf("Rx", "Bad"), 0);
  EXPECT_EQ(w_.rowsOf("Rx Detail", "Bad"), 0);
  EXPECT_EQ(w_.rowsOf("Rx", "Good"), 1);
}

// A number column holds a number the program can store; a file without column types (a Jet
// file, a text) may give it as text, which is read as the program reads a typed number.
TEST(ImportColumns, ANumberColumnTakesOnlyANumberThatCanBeStored) {
  const exchange::ColumnRule number{true, true, 0};
  const struct {
    Value read;
    std::optional<Value> held;
  } cases[] = {
      {Value(12.5), Value(12.5)},
      {Value("12.5"), Value(12.5)},
      {Value(1e-307), Value(1e-307)},
      {Value("0e-400"), Value(0.0)},
      {Value(std::numeric_limits<double>::infinity()), std::nullopt},
      {Value(1e-308), std::nullopt},
      {Value("1e400"), std::nullopt},
      {Value("1e-400"), std::nullopt},
      {Value("inf"), std::nullopt},
      {Value("0x1p-1074"), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.read.toString().toStdString());
    EXPECT_EQ(exchange::ConvertForColumn(c.read, number), c.held);
  }
}

// The values found in a file that the program once imported as they were, and then greeted
// every trace with the custom-wavelength message: every one is named, the file's other
// prescription is imported and shown, and no message follows the import's own.
TEST_F(ImportChecks, TheFileThatOnceWentInAsItWasIsRefusedValueByValue) {
  Row bad = SoundRx("Bad");
  bad[kUnits] = "furlongs";
  bad[kDesignNm] = -1e308;
  bad[kObjectDist] = "abc";
  bad[kDia1] = 1e308;
  std::vector<Row> surfaces = SoundSurfaces("Bad");
  surfaces[0][kSurf] = 2.5;
  surfaces[1][kSurf] = 99999999999.0;
  const QStringList before = storedBad();
  import(writeFile(bad, surfaces));
  const QString prefix = "'Bad' was not imported: ";
  EXPECT_EQ(w_.dialogs.messages().last(),
            QStringList({kComplete + kCrLf, prefix + "surface row 1, Surf 2.5 is refused. " + kNumbering,
                         prefix + "surface row 2, Surf 99999999999 is refused. " + kNumbering,
                         prefix + "Units 'furlongs' is refused. " + kUnitsRule,
                         prefix + "Design nm -1E+308 is refused. " + kRange,
                         prefix + "Object Dist 'abc' is refused. " + kDistanceRule})
                .join(kCrLf));
  EXPECT_EQ(storedBad(), before);
  EXPECT_EQ(w_.rowsOf("Rx Detail", "Good"), 2);
  EXPECT_EQ(w_.form.GridListing.column(0).text(), "Good");
  w_.dialogs.clear();
  w_.form.MenuViewRefresh_Click();
  EXPECT_TRUE(w_.dialogs.messages().isEmpty()) << w_.dialogs.messages().join(" | ").toStdString();
}

// What the program exports it imports again: the delivered library, written to a lens export
// file and read back, passes every check.
TEST_F(ImportChecks, TheDeliveredLibraryPassesEveryCheck) {
  const QString path = dir_.file("library.lxf");
  {
    auto db = db::Database::open(path, true);
    db->executeScript(LensTablesSchema());
  }
  w_.db().execute("ATTACH DATABASE ? AS copy", {path});
  w_.db().execute("INSERT INTO copy.[Rx] SELECT * FROM [Rx] WHERE RxName <> 'Bad'");
  w_.db().execute("INSERT INTO copy.[Rx Detail] SELECT * FROM [Rx Detail] WHERE RxName <> 'Bad'");
  // A rescale not yet saved stores its Dia(1) beside the old surfaces: that too goes back in.
  w_.db().execute("UPDATE copy.[Rx] SET [Dia(1)] = 2 * [Dia(1)] WHERE RxName = 'LA1509 Plano-Convex'");
  const double count = w_.scalar("SELECT count(*) FROM copy.[Rx]").number();
  w_.db().execute("DETACH DATABASE copy");
  ASSERT_GE(count, 8);
  import(path, {vbYes, vbYes});  // overwrite the first, then all the others
  EXPECT_EQ(w_.dialogs.messages().last(), kComplete);
}

}  // namespace
}  // namespace vm
