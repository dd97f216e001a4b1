/*
 * Checks the data folder that test::DataFolder provides and that CreateDataFolder builds from seed
 * files: which tables and columns each delivered database holds, the single settings row, the
 * glass catalogue's values, the library's consistency, and the keys, cascades and limits the
 * schema enforces. Each test opens a file with db::Database::open and reads it through scalar,
 * query or execute. The last two tests call CreateDataFolder themselves, once over a folder whose
 * files already exist and once with altered seed data, which must fail with a SetupError naming
 * file and line and leave no data file behind.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "app/data_setup.h"
#include "app/program_db.h"
#include "app/table_columns.h"
#include "platform/db/recordset.h"
#include "support/data_folder.h"

using namespace vm;
using namespace vm::app;

namespace {

// One expected table: the file that holds it, its name, and its columns in declared order,
// compared as a whole list so an extra, missing or reordered column fails.
struct TableCase {
  const char* file;
  const char* table;
  QStringList columns;
};

TEST(DataSetup, MakesTheDeliveredFilesWithTheirTablesAndColumnsInOrder) {
  test::DataFolder folder;
  // Rx and Rx Detail are expected with identical column lists in both the data file and the
  // structure file.
  const std::vector<TableCase> cases = {
      {"Velmora.tvl", "Program Defaults", kProgramDefaultsFields},
      {"Velmora.tvl", "Rx Detail Temp", kWorkingSurfaceColumns},
      {"Velmora.tvl", "Rx Detail Append", kSurfaceColumns},
      {"Velmora_data.lgf", "Rx", kRxFields},
      {"Velmora_data.lgf", "Rx Detail", kSurfaceColumns},
      {"Velmora_data.lgf", "Glass Catalog", kGlassColumns},
      {"Velmora_structure.lxf", "Rx", kRxFields},
      {"Velmora_structure.lxf", "Rx Detail", kSurfaceColumns},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.table);
    auto db = db::Database::open(folder.file(c.file));
    // columnNames is compared with a QStringList, so order counts as well as names.
    EXPECT_EQ(db->columnNames(c.table), c.columns);
  }
  // Only the tables each file is meant to have: a same-named table in the program database would
  // shadow the attached one.
  EXPECT_EQ(db::Database::open(folder.programDb())->tableNames(),
            QStringList({"Program Defaults", "Rx Detail Append", "Rx Detail Temp"}));
  // The data file's list leaves out the program database's tables, and the program database's list
  // above leaves out the data file's.
  EXPECT_EQ(db::Database::open(folder.dataFile())->tableNames(),
            QStringList({"Glass Catalog", "Rx", "Rx Detail"}));
  auto lxf = db::Database::open(folder.file(kStructureFileName));
  EXPECT_EQ(lxf->tableNames(), QStringList({"Rx", "Rx Detail"}));
  // The structure file holds the tables but no rows.
  EXPECT_EQ(lxf->scalar("SELECT count(*) FROM [Rx]").number(), 0.0);
  EXPECT_EQ(lxf->scalar("SELECT count(*) FROM [Rx Detail]").number(), 0.0);
  // The RxName index is looked up by type and name in the SQLite schema table, so the structure
  // file carries that index even though it is empty.
  EXPECT_EQ(lxf->scalar("SELECT count(*) FROM sqlite_schema WHERE type = 'index' AND name = 'RxName'").number(), 1.0);
  // The setup also makes an Images subfolder.
  EXPECT_TRUE(QFileInfo(folder.file("Images")).isDir());
}

TEST(DataSetup, TheSettingsRowHoldsTheDeliveredDefaults) {
  test::DataFolder folder;
  auto db = db::Database::open(folder.programDb());
  auto rs = db->query("SELECT * FROM [Program Defaults]");
  // Exactly one settings row; every field below is read from it.
  ASSERT_EQ(rs->recordCount(), 1);
  const std::vector<std::pair<QString, Value>> expected = {
      {"FormSize", "Auto"}, {"LinkFilePath", "Velmora_data.lgf"}, {"Author", "Administrator"},
      {"Password", Value::null()}, {"Suppress Hints", 0}, {"SpotPts", 300}, {"FontName", "Liberation Sans"},
      {"FontSize", 8}, {"NewRxUnits", "mm"}, {"NewObjectMedium", "AIR"},
      {"NewDesignNM", "  587.6 Helium d"}, {"NewObjectDistance", "-INF"}, {"NewObjectAngle", 0},
      {"NewObjectHeight", 0}, {"ExtendedRays", 15}, {"GrayScaleLevels", 7}, {"BlackThreshhold", 128}};
  for (const auto& [field, value] : expected) {
    SCOPED_TRACE(field.toStdString());
    // Values are compared as Value, so Password must read as SQL NULL, and numeric fields as
    // numbers rather than text.
    EXPECT_EQ(rs->value(field), value);
  }
}

TEST(DataSetup, GlassCatalogueHoldsTheReflectorsAirAndPublishedIndices) {
  test::DataFolder folder;
  auto db = db::Database::open(folder.dataFile());
  // The catalogue holds 61 media in all, the three below included.
  EXPECT_EQ(db->scalar("SELECT count(*) FROM [Glass Catalog]").number(), 61.0);
  for (const char* medium : {"AIR", "MIRROR", "TIR"}) {
    SCOPED_TRACE(medium);
    // AIR reads 1 on every line column; MIRROR and TIR read -1 on every line.
    double want = QString(medium) == "AIR" ? 1 : -1;
    for (const QString& line : kGlassLineColumns)
      EXPECT_EQ(db->scalar(QString("SELECT [%1] FROM [Glass Catalog] WHERE Medium = ?").arg(line), {medium}).number(), want)
          << line.toStdString();
  }
  // Catalogue nd of Schott N-BK7 and F2; Medium matches without regard to letter case.
  EXPECT_NEAR(db->scalar("SELECT [587] FROM [Glass Catalog] WHERE Medium = ?", {"n-bk7"}).number(), 1.5168, 1e-5);
  EXPECT_NEAR(db->scalar("SELECT [587] FROM [Glass Catalog] WHERE Medium = ?", {"F2"}).number(), 1.62004, 1e-5);
  // The 1e-9 tolerance means Vd is stored as the two-decimal figure, not recomputed.
  EXPECT_NEAR(db->scalar("SELECT Vd FROM [Glass Catalog] WHERE Medium = ?", {"F2"}).number(), 36.37, 1e-9);
  EXPECT_EQ(db->scalar("SELECT Mfg FROM [Glass Catalog] WHERE Medium = ?", {"N-BK7"}).toString(), "Schott");
  // A line outside a formula's published range stays empty: N-KF9 is valid from 350 nm on.
  EXPECT_TRUE(db->scalar("SELECT [334] FROM [Glass Catalog] WHERE Medium = ?", {"N-KF9"}).isNull());
  // Calc is null for the same glass.
  EXPECT_TRUE(db->scalar("SELECT Calc FROM [Glass Catalog] WHERE Medium = ?", {"N-KF9"}).isNull());
  // The crystals have no printed Abbe number: the one computed from the formula stands in.
  EXPECT_NEAR(db->scalar("SELECT Vd FROM [Glass Catalog] WHERE Medium = ?", {"CAF2"}).number(), 94.996, 1e-9);
}

TEST(DataSetup, EveryLibrarySurfaceUsesACatalogueMediumAndRunsFromOneWithoutGaps) {
  test::DataFolder folder;
  auto db = db::Database::open(folder.dataFile());
  // At least two prescriptions, so the per-prescription loop below checks more than one group.
  EXPECT_GE(db->scalar("SELECT count(*) FROM [Rx]").number(), 2.0);
  EXPECT_EQ(db->scalar("SELECT count(*) FROM [Rx Detail] WHERE Medium NOT IN (SELECT Medium FROM [Glass Catalog])").number(), 0.0);
  // NOT IN against the other table's key column finds surfaces whose medium or prescription has no
  // row there.
  EXPECT_EQ(db->scalar("SELECT count(*) FROM [Rx Detail] WHERE RxName NOT IN (SELECT RxName FROM [Rx])").number(), 0.0);
  // Per prescription, lowest Surf must be 1 and highest must equal the count; with Surf unique per
  // prescription this means 1..n without gaps. Surfaces 1, 2, 4 give n = 3 and hi = 4, and fail.
  auto rs = db->query("SELECT RxName, count(*) AS n, min(Surf) AS lo, max(Surf) AS hi FROM [Rx Detail] GROUP BY RxName");
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
    SCOPED_TRACE(rs->value("RxName").toString().toStdString());
    EXPECT_EQ(rs->value("lo").number(), 1.0);
    EXPECT_EQ(rs->value("hi").number(), rs->value("n").number());
  }
  // Surface 1 has no XDist and no mAxis.
  EXPECT_EQ(db->scalar("SELECT count(*) FROM [Rx Detail] WHERE Surf = 1 AND (XDist <> 0 OR mAxis <> 0)").number(), 0.0);
  // IS NOT also counts a NULL author, so every library prescription must name Administrator.
  EXPECT_EQ(db->scalar("SELECT count(*) FROM [Rx] WHERE Author IS NOT 'Administrator'").number(), 0.0);
}

TEST(DataSetup, DeletingAPrescriptionRemovesItsSurfaces) {
  test::DataFolder folder;
  auto db = db::Database::open(folder.dataFile());
  // The first name alphabetically is used, so the test needs no fixed prescription name.
  QString name = db->scalar("SELECT RxName FROM [Rx] ORDER BY RxName").toString();
  double all = db->scalar("SELECT count(*) FROM [Rx Detail]").number();
  double mine = db->scalar("SELECT count(*) FROM [Rx Detail] WHERE RxName = ?", {name}).number();
  ASSERT_GT(mine, 0.0);
  // The upper-cased name still matches, so RxName compares without regard to case; execute is
  // expected to count the prescription row plus each surface removed with it.
  EXPECT_EQ(db->execute("DELETE FROM [Rx] WHERE RxName = ?", {name.toUpper()}), 1 + static_cast<int>(mine));
  EXPECT_EQ(db->scalar("SELECT count(*) FROM [Rx Detail] WHERE RxName = ?", {name}).number(), 0.0);
  EXPECT_EQ(db->scalar("SELECT count(*) FROM [Rx Detail]").number(), all - mine);
}

TEST(DataSetup, TheTablesKeepTheirKeysAndLimits) {
  test::DataFolder folder;
  auto db = db::Database::open(folder.dataFile());
  QString name = db->scalar("SELECT RxName FROM [Rx]").toString();
  // Names are unique without regard to case, and at most 25 characters.
  EXPECT_THROW(db->execute("INSERT INTO [Rx] (RxName) VALUES (?)", {name.toLower()}), db::DbError);
  // 26 characters is one over the limit; 25 below is the largest accepted.
  EXPECT_THROW(db->execute("INSERT INTO [Rx] (RxName) VALUES (?)", {QString(26, 'x')}), db::DbError);
  EXPECT_EQ(db->execute("INSERT INTO [Rx] (RxName) VALUES (?)", {QString(25, 'x')}), 1);
  // A new row reads the defaults a new prescription relies on.
  auto rs = db->query("SELECT * FROM [Rx] WHERE RxName = ?", {QString(25, 'x')});
  // Unset columns of the new row take their declared defaults: 0 for these, NULL for Red nm.
  EXPECT_EQ(rs->value("Dia(1)"), Value(0));
  EXPECT_EQ(rs->value("SFactor"), Value(0));
  EXPECT_EQ(rs->value("ReadOnly"), Value(0));
  EXPECT_TRUE(rs->value("Red nm").isNull());
  // A surface number is unique within a prescription; a number column refuses text.
  EXPECT_THROW(db->execute("INSERT INTO [Rx Detail] (RxName, Surf) VALUES (?, 1)", {name}), db::DbError);
  EXPECT_THROW(db->execute("UPDATE [Rx Detail] SET Diameter = 'wide' WHERE RxName = ?", {name}), db::DbError);
  // Numeric text is accepted and read back as the number 12.5, while 'wide' above is refused.
  EXPECT_EQ(db->execute("UPDATE [Rx Detail] SET Diameter = '12.5' WHERE RxName = ? AND Surf = 1", {name}), 1);
  EXPECT_EQ(db->scalar("SELECT Diameter FROM [Rx Detail] WHERE RxName = ? AND Surf = 1", {name}), Value(12.5));
}

TEST(DataSetup, KeepsFilesThatAreAlreadyThere) {
  test::DataFolder folder;
  {
    auto db = db::Database::open(folder.dataFile());
    // The data file now holds one prescription of its own, so any reseeding would show in the
    // group_concat below.
    db->execute("DELETE FROM [Rx]");
    db->execute("INSERT INTO [Rx] (RxName) VALUES ('Mine')");
  }
  // Only the program database is missing, so CreateDataFolder must make it and leave the data file
  // as it is.
  QFile::remove(folder.programDb());
  CreateDataFolder(folder.path(), test::sourceDataDir());
  auto db = db::Database::open(folder.dataFile());
  EXPECT_EQ(db->scalar("SELECT group_concat(RxName) FROM [Rx]").toString(), "Mine");
  EXPECT_TRUE(QFileInfo(folder.programDb()).isFile());
  // No .part file is left beside the program database once it is made.
  EXPECT_FALSE(QFileInfo::exists(folder.programDb() + ".part"));
}

TEST(DataSetup, BadSeedDataIsReportedByFileAndLineAndLeavesNoFile) {
  test::TempFolder src, out;
  // The seed files CreateDataFolder reads, copied with their library subfolder so one can be
  // altered without touching the real seed data.
  for (const char* f : {"program_db.sql", "lens_tables.sql", "glass_catalog.sql", "glass_catalog.csv",
                        "library/rx.csv", "library/rx_detail.csv"}) {
    QDir().mkpath(QFileInfo(src.file(f)).path());
    ASSERT_TRUE(QFile::copy(test::sourceDataDir() + "/" + f, src.file(f))) << f;
  }
  QFile csv(src.file("glass_catalog.csv"));
  ASSERT_TRUE(csv.open(QIODevice::Append | QIODevice::Text));
  // The appended row has 'sixty' where the fourth field must be a number.
  csv.write("GLASS-X,Nobody,,sixty,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1\n");
  csv.close();
  try {
    CreateDataFolder(out.path(), src.path());
    // Reached only if CreateDataFolder returns without throwing.
    FAIL() << "no error";
  } catch (const SetupError& e) {
    EXPECT_TRUE(e.message().contains("glass_catalog.csv, line ")) << e.what();
    EXPECT_TRUE(e.message().contains("'sixty' is not a number")) << e.what();
  }
  EXPECT_FALSE(QFileInfo::exists(out.file(kDataFileName)));
  // Neither the data file nor its .part is left after the failure.
  EXPECT_FALSE(QFileInfo::exists(out.file(QString(kDataFileName) + ".part")));
  // A seed folder that does not exist is reported as a SetupError too.
  EXPECT_THROW(CreateDataFolder(out.path(), out.file("missing")), SetupError);
}

}  // namespace
