// The rules a stored prescription keeps before it is loaded, on rows as another program may have
// left them.
#include <gtest/gtest.h>

#include <limits>

#include "catalogue/stored_rx_rules.h"
#include "support/qt_print.h"

namespace vm::catalogue {
namespace {

// Builds one stored row for each given surface number, all with the same type, "Sphere" unless
// another is given. Numbers, fractions and texts can be mixed as Values: Rows({1, 3}) gives
// surfaces 1 and 3, both Sphere.
std::vector<StoredSurface> Rows(std::initializer_list<Value> surfs, const QString& type = "Sphere") {
  std::vector<StoredSurface> rows;
  for (const Value& s : surfs) rows.push_back({s, Value(type)});
  return rows;
}

// Each case gives the units, the surface count and the rows, and the exact refusal
// StoredRxRuleBroken should return. An empty rule means the prescription is kept. The cases show
// that units are matched with their case ('MM' is refused), that a row of type 'New' passes, and
// that a type is matched only in its exact spelling ('sphere' is refused).
TEST(StoredRxRules, EachRuleIsNamed) {
  const QString numbers = "Surfaces are numbered 1, 2, 3, ... up to 99, each number once and none left out.";
  const QString types = "The types are Sphere, Flat, Iris, Ellipse, Parabola, Hyperbola and General.";
  // The count is given apart from the rows. The 0 and 100 cases carry no rows and are refused on
  // the count alone, with the 1 to 99 range named in the message.
  const struct {
    const char* what;
    Value units;
    int count;
    std::vector<StoredSurface> rows;
    QString rule;
  } cases[] = {
      {"kept", Value("mm"), 3, Rows({1, 2, 3}), ""},
      {"inches, one surface", Value("in"), 1, Rows({1}), ""},
      {"a row being built", Value("mm"), 1, Rows({1}, "New"), ""},
      {"99 surfaces", Value("mm"), 99, {}, ""},  // rows below
      {"unknown units", Value("furlongs"), 1, Rows({1}), "Units 'furlongs' is refused. Units must be set to either 'in' or 'mm'."},
      {"units in capitals", Value("MM"), 1, Rows({1}), "Units 'MM' is refused. Units must be set to either 'in' or 'mm'."},
      {"no units", Value::null(), 1, Rows({1}), "Units (empty) is refused. Units must be set to either 'in' or 'mm'."},
      {"no surfaces", Value("mm"), 0, {}, "it has no surfaces. A prescription has 1 to 99 surfaces."},
      {"100 surfaces", Value("mm"), 100, {}, "it has 100 surfaces. A prescription has 1 to 99 surfaces."},
      {"a gap", Value("mm"), 2, Rows({1, 3}), "its surfaces are numbered 1, 3. " + numbers},
      {"from 0", Value("mm"), 3, Rows({0, 1.5, 3}), "its surfaces are numbered 0, 1.5, 3. " + numbers},
      {"twice", Value("mm"), 2, Rows({1, 1}), "its surfaces are numbered 1, 1. " + numbers},
      {"a text", Value("mm"), 1, Rows({Value("1")}), "its surfaces are numbered '1'. " + numbers},
      {"a type in small letters", Value("mm"), 1, Rows({1}, "sphere"), "surface 1 has the type 'sphere'. " + types},
      {"no type", Value("mm"), 1, {{Value(1), Value::null()}}, "surface 1 has the type (empty). " + types},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<StoredSurface> rows = c.rows;
    // The 99-surface case builds its rows here, numbered 1 to 99 with no gap and all of type Flat,
    // so the upper limit is met by a full, valid list.
    if (c.count == 99)
      for (int k = 1; k <= 99; ++k) rows.push_back({Value(k), Value("Flat")});
    EXPECT_EQ(StoredRxRuleBroken(c.units, c.count, rows), c.rule);
  }
}

// A number field holds a number or nothing; a text (empty, or one that reads as a number too) or
// a blob (read as its bytes) is refused, the first one named with its place.
TEST(StoredRxRules, ANumberFieldTakesANumberOrNothing) {
  // Each StoredNumber is a prefix naming the surface ("surface N, " or empty for prescription-wide
  // fields), the field name, and the stored value. The message joins the prefix, the field and the
  // quoted value.
  const struct {
    const char* what;
    std::vector<StoredNumber> values;
    QString rule;
  } cases[] = {
      {"numbers and nothing", {{"", "Dia(1)", Value(25.4)}, {"surface 2, ", "XDist", Value::null()}}, ""},
      {"a text", {{"surface 4, ", "XDist", Value("4mm")}}, "surface 4, XDist '4mm' is refused. XDist takes a number."},
      {"an empty text", {{"", "Object Angle", Value("")}}, "Object Angle '' is refused. Object Angle takes a number."},
      {"a number as text", {{"", "ReadOnly", Value("0")}}, "ReadOnly '0' is refused. ReadOnly takes a number."},
      {"the first of two",
       {{"", "Dia(1)", Value(1)}, {"surface 1, ", "R_of_C", Value("flat")}, {"surface 2, ", "Ecc", Value("x")}},
       "surface 1, R_of_C 'flat' is refused. R_of_C takes a number."},
      {"a long text, cut",
       {{"", "Design nm", Value(QString(50, QChar('9')) + "%1")}},
       "Design nm '" + QString(40, QChar('9')) + "...' (52 characters) is refused. Design nm takes a number."},
  };
  // Only the first refused value is reported. A long text is cut to its first 40 characters plus
  // "..." and its full length is added: 50 nines plus "%1" make 52.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(NumberFieldRuleBroken(c.values), c.rule);
  }
}

// A number field holds a number the program can store: not Infinity, not a denormal, which
// another program may have written (SQLite keeps both in a REAL column).
TEST(StoredRxRules, ANumberFieldTakesNoNumberBeyondTheStoredRange) {
  // Used with both signs: +inf and -inf are each refused and printed as Infinity or -Infinity.
  const double inf = std::numeric_limits<double>::infinity();
  const QString takes = " takes 0 or a number from 1E-307 to 1E+308 in size.";
  // The accepted sizes are 0 and 1E-307 to 1E+308, which is why 1e308, -1e-307 and 0.0 all pass.
  // 1e-308 lies below the smallest normal double (about 2.2e-308), so it is a denormal and
  // refused. 4.9406564584124654e-324 is the smallest positive denormal; it is printed with 15
  // significant digits, as 4.94065645841247E-324.
  const struct {
    const char* what;
    std::vector<StoredNumber> values;
    QString rule;
  } cases[] = {
      {"the limits", {{"", "Xo", Value(1e308)}, {"surface 2, ", "DVal", Value(-1e-307)}, {"", "Yo", Value(0.0)}}, ""},
      {"Infinity", {{"surface 2, ", "R_of_C", Value(inf)}}, "surface 2, R_of_C Infinity is refused. R_of_C" + takes},
      {"-Infinity", {{"surface 1, ", "Diameter", Value(-inf)}},
       "surface 1, Diameter -Infinity is refused. Diameter" + takes},
      {"a denormal", {{"surface 3, ", "R_of_C", Value(1e-308)}}, "surface 3, R_of_C 1E-308 is refused. R_of_C" + takes},
      {"the smallest denormal", {{"", "Object Height", Value(4.9406564584124654e-324)}},
       "Object Height 4.94065645841247E-324 is refused. Object Height" + takes},
      {"the first of two", {{"", "Dia(1)", Value(25.4)}, {"surface 1, ", "XDist", Value(-inf)}, {"", "Yo", Value(inf)}},
       "surface 1, XDist -Infinity is refused. XDist" + takes},
  };
  // In "the first of two", the -inf in XDist is named and the later +inf in Yo is never reached.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(NumberFieldRuleBroken(c.values), c.rule);
  }
}

// The prescription name is quoted as given, with its apostrophe and percent sign left untouched,
// and the reason follows the colon.
TEST(StoredRxRules, TheMessageNamesThePrescription) {
  EXPECT_EQ(NotLoadableMessage("It's 100%", "it has no surfaces."), "'It's 100%' cannot be loaded: it has no surfaces.");
}

}  // namespace
}  // namespace vm::catalogue
