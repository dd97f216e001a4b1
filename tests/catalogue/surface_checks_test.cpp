// The surface grid's rules that need no window: letters, the type cycle, the eccentricity each
// type admits and fractions typed for a radius.
#include <gtest/gtest.h>

#include <QStringList>

#include "catalogue/surface_checks.h"
#include "support/qt_print.h"

namespace vm::catalogue {
namespace {

// Only the seven uppercase letters map to a type. Any other letter, a lowercase letter or a digit
// gives an empty type.
TEST(SurfaceChecks, LettersEnterTheirTypes) {
  const struct {
    char letter;
    const char* type;
  } cases[] = {{'S', "Sphere"}, {'F', "Flat"},      {'I', "Iris"},    {'E', "Ellipse"}, {'P', "Parabola"},
               {'H', "Hyperbola"}, {'G', "General"}, {'X', ""},       {'s', ""},        {'1', ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.letter);
    EXPECT_EQ(SurfaceTypeOfLetter(QChar(c.letter)), QString(c.type));
  }
}

// A type of eccentricity 0 (Sphere, Flat, Iris) always writes ecc 0, even when it is already 0.
// Flat and Iris also write rc 0. Parabola and General write ecc 1. An Ellipse keeps 0 < e < 1 and
// a Hyperbola keeps e > 1; outside that range, e.g. Ellipse at 1.2 or Hyperbola at 0.5, ecc 1 is
// written, while e exactly 1 writes nothing. Unknown types write nothing.
TEST(SurfaceChecks, LeavingTheTypeCellWritesWhatTheTypeAdmits) {
  const std::optional<double> none;
  const struct {
    const char* type;
    double ecc;
    std::optional<double> rc, wantEcc;
  } cases[] = {
      {"Sphere", 0.4, none, 0.0},     {"Flat", 0.3, 0.0, 0.0},       {"Iris", 0, 0.0, 0.0},
      {"Ellipse", 0, none, 1.0},      {"Ellipse", 1.2, none, 1.0},   {"Ellipse", 0.3, none, none},
      {"Ellipse", 1, none, none},     {"Parabola", 0.2, none, 1.0},  {"General", 3, none, 1.0},
      {"Hyperbola", 0.5, none, 1.0},  {"Hyperbola", 1.5, none, none}, {"Hyperbola", 1, none, none},
      {"Toroid", 0.5, none, none},    {"New", 0.5, none, none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.ecc));
    const SurfaceWrites w = TypeRule(c.type, c.ecc);
    EXPECT_EQ(w.rc, c.rc);
    EXPECT_EQ(w.ecc, c.wantEcc);
  }
}

TEST(SurfaceChecks, SevenDoubleClicksCycleFromSphereBackToSphere) {
  QString type = "Sphere";
  QStringList seen;
  std::optional<double> rc, ecc;
  // The writes are gathered as a caller would apply them. The last rc written is Flat's 0, and the
  // last ecc is the 0 written on the return to Sphere.
  for (int k = 0; k < 7; ++k) {
    const auto step = NextInTypeCycle(type);
    ASSERT_TRUE(step);
    type = step->type;
    seen << type;
    if (step->writes.rc) rc = step->writes.rc;
    if (step->writes.ecc) ecc = step->writes.ecc;
    if (type == "Parabola") {
      EXPECT_EQ(step->writes.ecc, 1.0);
    }
  }
  EXPECT_EQ(seen, (QStringList{"Flat", "Iris", "Ellipse", "Parabola", "Hyperbola", "General", "Sphere"}));
  EXPECT_EQ(rc, 0.0);   // set at Flat
  EXPECT_EQ(ecc, 0.0);  // set at the return to Sphere
  // 'New' and an empty type both start the cycle at Sphere; a type outside the cycle gives no
  // step.
  EXPECT_EQ(NextInTypeCycle("New")->type, "Sphere");
  EXPECT_EQ(NextInTypeCycle("")->type, "Sphere");
  EXPECT_FALSE(NextInTypeCycle("Toroid"));
}

// One '/' between two numbers is required, with spaces and decimals allowed. A zero divisor, a
// missing side, a non-number, a second slash or a plain number give no value.
TEST(SurfaceChecks, AFractionGivesItsValueOnlyWhenItDivides) {
  EXPECT_EQ(FractionValue("1/4"), 0.25);
  EXPECT_EQ(FractionValue(" -3 / 8 "), -0.375);
  EXPECT_EQ(FractionValue("1.5/0.5"), 3.0);
  for (const char* bad : {"3/0", "/4", "1/", "a/4", "1/4/2", "0.25", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(FractionValue(bad));
  }
}

}  // namespace
}  // namespace vm::catalogue
