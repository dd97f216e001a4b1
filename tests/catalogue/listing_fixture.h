#pragma once
// A small [Rx] in a fresh data folder for the list's query tests: seven prescriptions whose
// names, descriptions and numbers tell a right query from a near miss (a LIKE whose % or _ is
// not escaped, a text comparison that heeds letter case, an OR that escapes its parentheses).
#include <gtest/gtest.h>

#include "app/app_state.h"
#include "catalogue/listing_sql.h"
#include "platform/db/recordset.h"
#include "platform/scripted_dialogs.h"
#include "support/data_folder.h"
#include "support/table_dump.h"

namespace vm::test {

class ListingFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.open(state_);
    db().execute("DELETE FROM [Rx]");
    // RxName, Description, Mfg, Design FL, Dia(1), Units, Object Dist, Xo, RelF, Author
    const std::vector<db::Params> rows = {
        {"Achromat 100", "Cemented achromat 50 mm", "Edmund", 100, 25, "mm", "-INF", 0, 100, Value::null()},
        {"cassegrain 8in", "Classical CASSEGRAIN telescope", Value::null(), 80, 8, "in", "-INF", 0, 2032, "Smith"},
        {"Telephoto 200", "Telephoto lens 50% off", "Nikkor", 200, 40, "mm", "5000", 0, 200, "Smith"},
        {"Tessar_50", "Tessar f/3.5 under_score", "Zeiss", 50, 12.5, "mm", "1000", -2.5, 50, "Jones"},
        {"Mirror*Star", "what? a star*mirror", Value::null(), Value::null(), 4, "in", "-INF", 0, 1e11,
         Value::null()},
        {"O'Brien lens", "Say \"cheese\", it's an under score", "O'Brien", 600, 3, "in", "-INF", 0, 15240, ""},
        {"Zeta", Value::null(), "A\\B", 0, 0, "mm", "-INF", 0, 0, Value::null()},
    };
    for (const db::Params& r : rows)
      db().execute("INSERT INTO [Rx] (RxName, Description, Mfg, [Design FL], [Dia(1)], Units, [Object Dist], Xo, "
                   "RelF, Author) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   r);
  }

  db::Database& db() { return *state_.app.ProgramDb; }

  // The names of the [Rx] rows that satisfy the condition, in the given order.
  QStringList names(const catalogue::SqlCondition& where, const QString& orderBy = "[RxName]") {
    QStringList out;
    auto rs = db().query(catalogue::SelectRx(where, orderBy), where.params);
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) out << rs->value("RxName").toString();
    return out;
  }

  // Every row of a table as text, to tell whether anything changed.
  QStringList dump(const QString& table) { return test::DumpTable(db(), table); }

  DataFolder folder_;
  ScriptedDialogs dialogs_;
  AppState state_{dialogs_};
};

}  // namespace vm::test
