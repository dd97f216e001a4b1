// The typed list filter: what it accepts, the SQL and values it gives and the rows they select
// on a real [Rx]; what it refuses, with the database untouched; cumulative filters under the
// list's author rule.
#include "catalogue/listing_filter.h"

#include <gtest/gtest.h>

#include "listing_fixture.h"
#include "platform/forms/data_control.h"

using namespace vm;
using namespace vm::catalogue;

namespace {

using ListingFixture = vm::test::ListingFixture;

const QString kAll = "Achromat 100,cassegrain 8in,Mirror*Star,O'Brien lens,Telephoto 200,Tessar_50,Zeta";

struct Accepted {
  const char* typed;
  const char* sql;
  db::Params params;
  QString rows;  // comma-separated names, in [RxName] order
};

// The expected SQL is written out by hand from the grammar; the rows follow from the fixture.
const std::vector<Accepted> kAccepted = {
    // The input box's four examples.
    {"[Description] like 'tele'", R"([Description] LIKE ? ESCAPE '\')", {"%tele%"}, "cassegrain 8in,Telephoto 200"},
    {"[RxName] > 'D' and [RxName] < 'Q'", "[RxName] > ? COLLATE NOCASE AND [RxName] < ? COLLATE NOCASE", {"D", "Q"},
     "Mirror*Star,O'Brien lens"},
    {"[Dia(1)] > 5 or [Design FL] > 500", "[Dia(1)] > ? OR [Design FL] > ?", {5, 500},
     "Achromat 100,cassegrain 8in,O'Brien lens,Telephoto 200,Tessar_50"},
    {"[description] like 'cass' and [Dia(1)] < 10 and [Units] = 'IN'",
     R"([Description] LIKE ? ESCAPE '\' AND [Dia(1)] < ? AND [Units] = ? COLLATE NOCASE)", {"%cass%", 10, "IN"},
     "cassegrain 8in"},
    // LIKE: * and ? are wildcards, % _ and \ literal.
    {"[Description] LIKE '50%'", R"([Description] LIKE ? ESCAPE '\')", {R"(%50\%%)"}, "Telephoto 200"},
    {"[Description] like 'under_score'", R"([Description] LIKE ? ESCAPE '\')", {R"(%under\_score%)"}, "Tessar_50"},
    {"[Description] like 'cemented*50'", R"([Description] LIKE ? ESCAPE '\')", {"%cemented%50%"}, "Achromat 100"},
    {"[RxName] like 'T?ssar'", R"([RxName] LIKE ? ESCAPE '\')", {"%T_ssar%"}, "Tessar_50"},
    {R"([Mfg] like '\')", R"([Mfg] LIKE ? ESCAPE '\')", {R"(%\\%)"}, "Zeta"},
    {"[Description] not like 'tele'", R"([Description] NOT LIKE ? ESCAPE '\')", {"%tele%"},
     "Achromat 100,Mirror*Star,O'Brien lens,Tessar_50"},
    // AND before OR; parentheses and NOT.
    {"[RxName] like 'ach' or [RxName] like 'tess' and [Units] = 'in'",
     R"([RxName] LIKE ? ESCAPE '\' OR ([RxName] LIKE ? ESCAPE '\' AND [Units] = ? COLLATE NOCASE))",
     {"%ach%", "%tess%", "in"}, "Achromat 100"},
    {"([RxName] like 'ach' or [RxName] like 'tess') and [Units] = 'mm'",
     R"(([RxName] LIKE ? ESCAPE '\' OR [RxName] LIKE ? ESCAPE '\') AND [Units] = ? COLLATE NOCASE)",
     {"%ach%", "%tess%", "mm"}, "Achromat 100,Tessar_50"},
    {"not ([Units] = 'in' or [Dia(1)] < 5)", "NOT ([Units] = ? COLLATE NOCASE OR [Dia(1)] < ?)", {"in", 5},
     "Achromat 100,Telephoto 200,Tessar_50"},
    {"[Description] IS NOT NULL AND NOT [Units] <> 'in'",
     "[Description] IS NOT NULL AND NOT [Units] <> ? COLLATE NOCASE", {"in"},
     "cassegrain 8in,Mirror*Star,O'Brien lens"},
    {"[Mfg] is null", "[Mfg] IS NULL", {}, "cassegrain 8in,Mirror*Star"},
    // Names: the short [Obj Dist], bare one-word names, any letter case.
    {"[Obj Dist] = '-INF'", "[Object Dist] = ? COLLATE NOCASE", {"-INF"},
     "Achromat 100,cassegrain 8in,Mirror*Star,O'Brien lens,Zeta"},
    {"units = 'in' AND mfg IS NULL", "[Units] = ? COLLATE NOCASE AND [Mfg] IS NULL", {"in"},
     "cassegrain 8in,Mirror*Star"},
    // Text literals: both quotes, doubled quotes inside, case ignored.
    {"[Object Dist] = \"1000\"", "[Object Dist] = ? COLLATE NOCASE", {"1000"}, "Tessar_50"},
    {"[RxName] = 'o''brien LENS'", "[RxName] = ? COLLATE NOCASE", {"o'brien LENS"}, "O'Brien lens"},
    {R"([Description] like "say ""cheese""")", R"([Description] LIKE ? ESCAPE '\')", {"%say \"cheese\"%"},
     "O'Brien lens"},
    {"'A' = 'a'", "? = ? COLLATE NOCASE", {"A", "a"}, kAll},
    // Numbers: signs, fractions, exponents; a number text against a number field; a number
    // against a text field compares as text.
    {"[Xo] = -2.5", "[Xo] = ?", {-2.5}, "Tessar_50"},
    {"[Design FL] < .5e3 AND [Design FL] > +60", "[Design FL] < ? AND [Design FL] > ?", {500, 60},
     "Achromat 100,cassegrain 8in,Telephoto 200"},
    {"[RelF] >= 1E11", "[RelF] >= ?", {1e11}, "Mirror*Star"},
    {"[Dia(1)] > '10'", "[Dia(1)] > ?", {10}, "Achromat 100,Telephoto 200,Tessar_50"},
    {"'3' = [Dia(1)]", "? = [Dia(1)]", {3}, "O'Brien lens"},
    {"[Object Dist] = 1000", "[Object Dist] = ? COLLATE NOCASE", {1000}, "Tessar_50"},
    // A quote doubled inside the text keeps the rest a value: nothing runs, nothing matches.
    {"[RxName] = 'x''; DELETE FROM [Rx]; --'", "[RxName] = ? COLLATE NOCASE", {"x'; DELETE FROM [Rx]; --"}, ""},
};

TEST_F(ListingFixture, AcceptedFiltersGiveBoundSqlThatSelectsTheRightRows) {
  const QStringList before = dump("Rx");
  for (const Accepted& c : kAccepted) {
    SCOPED_TRACE(c.typed);
    const ParsedFilter p = ParseListingFilter(QString::fromUtf8(c.typed));
    ASSERT_TRUE(p.ok) << p.refusal.toStdString();
    EXPECT_EQ(p.condition.sql, QString::fromUtf8(c.sql));
    EXPECT_EQ(p.condition.params, c.params);
    EXPECT_EQ(names(p.condition).join(','), c.rows);
  }
  EXPECT_EQ(dump("Rx"), before);
}

struct Refused {
  const char* typed;
  const char* why;
};

const std::vector<Refused> kRefused = {
    {"", "empty expression"},
    {"   ", "empty expression"},
    // A second statement, with and without a quote to close the text first.
    {"[RxName] = 'x'; DROP TABLE [Rx]", "unexpected character ';'"},
    {"[RxName] = 'x'; DELETE FROM [Program Defaults]", "unexpected character ';'"},
    {"[RxName] = 'x''; DELETE FROM [Rx]", "unbalanced quotes"},
    {"x' OR 1=1; DELETE FROM [Rx]; --", "unknown word x"},
    // Subqueries and other tables.
    {"[RxName] = (SELECT Password FROM [Program Defaults])", "unknown word SELECT"},
    {"[Author] IN (SELECT Author FROM [Program Defaults])", "function call IN()"},
    {"EXISTS (SELECT 1 FROM [Program Defaults])", "function call EXISTS()"},
    {"[Program Defaults].[Password] = 'x'", "unknown field [Program Defaults]"},
    {"[Rx].[RxName] = 'x'", "unknown field [Rx]"},
    {"[Password] = 'x'", "unknown field [Password]"},
    {"[Surf] > 3", "unknown field [Surf]"},
    // Comments.
    {"[RxName] = 'x' -- all", "comment"},
    {"[RxName] = 'x' /* all */", "comment"},
    // Functions.
    {"lower([RxName]) = 'x'", "function call lower()"},
    {"length ([RxName]) > 3", "function call length()"},
    {"[RxName] = char(65)", "function call char()"},
    {"Dia(1) > 5", "function call Dia()"},
    // Unbalanced quotes, brackets and parentheses.
    {"[RxName] = 'abc", "unbalanced quotes"},
    {"[RxName] = \"abc", "unbalanced quotes"},
    {"[RxName] = 'abc\"", "unbalanced quotes"},
    {"[RxName = 'abc'", "unbalanced brackets"},
    {"[RxName]] = 'a'", "unbalanced brackets"},
    {"[Rx[Name] = 'a'", "unbalanced brackets"},
    {"([RxName] = 'a'", "unbalanced parentheses"},
    {"[RxName] = 'a')", "unbalanced parentheses"},
    // Other SQL and other syntax.
    {"[RxName] = 'a' COLLATE BINARY", "unknown word COLLATE"},
    {"[RxName] glob 'a*'", "unknown word glob"},
    {"[RxName] = ?", "unexpected character '?'"},
    {"[RxName] = :name", "unexpected character ':'"},
    {"[RxName] = 'a' || 'b'", "unexpected character '|'"},
    {"[RxName] != 'a'", "unexpected character '!'"},
    {"#1/1/2000# < [Design FL]", "unexpected character '#'"},
    {"[Dia(1)] * 2 > 5", "unexpected character '*'"},
    {"[RxName] == 'a'", "expected an operand at ="},
    {"[Dia(1)] + 1 > 5", "expected a comparison"},
    {"[RxName]", "expected a comparison"},
    {"[RxName] =", "expected an operand at the end"},
    {"[RxName] = 'a' AND", "expected an operand at the end"},
    {"NOT", "expected an operand at the end"},
    {"[Dia(1)] > 5 5", "unexpected 5"},
    {"[RxName] IS 'x'", "expected NULL after IS"},
    {"[RxName] NOT = 'x'", "expected LIKE after NOT"},
    {"[Description] like [Mfg]", "LIKE needs a quoted text"},
    {"[Description] like 5", "LIKE needs a quoted text"},
    {"[Dia(1)] > 'abc'", "type mismatch: [Dia(1)] and 'abc'"},
    {"[Dia(1)] > 5abc", "malformed number"},
    {"[Dia(1)] > 1.2.3", "malformed number"},
    {"[Design FL] > 1e999", "number out of range"},
};

TEST_F(ListingFixture, RefusedFiltersChangeNothing) {
  const QStringList rx = dump("Rx");
  const QStringList defaults = dump("Program Defaults");
  const QStringList tables = db().tableNames() + db().tableNames("lgf");
  for (const Refused& c : kRefused) {
    SCOPED_TRACE(c.typed);
    const ParsedFilter p = ParseListingFilter(QString::fromUtf8(c.typed));
    EXPECT_FALSE(p.ok) << p.condition.sql.toStdString();
    EXPECT_EQ(p.refusal, QString::fromUtf8(c.why));
    EXPECT_TRUE(p.condition.isEmpty());
    EXPECT_TRUE(p.condition.params.empty());
  }
  EXPECT_EQ(dump("Rx"), rx);
  EXPECT_EQ(dump("Program Defaults"), defaults);
  EXPECT_EQ(db().tableNames() + db().tableNames("lgf"), tables);
  EXPECT_EQ(kFilterErrorMessage, "A Filter Error has occurred. Resetting . . .");
}

// Nesting is bounded, so no typed text can exhaust the stack.
TEST(ListingFilter, NestingDeeperThan32LevelsIsRefused) {
  const auto nested = [](int n, const QString& open, const QString& close) {
    return open.repeated(n) + "[Xo] = 0" + close.repeated(n);
  };
  EXPECT_TRUE(ParseListingFilter(nested(32, "(", ")")).ok);
  EXPECT_EQ(ParseListingFilter(nested(33, "(", ")")).refusal, "nesting too deep");
  EXPECT_EQ(ParseListingFilter(nested(100000, "(", ")")).refusal, "nesting too deep");
  const ParsedFilter nots = ParseListingFilter(nested(32, "NOT ", ""));
  EXPECT_TRUE(nots.ok);
  EXPECT_EQ(nots.condition.sql, QString("NOT ").repeated(32) + "[Xo] = ?");
  EXPECT_EQ(ParseListingFilter(nested(33, "not ", "")).refusal, "nesting too deep");
}

// Filters narrow cumulatively, always inside the list's own rows: an OR in a filter cannot
// reach past the author rule or an earlier filter.
TEST_F(ListingFixture, FiltersNarrowCumulativelyWithinTheAuthorsRows) {
  forms::DataControl list(nullptr, "DataListing");
  list.setDatabase(&db());
  const auto show = [&](const std::vector<QString>& typed) {
    std::vector<SqlCondition> all = {ListingAuthorCondition("Smith")};
    for (const QString& t : typed) {
      const ParsedFilter p = ParseListingFilter(t);
      EXPECT_TRUE(p.ok) << t.toStdString();
      all.push_back(p.condition);
    }
    const SqlCondition where = AllOf(all);
    list.setRecordSource(SelectRx(where, "[RxName]"), where.params);
    list.refresh();
    QStringList out;
    for (list.moveFirst(); list.hasCurrentRecord(); list.recordset()->moveNext()) out << list.field("RxName").toString();
    return out.join(',');
  };
  // Smith sees his own and the unowned prescriptions, never Jones's Tessar.
  EXPECT_EQ(show({}), "Achromat 100,cassegrain 8in,Mirror*Star,O'Brien lens,Telephoto 200,Zeta");
  EXPECT_EQ(show({"[Units] = 'mm'"}), "Achromat 100,Telephoto 200,Zeta");
  EXPECT_EQ(show({"[Units] = 'mm'", "[Dia(1)] > 30 or [Description] like 'achromat'"}), "Achromat 100,Telephoto 200");
  EXPECT_EQ(show({"[RxName] = 'nothing' OR 'a' = 'a'"}),
            "Achromat 100,cassegrain 8in,Mirror*Star,O'Brien lens,Telephoto 200,Zeta");
  EXPECT_EQ(show({"[Units] = 'mm'", "[RxName] = 'nothing' OR 'a' = 'a'"}), "Achromat 100,Telephoto 200,Zeta");
  EXPECT_EQ(list.recordSource(),
            "SELECT * FROM [Rx] WHERE ([Author] IS NULL OR length([Author]) = 0 OR [Author] = ?) AND "
            "([Units] = ? COLLATE NOCASE) AND ([RxName] = ? COLLATE NOCASE OR ? = ? COLLATE NOCASE) "
            "ORDER BY [RxName]");
  EXPECT_EQ(list.recordSourceParams(), db::Params({"Smith", "mm", "nothing", "a", "a"}));
  // The list stays an updatable record set (the reference link is edited through it).
  ASSERT_NE(list.recordset(), nullptr);
  EXPECT_TRUE(list.recordset()->updatable());
}

}  // namespace
