// The units of a prescription's lengths are named by exactly "mm" and "in"; every reader asks
// the one table, so a text names the same units wherever it is read.
#include <gtest/gtest.h>

#include "optics/engine/units.h"
#include "optics/units_text.h"

namespace vm::test {
namespace {

TEST(UnitsText, OnlyTheExactTextsNameUnits) {
  struct Case {
    const char* text;
    std::optional<Units> units;
  };
  const Case cases[] = {
      {"mm", Units::Millimetres}, {"in", Units::Inches}, {"IN", std::nullopt},   {"Mm", std::nullopt},
      {" in", std::nullopt},      {"mm ", std::nullopt}, {"inch", std::nullopt}, {"", std::nullopt},
      {"i", std::nullopt},        {"m", std::nullopt},   {"in\n", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(optics::UnitsOf(QString::fromLatin1(c.text)), c.units);
    EXPECT_EQ(engine::UnitsFromText(c.text), c.units);
    // Inches only for exactly "in"; any other text is taken as millimetres.
    EXPECT_EQ(optics::InInches(QString::fromLatin1(c.text)), c.units == Units::Inches);
    EXPECT_EQ(engine::InInches(c.text), c.units == Units::Inches);
  }
  // A text with a letter beyond ASCII names no units, whatever its ASCII letters.
  EXPECT_EQ(optics::UnitsOf(QStringLiteral("\u0131n")), std::nullopt);
  EXPECT_EQ(optics::UnitsOf(QStringLiteral("in\u00A0")), std::nullopt);
  EXPECT_EQ(optics::UnitsText(Units::Millimetres), QStringLiteral("mm"));
  EXPECT_EQ(optics::UnitsText(Units::Inches), QStringLiteral("in"));
}

}  // namespace
}  // namespace vm::test
