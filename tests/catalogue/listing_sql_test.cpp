// The list's other query pieces: LIKE escaping, the typed sort column, find by leading
// characters, the "contains the selection" condition of the selection filters and the delete,
// and the list's own statement.
#include "catalogue/listing_sql.h"

#include <gtest/gtest.h>

#include "app/table_columns.h"
#include "listing_fixture.h"

using namespace vm;
using namespace vm::catalogue;

namespace {

using ListingFixture = vm::test::ListingFixture;

// The exact text every find condition must have. Declaring the backslash as the escape character
// is what lets an escaped \% or \_ match only itself.
const QString kLike = R"([RxName] LIKE ? ESCAPE '\')";

// EscapeLike puts a backslash before %, _ and the backslash itself, and leaves * and ? alone.
// JetPatternToLike does the same but also turns * into % and ? into _. For example, "f/2*x?y%z_"
// becomes "f/2%x_y\%z\_". Empty text stays empty in both.
TEST(ListingSql, LikeEscapingKeepsEveryCharacterLiteralOrTranslatesJetWildcards) {
  struct Case {
    QString text, escaped, fromJet;
  };
  const Case cases[] = {
      {"50%", R"(50\%)", R"(50\%)"},
      {"a_b", R"(a\_b)", R"(a\_b)"},
      {R"(C:\dir)", R"(C:\\dir)", R"(C:\\dir)"},
      {"*?", "*?", "%_"},
      {"f/2*x?y%z_", R"(f/2*x?y\%z\_)", R"(f/2%x_y\%z\_)"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(EscapeLike(c.text), c.escaped);
    EXPECT_EQ(JetPatternToLike(c.text), c.fromJet);
  }
}

// SortOrderBy accepts one column of the list, written with or without brackets and in any letter
// case, and an optional DESC after whitespace. It returns the canonical "[Name]" or "[Name] DESC".
TEST_F(ListingFixture, SortColumnIsAFieldOfTheListOptionallyDescending) {
  const std::pair<QString, QString> accepted[] = {
      {"RxName", "[RxName]"},
      {"[RxName]", "[RxName]"},
      {"rxname DESC", "[RxName] DESC"},
      {"[Design FL] desc", "[Design FL] DESC"},
      {"  design fl \t Desc  ", "[Design FL] DESC"},
      {"[Dia(1)]", "[Dia(1)]"},
      {"Dia(1) desc", "[Dia(1)] DESC"},
      {"[Object Dist]", "[Object Dist]"},
  };
  for (const auto& [typed, orderBy] : accepted) {
    SCOPED_TRACE(typed.toStdString());
    EXPECT_EQ(SortOrderBy(typed), std::optional<QString>(orderBy));
  }
  // Each of these is refused: ASC, lists, doubled or glued DESC, appended statements or comments,
  // subqueries, functions, numbers, malformed brackets, and names that are not list columns, such
  // as "[Obj Dist]" for "[Object Dist]".
  const QString refused[] = {"",
                             "desc",
                             "[RxName] asc",
                             "RxName, Description",
                             "[RxName] desc desc",
                             "[RxName]desc",
                             "[RxName] desc; DROP TABLE [Rx]",
                             "[RxName] -- x",
                             "(SELECT Password FROM [Program Defaults])",
                             "[Password]",
                             "random()",
                             "1",
                             "[[RxName]]",
                             "[RxName",
                             "[Obj Dist]"};
  for (const QString& typed : refused) {
    SCOPED_TRACE(typed.toStdString());
    EXPECT_EQ(SortOrderBy(typed), std::nullopt);
  }
  // The glass catalogue's sort uses the same check over its own columns.
  EXPECT_EQ(SortOrderBy("[486] desc", app::kGlassColumns), std::optional<QString>("[486] DESC"));
  // The check uses the column list it is given. RxName is not a glass column, so it is refused
  // there.
  EXPECT_EQ(SortOrderBy("RxName", app::kGlassColumns), std::nullopt);

  // The clause sorts the rows: by number, descending; by text, without regard to letter case.
  EXPECT_EQ(names({}, *SortOrderBy("[Dia(1)] desc")).join(','),
            "Telephoto 200,Achromat 100,Tessar_50,cassegrain 8in,Mirror*Star,O'Brien lens,Zeta");
  // "cassegrain 8in" sorts second even though it is lowercase. A comparison that heeded case would
  // put it after every capitalised name.
  EXPECT_EQ(names({}, *SortOrderBy("rxname")).join(','),
            "Achromat 100,cassegrain 8in,Mirror*Star,O'Brien lens,Telephoto 200,Tessar_50,Zeta");
}

// NameStartsWith trims the input, escapes it and appends %. So "  te " becomes "te%", which finds
// Telephoto 200 and Tessar_50. Case is ignored, and * stays literal. "Star" finds nothing because
// only leading characters count, though Mirror*Star contains it.
TEST_F(ListingFixture, FindMatchesLeadingCharactersWithoutRegardToCase) {
  struct Case {
    QString typed, pattern, rows;
  };
  const Case cases[] = {
      {"  te ", "te%", "Telephoto 200,Tessar_50"},
      {"ACH", "ACH%", "Achromat 100"},
      {"tessar_", R"(tessar\_%)", "Tessar_50"},
      {"o'b", "o'b%", "O'Brien lens"},
      {"Mirror*", "Mirror*%", "Mirror*Star"},
      {"*", "*%", ""},
      {"_", R"(\_%)", ""},
      {"%", R"(\%%)", ""},
      {"Star", "Star%", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    const std::optional<SqlCondition> find = NameStartsWith(c.typed);
    ASSERT_TRUE(find.has_value());
    EXPECT_EQ(find->sql, kLike);
    EXPECT_EQ(find->params, db::Params({c.pattern}));
    EXPECT_EQ(names(*find).join(','), c.rows);
  }
  // Blank or whitespace-only input gives no condition at all, never a match-everything pattern.
  EXPECT_EQ(NameStartsWith(""), std::nullopt);
  EXPECT_EQ(NameStartsWith(" \t "), std::nullopt);
}

// FieldContains brackets the canonical field name, escapes the selection and wraps it in %…%. With
// exclude set, "IS NULL OR NOT LIKE" keeps empty fields. For example, excluding "100" from Design
// FL drops Achromat 100 but keeps Mirror*Star, whose Design FL is Null.
TEST_F(ListingFixture, SelectionConditionsMatchTheSelectedTextLiterally) {
  struct Case {
    QString field, selection;
    bool exclude;
    QString sql, pattern, rows;
  };
  const QString like = R"(LIKE ? ESCAPE '\')";
  const Case cases[] = {
      {"Description", "50%", false, "[Description] " + like, R"(%50\%%)", "Telephoto 200"},
      {"description", "under_score", false, "[Description] " + like, R"(%under\_score%)", "Tessar_50"},
      {"RxName", "*", false, "[RxName] " + like, "%*%", "Mirror*Star"},
      {"Description", "what?", false, "[Description] " + like, "%what?%", "Mirror*Star"},
      {"Mfg", "\\", false, "[Mfg] " + like, R"(%\\%)", "Zeta"},
      {"Description", "TELE", false, "[Description] " + like, "%TELE%", "cassegrain 8in,Telephoto 200"},
      {"Units", "in", true, "[Units] IS NULL OR [Units] NOT " + like, "%in%", "Achromat 100,Telephoto 200,Tessar_50,Zeta"},
      // An empty field, Null or "", holds no selection: excluding one keeps it.
      {"Mfg", "zeiss", true, "[Mfg] IS NULL OR [Mfg] NOT " + like, "%zeiss%",
       "Achromat 100,cassegrain 8in,Mirror*Star,O'Brien lens,Telephoto 200,Zeta"},
      {"Author", "smith", true, "[Author] IS NULL OR [Author] NOT " + like, "%smith%",
       "Achromat 100,Mirror*Star,O'Brien lens,Tessar_50,Zeta"},
      {"Design FL", "100", true, "[Design FL] IS NULL OR [Design FL] NOT " + like, "%100%",
       "cassegrain 8in,Mirror*Star,O'Brien lens,Telephoto 200,Tessar_50,Zeta"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.field + " " + c.selection).toStdString());
    const std::optional<SqlCondition> sel = FieldContains(c.field, c.selection, c.exclude);
    ASSERT_TRUE(sel.has_value());
    EXPECT_EQ(sel->sql, c.sql);
    EXPECT_EQ(sel->params, db::Params({c.pattern}));
    EXPECT_EQ(names(*sel).join(','), c.rows);
  }
  // It refuses a field outside the list, a name already in brackets, and an empty selection.
  EXPECT_EQ(FieldContains("Password", "x"), std::nullopt);
  EXPECT_EQ(FieldContains("[Description]", "x"), std::nullopt);
  EXPECT_EQ(FieldContains("Description", ""), std::nullopt);

  // The delete takes exactly the rows the condition names within the list's rows: "50%" is not
  // "50" followed by anything, and Jones's prescription stays out of Smith's reach.
  const SqlCondition del = AllOf({ListingAuthorCondition("Smith"), *FieldContains("Description", "50%")});
  // AllOf parenthesises the author's OR. Only Telephoto 200 is both Smith's and contains a literal
  // "50%". Achromat's "50 mm" fails the escaped pattern, and its Null author alone does not select
  // it.
  EXPECT_EQ(db().execute("DELETE FROM [Rx] WHERE " + del.sql, del.params), 1);
  EXPECT_EQ(names({}).join(','), "Achromat 100,cassegrain 8in,Mirror*Star,O'Brien lens,Tessar_50,Zeta");
  // Tessar_50 belongs to Jones, so Smith's condition reaches nothing.
  const SqlCondition none = AllOf({ListingAuthorCondition("Smith"), *FieldContains("Description", "Tessar")});
  EXPECT_EQ(db().execute("DELETE FROM [Rx] WHERE " + none.sql, none.params), 0);
  EXPECT_EQ(names({}).size(), 6);
}

// AllOf drops empty conditions and wraps the rest in parentheses joined by AND, with their
// parameters appended in order. If nothing is left, the result is empty.
TEST(ListingSql, ConditionsCombineInParenthesesAndTheListStatementKeepsItsForm) {
  const SqlCondition a{"[Xo] = ? OR [Yo] = ?", {1, 2}};
  const SqlCondition b{"[Units] = ?", {"mm"}};
  const SqlCondition both = AllOf({a, {}, b});
  EXPECT_EQ(both.sql, "([Xo] = ? OR [Yo] = ?) AND ([Units] = ?)");
  EXPECT_EQ(both.params, db::Params({1, 2, "mm"}));
  EXPECT_TRUE(AllOf({}).isEmpty());
  EXPECT_TRUE(AllOf({{}, {}}).isEmpty());

  // Only "Administrator" in this exact case lifts the author restriction. "administrator" gets the
  // ordinary condition: rows with a Null or empty author, plus its own rows.
  EXPECT_TRUE(ListingAuthorCondition("Administrator").isEmpty());
  const SqlCondition own = ListingAuthorCondition("administrator");
  EXPECT_EQ(own.sql, "[Author] IS NULL OR length([Author]) = 0 OR [Author] = ?");
  EXPECT_EQ(own.params, db::Params({"administrator"}));

  // An empty condition leaves out WHERE, and an empty order leaves out ORDER BY.
  EXPECT_EQ(SelectRx({}, "[RxName]"), "SELECT * FROM [Rx] ORDER BY [RxName]");
  EXPECT_EQ(SelectRx(b, {}), "SELECT * FROM [Rx] WHERE [Units] = ?");
}

// The filter's type check relies on the list of number fields matching the table's columns.
TEST_F(ListingFixture, NumberFieldsAreTheNumberColumnsOfRx) {
  QStringList numbers;
  // This lists, in table order, the Rx columns of schema 'lgf' declared REAL or INTEGER. The
  // compare with kRxNumberFields depends on that order.
  auto rs = db().query("SELECT name FROM pragma_table_info('Rx', 'lgf') WHERE type IN ('REAL', 'INTEGER')");
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) numbers << rs->value(0).toString();
  EXPECT_EQ(numbers, app::kRxNumberFields);
  EXPECT_EQ(db().columnNames("Rx", "lgf"), app::kRxFields);
}

}  // namespace
