// The numbers a stored field may hold, and how a typed text reads as one: whole, as a cell reads
// it, and its leading number, as a box that stores Val reads it.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "platform/stored_number.h"
#include "support/qt_print.h"

namespace vm {
namespace {

TEST(StoredNumber, ZeroOrAFiniteNumberFromTheSmallestToTheLargestInSize) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double v;
    bool storable;
  };
  for (const Case& c : {Case{0, true}, Case{-0.0, true}, Case{1e-307, true}, Case{-1e-307, true}, Case{1e308, true},
                        Case{-1e308, true}, Case{25.4, true}, Case{9.99e-308, false}, Case{DBL_MIN, false},
                        Case{4.9e-324, false}, Case{1.0000001e308, false}, Case{DBL_MAX, false}, Case{inf, false},
                        Case{-inf, false}, Case{std::nan(""), false}}) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(IsStorableNumber(c.v), c.storable);
  }
}

TEST(StoredNumber, ATypedTextIsANumberNoNumberOrOutOfRange) {
  struct Case {
    const char* text;
    NumberEntry whole;    // ReadNumberEntry
    NumberEntry leading;  // ReadLeadingNumberEntry
    double value;         // of a Number, whole (else leading)
  };
  using E = NumberEntry;
  const Case cases[] = {
      {"12.5", E::Number, E::Number, 12.5},
      {" -3e2 ", E::Number, E::Number, -300},
      {"1,000", E::Number, E::Number, 1000},
      {"0", E::Number, E::Number, 0},
      {"0e-400", E::Number, E::Number, 0},  // zero however written
      {"0.000", E::Number, E::Number, 0},
      {"1E-307", E::Number, E::Number, 1e-307},
      {"1e308", E::Number, E::Number, 1e308},
      {"1e400", E::TooLarge, E::TooLarge, 0},
      {"-1e400", E::TooLarge, E::TooLarge, 0},
      {"1.5e308", E::TooLarge, E::TooLarge, 0},
      {"1e-400", E::TooSmall, E::TooSmall, 0},  // VB reads it as 0
      {"-1e-308", E::TooSmall, E::TooSmall, 0},  // a denormal
      {"5d-320", E::TooSmall, E::TooSmall, 0},
      {"inf", E::NotNumber, E::Number, 0},  // Val reads no number: 0
      {"nan", E::NotNumber, E::Number, 0},
      {"Infinity", E::NotNumber, E::Number, 0},
      {"0x1p-1074", E::NotNumber, E::Number, 0},
      {"", E::NotNumber, E::Number, 0},
      {"12abc", E::NotNumber, E::Number, 12},
      {"1e-400abc", E::NotNumber, E::TooSmall, 0},
      {"7 e400", E::NotNumber, E::TooLarge, 0},  // Val skips the blank
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double whole = -1, leading = -1;
    EXPECT_EQ(ReadNumberEntry(c.text, &whole), c.whole);
    EXPECT_EQ(ReadLeadingNumberEntry(c.text, &leading), c.leading);
    if (c.whole == E::Number) {
      EXPECT_EQ(whole, c.value);
      EXPECT_FALSE(std::signbit(whole) && whole == 0);  // no -0 stored
    }
    if (c.whole != E::Number && c.leading == E::Number) {
      EXPECT_EQ(leading, c.value);
    }
  }
}

TEST(StoredNumber, AComputedNumberIsJudgedAsItIs) {
  EXPECT_EQ(NumberEntryOf(0.25), NumberEntry::Number);
  EXPECT_EQ(NumberEntryOf(1e300 / 1e-300), NumberEntry::TooLarge);
  EXPECT_EQ(NumberEntryOf(1e-300 / 1e10), NumberEntry::TooSmall);
  EXPECT_EQ(NumberEntryOf(std::nan("")), NumberEntry::NotNumber);
}

TEST(StoredNumber, TheRefusalsSayTheRange) {
  EXPECT_EQ(NumberOutOfRange("Rc"), "Please enter 0 or a number from 1E-307 to 1E+308 in size for Rc.");
  EXPECT_EQ(TakesAStorableNumber("R_of_C"), "R_of_C takes 0 or a number from 1E-307 to 1E+308 in size.");
}

}  // namespace
}  // namespace vm
