// The rules of the object boxes without a window: the distance left in its box, the field
// angle's limit, the zone, the distance a unit conversion converts, and the conversion factors.
#include <gtest/gtest.h>

#include <cmath>

#include "catalogue/object_fields.h"
#include "support/qt_print.h"

namespace vm {
namespace {

using namespace catalogue;

// DistanceOnLeaving gives the text the box keeps after the user leaves it, or nullopt when the
// number cannot be stored ("1e400"). Only a bare "0" stays finite. "0.0", "00", empty or
// unreadable text becomes "-INF". Text after a leading number is kept, in capitals, and numbers
// are rewritten plainly: "250.0" becomes "250" and " 1e3 " becomes "1000".
TEST(ObjectFields, TheDistanceLeftInItsBox) {
  struct Case {
    const char* typed;
    std::optional<QString> left;
  };
  const Case cases[] = {
      {"0", QString("0")},        {"0.0", QString("-INF")},  {"00", QString("-INF")},
      {"", QString("-INF")},      {"abc", QString("-INF")},  {"-i", QString("-INF")},
      {"-inf", QString("-INF")},  {"12abc", QString("12ABC")}, {"250.0", QString("250")},
      {" 1e3 ", QString("1000")}, {"-7.50", QString("-7.5")},  {"1e400", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(DistanceOnLeaving(c.typed), c.left);
  }
  // "-I" after a number still means infinity, while a plain negative number does not.
  EXPECT_TRUE(DistanceMeansInfinity("5-I"));
  EXPECT_FALSE(DistanceMeansInfinity("-5"));
}

// Either sign at 90 or beyond is TooLarge. Unlike the distance, trailing letters make the angle
// NotANumber. Only accepted text is rewritten ("45.0" to "45"); refused text is returned as typed.
TEST(ObjectFields, TheFieldAngleStaysBelowNinetyDegrees) {
  struct Case {
    const char* typed;
    AngleVerdict verdict;
    const char* text;
  };
  const Case cases[] = {
      {"89.99", AngleVerdict::Accepted, "89.99"},   {"-89.99", AngleVerdict::Accepted, "-89.99"},
      {"0", AngleVerdict::Accepted, "0"},           {"45.0", AngleVerdict::Accepted, "45"},
      {"90", AngleVerdict::TooLarge, "90"},         {"-90", AngleVerdict::TooLarge, "-90"},
      {"120", AngleVerdict::TooLarge, "120"},       {"abc", AngleVerdict::NotANumber, "abc"},
      {"", AngleVerdict::NotANumber, ""},           {"12abc", AngleVerdict::NotANumber, "12abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const AngleCheck a = CheckObjectAngle(c.typed);
    EXPECT_EQ(a.verdict, c.verdict);
    EXPECT_EQ(a.text, c.text);
  }
}

// The zone is open at zero and closed at one: "1.0" passes, "1.0001" and negatives do not.
TEST(ObjectFields, TheZoneLiesAboveZeroUpToOne) {
  for (const char* ok : {"1", "0.707", "1.0", "0.01"}) EXPECT_TRUE(ZoneAdmissible(ok)) << ok;
  for (const char* bad : {"0", "1.5", "a", "", "-0.5", "1.0001"}) EXPECT_FALSE(ZoneAdmissible(bad)) << bad;
}

TEST(ObjectFields, TheDistanceAConversionConverts) {
  // The prescription name, the rounded text its box shows, and the full value behind that text.
  const KeptObjectValue kept{"Rx", "257.12", 257.1242};
  EXPECT_EQ(ConvertibleDistance(kept, "Rx", "-INF"), std::nullopt);
  EXPECT_EQ(ConvertibleDistance(kept, "Rx", "ABC"), std::nullopt);
  EXPECT_EQ(ConvertibleDistance(kept, "Rx", ""), std::nullopt);
  EXPECT_EQ(ConvertibleDistance(kept, "Rx", "12ABC"), 12.0);
  EXPECT_EQ(ConvertibleDistance(kept, "Rx", "0"), 0.0);
  // The kept value is used only when both the name and the box text match; otherwise the box's
  // leading number is used.
  EXPECT_EQ(ConvertibleDistance(kept, "Rx", "257.12"), 257.1242);     // the kept value behind the box
  EXPECT_EQ(ConvertibleDistance(kept, "Other", "257.12"), 257.12);    // another prescription's box
  EXPECT_EQ(ConvertibleDistance(kept, "Rx", "257.13"), 257.13);       // typed over
  // Unlike ConvertibleDistance, an unstorable number here yields 0 rather than nullopt.
  EXPECT_EQ(ObjectBoxNumber(kept, "Rx", "257.12"), 257.1242);
  EXPECT_EQ(ObjectBoxNumber(kept, "Rx", "3abc"), 3.0);
  EXPECT_EQ(ObjectBoxNumber(kept, "Rx", "1e400"), 0.0);
}

TEST(ObjectFields, ConversionFactorsFollowTheInchOf25Point4Millimetres) {
  // 1 in = 25.4 mm exactly; 25.4^3 = 16387.064, 25.4^5 = 10572278.21024,
  // 25.4^7 = 6820811010.1184384 (exact decimal products).
  const UnitFactors mm = UnitFactorsTo(true);
  EXPECT_DOUBLE_EQ(mm.length, 25.4);
  // The b, c and d factors are the reciprocals of the third, fifth and seventh powers of the
  // length factor, and the inch direction inverts all four.
  EXPECT_DOUBLE_EQ(mm.b, 1 / 16387.064);
  EXPECT_DOUBLE_EQ(mm.c, 1 / 10572278.21024);
  EXPECT_DOUBLE_EQ(mm.d, 1 / 6820811010.1184384);
  const UnitFactors in = UnitFactorsTo(false);
  EXPECT_DOUBLE_EQ(in.length, 1 / 25.4);
  EXPECT_DOUBLE_EQ(in.b, 16387.064);
  EXPECT_DOUBLE_EQ(in.c, 10572278.21024);
  EXPECT_DOUBLE_EQ(in.d, 6820811010.1184384);
}

}  // namespace
}  // namespace vm
