// The number checks of the program database: a working-copy number column refuses text that is
// no number (also typed into the surface grid), in a data folder made now and in one made by an
// earlier version, whose checks (a list of the three admitted types) are rewritten at start in
// the cheap form with every row kept.
#include <gtest/gtest.h>

#include <QFile>

#include "app/program_db.h"
#include "app/program_db_upgrade.h"
#include "app/table_columns.h"
#include "platform/db/recordset.h"
#include "platform/forms/data_control.h"
#include "platform/forms/data_grid.h"
#include "platform/forms/form.h"
#include "platform/scripted_dialogs.h"
#include "support/data_folder.h"

namespace vm::test {
namespace {

const QString kOldCheck = QStringLiteral("IN ('integer', 'real', 'null')");

// The schema script of the earlier version: the current one with its checks written as they were.
QString EarlierSchema() {
  QFile f(sourceDataDir() + "/program_db.sql");
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  QString script = QString::fromUtf8(f.readAll());
  EXPECT_GT(script.count(QStringLiteral("NOT IN ('text', 'blob')")), 40);
  script.replace(QStringLiteral("NOT IN ('text', 'blob')"), kOldCheck);
  return script;
}

// The working copy's number columns.
QStringList NumberColumns() {
  QStringList out = app::kWorkingSurfaceColumns;
  for (const char* text : {"RxName", "Type", "Medium", "Components"}) out.removeAll(QString::fromLatin1(text));
  return out;
}

QString TableSql(db::Database& db, const QString& table) {
  return db.scalar("SELECT sql FROM main.sqlite_schema WHERE type = 'table' AND name = ?", {table}).toString();
}

// Every row of a table, each field with its type as SQLite quotes it (25.0 is no 25).
QStringList Rows(db::Database& db, const QString& table) {
  QStringList quoted;
  for (const QString& c : db.columnNames(table)) quoted << QStringLiteral("quote(%1)").arg(db::quoteName(c));
  auto rs = db.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(quoted.join(", "), db::quoteName(table)));
  QStringList out;
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
    QStringList fields;
    for (int i = 0; i < rs->fieldCount(); ++i) fields << rs->value(i).toString();
    out << fields.join('|');
  }
  return out;
}

const QStringList kTables = {"Program Defaults", "Rx Detail Temp", "Rx Detail Append"};

// A program database as an earlier version made it, in file: the settings row, a working copy of
// two rows (ray columns set on one) and a staging row. Returns the rows of kTables.
QStringList MakeEarlierProgramDb(const QString& file) {
  QFile::remove(file);
  auto old = db::Database::open(file, true);
  old->executeScript(EarlierSchema());
  old->execute("UPDATE [Program Defaults] SET LinkFilePath = ?", {app::kDataFileName});
  old->execute("INSERT INTO [Rx Detail Temp] (RxName, Surf, Type, Medium, Diameter, R_of_C, N, No, XmTop, YoChief) "
               "VALUES ('A', 1, 'Sphere', 'N-BK7', 25, 50.5, 1.5168, 1, 0.25, -3)");
  old->execute("INSERT INTO [Rx Detail Temp] (RxName, Surf, Type, Medium, Diameter) VALUES ('A', 2, 'Flat', 'AIR', 25.0)");
  old->execute("INSERT INTO [Rx Detail Append] (RxName, Surf, Type, Diameter) VALUES ('B', 1, 'Flat', 12)");
  EXPECT_TRUE(TableSql(*old, "Rx Detail Temp").contains(kOldCheck));
  QStringList rows;
  for (const QString& t : kTables) rows << Rows(*old, t);
  return rows;
}

// A data folder opened as the program opens it: made now (false), or holding the program
// database of an earlier version (true).
class ProgramDbChecks : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam()) MakeEarlierProgramDb(folder.programDb());
    app::SetDataPaths(state);
    app::OpenProgramDb(state);
    ASSERT_TRUE(state.skippedSteps.empty());
    db = state.app.ProgramDb.get();
    if (!GetParam())
      db->execute("INSERT INTO [Rx Detail Temp] (RxName, Surf, Type, Medium, Diameter) VALUES ('A', 1, 'Sphere', 'N-BK7', 25)");
  }

  DataFolder folder;
  ScriptedDialogs dialogs;
  AppState state{dialogs};
  db::Database* db = nullptr;
};

INSTANTIATE_TEST_SUITE_P(MadeNowAndUpgraded, ProgramDbChecks, testing::Bool());

TEST_P(ProgramDbChecks, EveryNumberColumnRefusesTextThatIsNoNumber) {
  const QStringList columns = NumberColumns();
  ASSERT_EQ(columns.size(), 36);
  for (const QString& c : columns) {
    SCOPED_TRACE(c.toStdString());
    const QString set = QStringLiteral("UPDATE [Rx Detail Temp] SET %1 = ? WHERE rowid = 1").arg(db::quoteName(c));
    const QString read = QStringLiteral("SELECT quote(%1) FROM [Rx Detail Temp] WHERE rowid = 1").arg(db::quoteName(c));
    const Value before = db->scalar(read);
    try {
      db->execute(set, {Value("abc")});
      ADD_FAILURE() << "text stored";
    } catch (const db::DbError& e) {
      EXPECT_EQ(e.number(), db::kErrConstraint);
    }
    EXPECT_EQ(db->scalar(read), before);
    // A statement that skips refused rows says so, and goes on.
    EXPECT_EQ(db->execute(QString(set).replace("UPDATE", "UPDATE OR IGNORE"), {Value("abc")}), 0);
    db->execute(set, {Value("2.5")});  // text that reads as a number is stored as one
    EXPECT_EQ(db->scalar(read).toString(), "2.5");
    db->execute(set, {Value::null()});
    EXPECT_EQ(db->scalar(read).toString(), "NULL");
    db->execute(set, {Value(3)});
    EXPECT_EQ(db->scalar(read).toString(), c == QLatin1String("Surf") ? "3" : "3.0");
  }
}

// The surface grid writes through its data control: a cell typed with text that is no number is
// refused by the table (the grid's Error event) and keeps its value; a number is stored.
TEST_P(ProgramDbChecks, TheSurfaceGridCannotStoreTextInANumberColumn) {
  struct GridForm : forms::Form {
    GridForm() : Form("GridForm") {}
    forms::DataControl Data{this, "DataDetail"};
    forms::DataGrid Grid{this, "GridDetail"};
  } f;
  f.Data.setDatabase(db);
  f.Data.setRecordSource("Select * from [Rx Detail Temp] order by Surf");
  f.Grid.setDataSource(&f.Data);
  f.Grid.setColumns({{"Surf", {}}, {"Diameter", {}}, {"Rc", "R_of_C"}, {"Tilt", "mAxis"}});
  f.Data.refresh();
  std::vector<int16_t> errors;
  f.Grid.Error.connect([&](int16_t number, int16_t&) { errors.push_back(number); });
  for (int col = 1; col <= 3; ++col) {
    SCOPED_TRACE(col);
    f.Grid.userMove(0, col);
    const Value before = f.Grid.column(col).value();
    ASSERT_TRUE(f.Grid.userEdit("1x5"));
    EXPECT_FALSE(f.Grid.commitEdit());
    EXPECT_EQ(f.Grid.column(col).value(), before);
    ASSERT_TRUE(f.Grid.userEdit("12.5"));
    EXPECT_TRUE(f.Grid.commitEdit());
  }
  EXPECT_EQ(errors, (std::vector<int16_t>{db::kErrConstraint, db::kErrConstraint, db::kErrConstraint}));
  EXPECT_EQ(db->scalar("SELECT Diameter || ' ' || R_of_C || ' ' || mAxis FROM [Rx Detail Temp] WHERE Surf = 1").toString(),
            "12.5 12.5 12.5");
}

TEST(ProgramDbUpgrade, TheEarlierChecksAreRewrittenWithEveryRowIndexAndSettingKept) {
  DataFolder folder;
  QStringList currentSql;
  {
    auto made = db::Database::open(folder.programDb());
    for (const QString& t : kTables) currentSql << TableSql(*made, t);
  }
  const QStringList earlierRows = MakeEarlierProgramDb(folder.programDb());
  auto db = db::Database::open(folder.programDb());
  QStringList rebuilt = app::UpgradeProgramDb(*db);
  rebuilt.sort();
  EXPECT_EQ(rebuilt, (QStringList{"Program Defaults", "Rx Detail Append", "Rx Detail Temp"}));
  QStringList rows;
  for (int k = 0; k < kTables.size(); ++k) {
    SCOPED_TRACE(kTables[k].toStdString());
    const QString sql = TableSql(*db, kTables[k]);
    EXPECT_FALSE(sql.contains(kOldCheck));
    // From the column list on, the definition is the one a data folder made now has.
    EXPECT_EQ(sql.mid(sql.indexOf('(')), currentSql[k].mid(currentSql[k].indexOf('(')));
    rows << Rows(*db, kTables[k]);
  }
  EXPECT_EQ(rows, earlierRows);
  // The working copy's key came along.
  EXPECT_THROW(db->execute("INSERT INTO [Rx Detail Temp] (RxName, Surf) VALUES ('A', 2)"), db::DbError);
  // Once is enough.
  EXPECT_TRUE(app::UpgradeProgramDb(*db).isEmpty());
  EXPECT_EQ(db->scalar("PRAGMA integrity_check").toString(), "ok");
}

}  // namespace
}  // namespace vm::test
