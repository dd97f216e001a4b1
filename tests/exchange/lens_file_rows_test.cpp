// The rows File > Import writes from a lens database file: the three file kinds, the [Rx]
// column positions of each (the older .mdb order mapped onto RxRecord's 21 columns), the
// surfaces of each prescription, and files that cannot be imported.
#include <gtest/gtest.h>

#include <QFile>

#include "exchange/lens_file_rows.h"
#include "platform/db/database.h"
#include "support/data_folder.h"
#include "support/db_failure.h"
#include "support/qt_print.h"
#include "support/temp_folder.h"

using namespace vm;
using namespace vm::exchange;

namespace {

using Row = std::vector<Value>;
using RxWrite = std::array<ColumnWrite, kRxRecordColumns>;
using SurfaceWrite = std::array<ColumnWrite, kImportedSurfaceColumns>;
// Unlike kNull, which writes Null into the column, kLeft leaves the column out of the write
// altogether, and the expected arrays below use both.
const ColumnWrite kLeft = std::nullopt;  // the column is not written
const Value kNull = Value::null();

// Builds a database file at path from a schema script and returns it still open. The tests reset
// or drop the pointer before OpenTableSource reads the same file.
std::unique_ptr<db::Database> NewFile(const QString& path, const QString& schema) {
  auto db = db::Database::open(path, true);
  db->executeScript(schema);
  return db;
}

// EXPECT_TRUE is used because ASSERT_TRUE cannot return from a function that returns QString. If
// the file does not open, readAll gives nothing, so the script is empty and creates no tables.
QString LensTablesSchema() {
  QFile f(test::sourceDataDir() + "/lens_tables.sql");
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return QString::fromUtf8(f.readAll());
}

// The older prescription database: [Rx] in its 18-column order, [Rx Detail] without Components.
const char* kOlderSchema =
    "CREATE TABLE [Rx] (RxName TEXT, Description TEXT, Mfg TEXT, [Object Medium] TEXT, [Design nm] REAL,"
    "  Units TEXT, [Design FL] REAL, [Dia(1)] REAL, [Object Dist] REAL, SFactor REAL, Xo REAL, Yo REAL,"
    "  RelF REAL, RelD REAL, ReadOnly INTEGER, Author TEXT, [Object Angle] REAL, [Object Height] REAL);"
    "CREATE TABLE [Rx Detail] (RxName TEXT, Surf INTEGER, Type TEXT, Medium TEXT, Diameter REAL,"
    "  R_of_C REAL, Ecc REAL, BVal REAL, CVal REAL, DVal REAL, mAxis REAL, XDist REAL, YDist REAL);";

// Only the suffix of the last path component decides the kind, in any letter case. For example,
// backup.mdb/lenses.lgf is a DataFile, and a name without a suffix is Other.
TEST(LensFileKind, IsTheExtensionWithoutRegardToLetterCase) {
  struct Case {
    const char* path;
    LensFileKind kind;
  } cases[] = {
      {"/home/u/Lenses.lgf", LensFileKind::DataFile},
      {"/home/u/export.LXF", LensFileKind::ExportFile},
      {"/home/u/old.mdb", LensFileKind::OlderDatabase},
      {"/home/u/OLD.MDB", LensFileKind::OlderDatabase},
      {"/home/u/old.Mdb", LensFileKind::OlderDatabase},
      {"/home/u/backup.mdb/lenses.lgf", LensFileKind::DataFile},  // a folder's name does not count
      {"/home/u/lens.zmx", LensFileKind::Other},
      {"/home/u/lenses", LensFileKind::Other},
  };
  // SCOPED_TRACE puts the path into any failure message, so a failing case can be told apart
  // inside the loop.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(LensFileKindOf(c.path), c.kind);
  }
}

// The file is named .lxf, so it reads as an ExportFile with the same 21-column [Rx] layout as
// RxRecord. Each value comes through at its own position except Author (position 15), and surfaces
// are matched to a prescription by exact name.
TEST(LensFileRows, DataAndExportFilesCopyEveryColumnButAuthor) {
  test::TempFolder dir;
  QString path = dir.file("Lenses.lxf");
  auto db = NewFile(path, LensTablesSchema());
  // The 21 values are in RxRecord's column order: "A. Author" sits at position 15, and the text
  // values "656.3" and "486.1" fill positions 19 and 20.
  db->execute("INSERT INTO [Rx] VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
              {"Cooke Triplet", "f/4.5 triplet", "Taylor", 100.0, 25.0, "mm", 587.6, "-INF", "AIR", 1.5, 10.0,
               20.0, 4.5, 0.25, -1, "A. Author", 14.0, 0.0, "https://example.org/t", "656.3", "486.1"});
  // Only RxName and ReadOnly are given, so every other column of this row is Null. The doubled
  // quote is SQL escaping for "Mirror's Edge".
  db->execute("INSERT INTO [Rx] (RxName, ReadOnly) VALUES ('Mirror''s Edge', 0)");
  // Surfaces interleaved, one of them under the first name in other letters.
  for (const Row& r : {Row{"Cooke Triplet", 2, "Sphere", "AIR", 20.0, -300.0, 0, 0, 0, 0, 0, 5.0, 0, "gap"},
                       Row{"Mirror's Edge", 1, "Parabola", "MIRROR", 100.0, -800.0, 1, 0, 0, 0, 0, 0, 0, kNull},
                       Row{"COOKE TRIPLET", 3, "Flat", "AIR", 20.0, 0, 0, 0, 0, 0, 0, 1.0, 0, kNull},
                       Row{"Cooke Triplet", 1, "Sphere", "SK16", 22.5, 21.25, 0, 1e-6, -2e-9, 0, 0, 0, 0.5, "front"}})
    db->execute("INSERT INTO [Rx Detail] VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)", r);
  // The writing handle is closed here, before the file is opened again as a table source.
  db.reset();

  auto source = db::OpenTableSource(path);
  std::vector<ImportedRx> rx = ReadLensFile(*source, LensFileKindOf(path));
  ASSERT_EQ(rx.size(), 2u);
  EXPECT_EQ(rx[0].rxName, Value("Cooke Triplet"));
  // Position 15 (Author) is expected as kNull even though the source held "A. Author". Text such
  // as "-INF" and the numbers in text columns 19–20 pass through unchanged.
  EXPECT_EQ(rx[0].record, (RxWrite{Value("Cooke Triplet"), Value("f/4.5 triplet"), Value("Taylor"), Value(100.0),
                                   Value(25.0), Value("mm"), Value(587.6), Value("-INF"), Value("AIR"), Value(1.5),
                                   Value(10.0), Value(20.0), Value(4.5), Value(0.25), Value(-1), kNull, Value(14.0),
                                   Value(0.0), Value("https://example.org/t"), Value("656.3"), Value("486.1")}));
  // Surfaces in table order, letter case counting; Components never carried.
  ASSERT_EQ(rx[0].surfaces.size(), 2u);
  // Surf 2 comes first because it was inserted first, so rows are not sorted by Surf. The "COOKE
  // TRIPLET" row is missing, and the 14th source value ("gap", Components) has no place among the
  // 13 surface columns.
  EXPECT_EQ(rx[0].surfaces[0], (SurfaceWrite{Value("Cooke Triplet"), Value(2), Value("Sphere"), Value("AIR"),
                                             Value(20.0), Value(-300.0), Value(0), Value(0), Value(0), Value(0),
                                             Value(0), Value(5.0), Value(0)}));
  EXPECT_EQ(rx[0].surfaces[1], (SurfaceWrite{Value("Cooke Triplet"), Value(1), Value("Sphere"), Value("SK16"),
                                             Value(22.5), Value(21.25), Value(0), Value(1e-6), Value(-2e-9),
                                             Value(0), Value(0), Value(0), Value(0.5)}));
  // The columns left Null in the source are written as Null (ReadOnly was given).
  EXPECT_EQ(rx[1].rxName, Value("Mirror's Edge"));
  // A Null source column is written as Null (kNull), not left out (kLeft).
  EXPECT_EQ(rx[1].record[1], ColumnWrite(kNull));
  EXPECT_EQ(rx[1].record[14], ColumnWrite(Value(0)));
  ASSERT_EQ(rx[1].surfaces.size(), 1u);
  EXPECT_EQ(rx[1].surfaces[0][3], ColumnWrite(Value("MIRROR")));
}

// An older .mdb [Rx] has 18 columns in its own order, so positions are remapped. For example,
// older position 6 (Design FL, 40.0) lands at record position 3, and older position 3 (Object
// Medium, "AIR") lands at position 8.
TEST(LensFileRows, OlderDatabasesMapTheir18ColumnsOntoTheRecord) {
  test::TempFolder dir;
  QString path = dir.file("Archive.MDB");
  auto db = NewFile(path, kOlderSchema);
  db->execute("INSERT INTO [Rx] VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
              {"Old Achromat", "cemented", "Fraunhofer", "AIR", 587.6, "in", 40.0, 2.0, 1000.0, 0.8, 1.0, 2.0, 10.0,
               0.05, 0, "Someone", 0.5, 0.0});
  db->execute("INSERT INTO [Rx Detail] VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
              {"Old Achromat", 1, "Sphere", "BK7", 2.0, 24.0, 0, 0, 0, 0, 0, 0, 0});
  db.reset();

  // "Archive.MDB" in capitals still reads as OlderDatabase, so the 18-column mapping applies.
  std::vector<ImportedRx> rx = ReadLensFile(*db::OpenTableSource(path), LensFileKindOf(path));
  ASSERT_EQ(rx.size(), 1u);
  // Design FL from position 6, Dia(1) 7, Design nm 4, Object Dist 8 (a number here, written
  // as text), Object Medium 3; Author empty; Link, Red nm and Blue nm not written.
  EXPECT_EQ(rx[0].record, (RxWrite{Value("Old Achromat"), Value("cemented"), Value("Fraunhofer"), Value(40.0),
                                   Value(2.0), Value("in"), Value(587.6), Value("1000"), Value("AIR"), Value(0.8),
                                   Value(1.0), Value(2.0), Value(10.0), Value(0.05), Value(0), kNull, Value(0.5),
                                   Value(0.0), kLeft, kLeft, kLeft}));
  // The older [Rx Detail] has no Components column, yet its 13 columns map one for one onto the
  // same surface write.
  ASSERT_EQ(rx[0].surfaces.size(), 1u);
  EXPECT_EQ(rx[0].surfaces[0], (SurfaceWrite{Value("Old Achromat"), Value(1), Value("Sphere"), Value("BK7"),
                                             Value(2.0), Value(24.0), Value(0), Value(0), Value(0), Value(0),
                                             Value(0), Value(0), Value(0)}));
}

// MapRxRow is checked one column at a time on a DataFile row. Each case changes a single position
// of a full 21-value row and looks only at that position of the result.
TEST(LensFileRows, ValuesTheDestinationCannotHoldAreNotWritten) {
  Row full{"Name", "d", "m", 100.0, 25.0, "mm", 587.6, "-INF", "AIR", 1, 0, 0, 4, 0.25, 0, "x", 0, 0, "l", "656", "486"};
  // Copies the full row and puts v at one position, so every other column stays valid.
  auto with = [&](int position, Value v) {
    Row r = full;
    r[static_cast<size_t>(position)] = std::move(v);
    return r;
  };
  struct Case {
    const char* what;
    Row source;
    int position;
    ColumnWrite written;
  } cases[] = {
      {"a number written as text", with(6, " 656.27 "), 6, Value(656.27)},
      {"text that is no number", with(3, "long"), 3, kLeft},
      {"a number into a text column", with(19, 656.3), 19, Value("656.3")},
      {"a name of 25 characters", with(0, QString(25, 'n')), 0, Value(QString(25, 'n'))},
      {"a name of 26 characters", with(0, QString(26, 'n')), 0, kLeft},
      {"a link of 256 characters", with(18, QString(256, 'l')), 18, kLeft},
      {"Null where Null is allowed", with(1, kNull), 1, kNull},
      {"Null name", with(0, kNull), 0, kLeft},
      {"Null ReadOnly", with(14, kNull), 14, kLeft},
      {"a Yes read from Jet", with(14, Value(true)), 14, Value(-1)},
      {"a row without Red and Blue nm", Row(full.begin(), full.begin() + 19), 19, kLeft},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The result holds one ColumnWrite per RxRecord column, indexed by position. Positions beyond
    // a short source row come out as kLeft, as the 19-value case shows for position 19.
    EXPECT_EQ(MapRxRow(c.source, LensFileKind::DataFile)[c.position], c.written);
  }
  // Surfaces: the number columns the same way; Surf takes no Null.
  EXPECT_EQ(MapSurfaceRow({"A", "3", "Sphere", "AIR", 1, 2, 3, 4, 5, 6, 7, 8, 9, "c"}),
            (SurfaceWrite{Value("A"), Value(3), Value("Sphere"), Value("AIR"), Value(1), Value(2), Value(3),
                          Value(4), Value(5), Value(6), Value(7), Value(8), Value(9)}));
  EXPECT_EQ(MapSurfaceRow({"A", kNull, kNull, kNull})[1], kLeft);
  EXPECT_EQ(MapSurfaceRow({"A", kNull, kNull, kNull})[2], ColumnWrite(kNull));
  EXPECT_EQ(MapSurfaceRow({"A", kNull, kNull, kNull})[4], kLeft);  // not in the source row
}

// Each case expects a database failure whose message names the file. An empty pair of tables, by
// contrast, gives an empty result and no failure.
TEST(LensFileRows, FilesThatCannotBeImported) {
  test::TempFolder dir;
  QString noTables = dir.file("glass.lgf");
  // The returned handle is discarded at once, which closes the file before it is read.
  NewFile(noTables, "CREATE TABLE [Glass Catalog] (Medium TEXT)");
  QString noSurfaces = dir.file("headers.lxf");
  // [Rx Detail] exists here but holds no rows, so a prescription has no surfaces.
  NewFile(noSurfaces, LensTablesSchema() + "INSERT INTO [Rx] (RxName) VALUES ('Lonely');");
  // A Jet file from the test tree is used as it stands; it lacks [Rx] just as the SQLite file
  // does.
  const QString jet = QStringLiteral(VELMORA_TESTS_DIR "/platform/jet/Monitor.mdb");
  struct Case {
    const char* what;
    QString path;
    QString message;
  } cases[] = {
      {"a SQLite file without the tables", noTables, "'" + noTables + "' has no table [Rx]."},
      {"prescriptions without surfaces", noSurfaces,
       "'" + noSurfaces + "' holds prescriptions but no surfaces in [Rx Detail]."},
      {"a Jet file without the tables", jet, "'" + jet + "' has no table [Rx]."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto source = db::OpenTableSource(c.path);
    // DbFailureOf runs the read and returns a pair; only its second member, the message, is
    // compared.
    EXPECT_EQ(test::DbFailureOf([&] { ReadLensFile(*source, LensFileKindOf(c.path)); }).second, c.message);
  }
  // Two empty tables: nothing to import, and no failure.
  QString empty = dir.file("template.lxf");
  NewFile(empty, LensTablesSchema());
  EXPECT_TRUE(ReadLensFile(*db::OpenTableSource(empty), LensFileKind::ExportFile).empty());
}

}  // namespace
