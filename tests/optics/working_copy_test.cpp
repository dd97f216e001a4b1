// Reading the working copy into a snapshot: every field of every row in surface order, each as
// the database holds it; a table without some field reads that field as Null.
#include <gtest/gtest.h>

#include <cmath>

#include "app/table_columns.h"
#include "optics/working_copy.h"
#include "platform/db/database.h"
#include "support/temp_folder.h"

namespace vm::test {
namespace {

TEST(ReadWorkingCopy, EveryFieldInSurfaceOrderAsTheTableHoldsIt) {
  TempFolder dir;
  auto db = db::Database::open(dir.file("w.tvl"), true);
  QStringList columns;
  for (const QString& c : app::kWorkingSurfaceColumns) columns << db::quoteName(c);
  db->executeScript(QStringLiteral("CREATE TABLE [Rx Detail Temp] (%1)").arg(columns.join(", ")));
  // Stored out of order; numbers, text, Null.
  db->execute("INSERT INTO [Rx Detail Temp] (RxName, Surf, Type, Medium, Diameter, R_of_C, Ecc, BVal, CVal, "
              "DVal, mAxis, XDist, YDist, N, No, Nred, Nblue, XmTop, YoChief) "
              "VALUES ('L', 2, 'Flat', 'AIR', 25, 0, 0, 0, 0, 0, 0, 5, 0, 1, 1, 1, 1, NULL, -0.5)");
  db->execute("INSERT INTO [Rx Detail Temp] (RxName, Surf, Type, Medium, Diameter, R_of_C, Ecc, BVal, CVal, "
              "DVal, mAxis, XDist, YDist, N, No, Nred, Nblue, XmTop, YoChief) "
              "VALUES ('L', 1, 'Sphere', 'N-BK7', 25.4, 51.68, 0.5, 1e-7, 2e-9, 3e-11, 1.5, 0, 0.25, "
              "1.5168, 1, 1.5143, NULL, 0.125, 3)");
  const optics::WorkingCopy copy = optics::ReadWorkingCopy(*db);
  ASSERT_EQ(copy.rows.size(), 2u);
  const optics::WorkingRow& r = copy.rows[0];
  const Value expected[] = {"L", 1, "Sphere", "N-BK7", 25.4, 51.68, 0.5, 1e-7, 2e-9, 3e-11, 1.5, 0, 0.25,
                            1.5168, 1, 1.5143, Value::null()};
  const Value* read[] = {&r.RxName, &r.Surf, &r.Type, &r.Medium, &r.Diameter, &r.R_of_C, &r.Ecc,
                         &r.BVal,   &r.CVal, &r.DVal, &r.mAxis,  &r.XDist,    &r.YDist,  &r.N,
                         &r.No,     &r.Nred, &r.Nblue};
  for (size_t k = 0; k < std::size(expected); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(*read[k], expected[k]);
  }
  EXPECT_EQ(r.ray[RayColumn::XmTop], 0.125);
  EXPECT_EQ(r.ray[RayColumn::YoChief], 3.0);
  EXPECT_TRUE(std::isnan(r.ray[RayColumn::YmTop]));  // never written: Null
  EXPECT_EQ(copy.rows[1].Surf, Value(2));
  EXPECT_TRUE(std::isnan(copy.rows[1].ray[RayColumn::XmTop]));
  EXPECT_EQ(copy.rows[1].ray[RayColumn::YoChief], -0.5);
}

TEST(ReadWorkingCopy, AFieldTheTableLacksReadsAsNull) {
  TempFolder dir;
  auto db = db::Database::open(dir.file("w.tvl"), true);
  db->executeScript("CREATE TABLE [Rx Detail Temp] (RxName TEXT, SURF INTEGER, Type TEXT, Diameter REAL, YoChief REAL);"
                    "INSERT INTO [Rx Detail Temp] VALUES ('L', 1, 'Flat', 10, 7);");
  const optics::WorkingCopy copy = optics::ReadWorkingCopy(*db);
  ASSERT_EQ(copy.rows.size(), 1u);
  EXPECT_EQ(copy.rows[0].Surf, Value(1));  // found by name, whatever its case
  EXPECT_EQ(copy.rows[0].Diameter, Value(10));
  EXPECT_TRUE(copy.rows[0].R_of_C.isNull());
  EXPECT_TRUE(copy.rows[0].N.isNull());
  EXPECT_TRUE(std::isnan(copy.rows[0].ray[RayColumn::XmTop]));
  EXPECT_EQ(copy.rows[0].ray[RayColumn::YoChief], 7.0);
}

}  // namespace
}  // namespace vm::test
