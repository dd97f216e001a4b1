/*
 * Tests for the conversion helpers in platform/vb.h. Val reads the number at the start of a text.
 * CStr and Str write numbers back as text. IsNumeric, CDbl and the C-conversions read whole texts
 * or Values, and Int, Fix, Sgn and Round do the rounding. Errors come as VbError and are checked
 * by number: 6 for overflow, 13 for unreadable text and 94 for Null. Table rows run under
 * SCOPED_TRACE, so a failing row names itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/vb.h"

using namespace vm;

namespace {

// Val skips blanks anywhere, so "1 2 3" gives 123 and " - 4 . 5" gives -4.5. It stops at the first
// character that cannot continue a number: "1,000" gives 1 and "1.2.3" gives 1.2. Text with no
// leading digit gives 0. A bare exponent is dropped ("1e+" gives 1), D works as an exponent letter
// ("2.5d-1" gives 0.25), and an underflow such as 1e-400 reads as 0.
TEST(Val, ReadsTheLeadingNumber) {
  struct Row { const char* text; double expected; };
  const Row rows[] = {
      {" 587.6 Helium d", 587.6}, {"1014.0 Mercury t ", 1014}, {"1e3x", 1000}, {"1E+3", 1000},
      {"2.5d-1", 0.25},           {"abc", 0},                   {"", 0},        {"   ", 0},
      {"1 2 3", 123},             {" - 4 . 5", -4.5},           {"\t7\n8", 78}, {"+.5", 0.5},
      {"-.25x", -0.25},           {"1,000", 1},                 {"1.2.3", 1.2}, {"1e", 1},
      {"1e+", 1},                 {"3e-2.5", 0.03},             {".", 0},       {"-", 0},
      {"0.707", 0.707},           {"1e-400", 0},                {"12abc34", 12}, {"--5", 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_DOUBLE_EQ(Val(r.text), r.expected);
  }
}

TEST(Val, WrittenBackAsAPlainNumber) {
  // A listed design wavelength replaced by the number at its start.
  EXPECT_EQ(CStr(Val("  587.6 Helium d")), "587.6");
  // 1014.0 is written as "1014", with no trailing fraction.
  EXPECT_EQ(CStr(Val("1014.0 Mercury t ")), "1014");
  EXPECT_EQ(CStr(Val("Custom")), "0");
}

// Going past the double range raises an error instead of giving infinity, while an underflow reads
// as 0.
TEST(Val, TooLargeANumberIsAnOverflow) {
  try {
    Val("1e400");
    FAIL() << "no error";
  } catch (const VbError& e) {
    EXPECT_EQ(e.number(), 6);
    EXPECT_EQ(e.message(), "Overflow");
  }
}

// 7/3 is cut to fifteen digits, 2.33333333333333, and 0.1 + 0.2 rounds to 0.3. Exponent form is
// used from 1e15 up and below 0.0001, with a signed exponent of at least two digits ("1E-05").
// 999999999999999.9 rounds up to 1E+15, so the form is chosen after rounding.
TEST(CStr, WritesDoublesWithFifteenSignificantDigits) {
  struct Row { double v; const char* expected; };
  const Row rows[] = {
      {0, "0"},
      {-0.0, "0"},
      {0.5, "0.5"},
      {-3, "-3"},
      {2.5, "2.5"},
      {7.0 / 3, "2.33333333333333"},
      {-2.0 / 3, "-0.666666666666667"},
      {0.1 + 0.2, "0.3"},
      {123456789012345, "123456789012345"},
      {999999999999999, "999999999999999"},
      {1e15, "1E+15"},
      {1234567890123456, "1.23456789012346E+15"},
      {999999999999999.9, "1E+15"},
      {1e100, "1E+100"},
      {0.0001, "0.0001"},
      {0.00012345, "0.00012345"},
      {0.00001, "1E-05"},
      {-0.000012345, "-1.2345E-05"},
      {1.5e-7, "1.5E-07"},
      {4.94065645841247e-324, "4.94065645841247E-324"},
      {100, "100"},
      {587.6, "587.6"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.expected);
    EXPECT_EQ(CStr(r.v), r.expected);
    // Value::toString must agree with CStr for every row.
    EXPECT_EQ(Value(r.v).toString(), r.expected);
  }
}

// Seven digits turn 12345678 into 1.234568E+07, and 0.1f shows as 0.1, not its longer double
// value.
TEST(CStr, WritesSinglesWithSevenSignificantDigits) {
  struct Row { float v; const char* expected; };
  const Row rows[] = {
      {0.1f, "0.1"},       {2.18f, "2.18"},          {1.0f / 3, "0.3333333"}, {1234567.0f, "1234567"},
      {12345678.0f, "1.234568E+07"}, {1e-5f, "1E-05"}, {-587.6f, "-587.6"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.expected);
    EXPECT_EQ(CStr(r.v), r.expected);
  }
}

TEST(CStr, OfValues) {
  // An Empty Value writes as "", text passes through as it is, and Null raises an error.
  EXPECT_EQ(CStr(Value()), "");
  EXPECT_EQ(CStr(Value("INF")), "INF");
  EXPECT_EQ(CStr(Value(12)), "12");
  EXPECT_EQ(CStr(int16_t{-7}), "-7");
  EXPECT_THROW(CStr(Value::null()), VbError);
}

// Str differs from CStr by a blank in the sign position and by dropping the zero before the point:
// 0.5 gives " .5", but 0 keeps " 0".
TEST(Str, PutsABlankBeforeNonNegativeNumbersAndDropsTheLeadingZero) {
  struct Row { double v; const char* expected; };
  const Row rows[] = {
      {0, " 0"}, {3, " 3"}, {-3, "-3"}, {0.5, " .5"}, {-0.25, "-.25"}, {587.6, " 587.6"},
      {1e15, " 1E+15"}, {-1e-5, "-1E-05"}, {0.0001, " .0001"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.expected);
    EXPECT_EQ(Str(r.v), r.expected);
  }
  EXPECT_EQ(Str(2), " 2");
  EXPECT_EQ(Str(0.1f), " .1");
}

// Only whole texts count as numeric. Commas may stand between digits before the point, but not at
// an edge or in the fraction. Infinity words, hexadecimal and values beyond the double range are
// refused. Empty counts as numeric because it reads as 0.
TEST(IsNumeric, OfTextAndValues) {
  struct Row { Value v; bool expected; const char* why; };
  const Row rows[] = {
      {"12", true, "digits"},
      {" 12 ", true, "blanks around"},
      {"\t-1.5e3\r\n", true, "tab, sign, exponent, line end"},
      {"2D-3", true, "D exponent"},
      {"1.", true, "bare point after digits"},
      {".5", true, "no digit before the point"},
      {"+0.707", true, "plus sign"},
      {"1,000", true, "thousands separator"},
      {"1,234,567.25", true, "two separators"},
      {"", false, "empty text"},
      {"   ", false, "blanks only"},
      {".", false, "point only"},
      {"-", false, "sign only"},
      {"abc", false, "letters"},
      {"12abc", false, "trailing letters"},
      {"1 2", false, "blank inside"},
      {"- 5", false, "blank after the sign"},
      {",5", false, "separator before any digit"},
      {"1,", false, "separator at the end"},
      {"1,.5", false, "separator before the point"},
      {"1.5,0", false, "separator in the fraction"},
      {"1e", false, "exponent without digits"},
      {"-INF", false, "infinity text"},
      {"inf", false, "infinity word"},
      {"nan", false, "not a number word"},
      {"1e400", false, "beyond the Double range"},
      {"0x10", false, "hexadecimal"},
      {Value::null(), false, "Null"},
      {Value(), true, "Empty reads as 0"},
      {Value(3.5), true, "number"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.why);
    EXPECT_EQ(IsNumeric(r.v), r.expected);
    bool ok = false;
    r.v.toDouble(&ok);
    EXPECT_EQ(ok, r.expected && !r.v.isNull());
  }
}

TEST(CDbl, ReadsWholeTextsAndRaisesVbErrors) {
  EXPECT_DOUBLE_EQ(CDbl(" 1,234.5 "), 1234.5);
  EXPECT_DOUBLE_EQ(CDbl("-2.5E-3"), -0.0025);
  EXPECT_DOUBLE_EQ(CDbl(Value()), 0);
  EXPECT_DOUBLE_EQ(CDbl(Value(7)), 7);
  EXPECT_DOUBLE_EQ(Value("2.5").toDouble(), 2.5);
  struct Row { Value v; int error; };
  const Row rows[] = {{"abc", 13}, {"", 13}, {Value::null(), 94}, {"1e309", 6}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.error);
    try {
      CDbl(r.v);
      ADD_FAILURE() << "no error";
    } catch (const VbError& e) {
      EXPECT_EQ(e.number(), r.error);
    }
  }
}

TEST(IntFixSgn, FollowVb) {
  EXPECT_EQ(Int(2.7), 2);
  EXPECT_EQ(Int(-2.5), -3);
  EXPECT_EQ(Int(-2.0), -2);
  EXPECT_EQ(Fix(2.7), 2);
  EXPECT_EQ(Fix(-2.5), -2);
  EXPECT_EQ(Sgn(-0.001), -1);
  EXPECT_EQ(Sgn(0), 0);
  EXPECT_EQ(Sgn(-0.0), 0);
  EXPECT_EQ(Sgn(1e-300), 1);
}

// Halves go to the even neighbour: 0.125 at two digits gives 0.12, but 0.375 gives 0.38.
// 4503599627370497 is above 2^52, so it has no fraction and stays unchanged.
TEST(Round, HalvesGoToEven) {
  struct Row { double v; int digits; double expected; };
  const Row rows[] = {
      {2.5, 0, 2},      {3.5, 0, 4},       {-2.5, 0, -2},      {-3.5, 0, -4},       {2.4999, 0, 2},
      {0.125, 2, 0.12}, {0.375, 2, 0.38},  {1.23456, 3, 1.235}, {-1.2345678, 4, -1.2346},
      {12.3456, 3, 12.346}, {7.0 / 3, 3, 2.333}, {1e300, 2, 1e300}, {4503599627370497.0, 0, 4503599627370497.0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.v << " to " << r.digits);
    EXPECT_DOUBLE_EQ(Round(r.v, r.digits), r.expected);
  }
  EXPECT_THROW(Round(1.5, -1), VbError);
}

// Rounding comes before the range check. 32767.4 fits, but 32767.5 rounds to 32768 and overflows.
// -32768.5 rounds to the even -32768 and fits. NaN also raises error 6.
TEST(CIntCLng, RoundHalvesToEvenAndRefuseOverflow) {
  EXPECT_EQ(CInt(2.5), 2);
  EXPECT_EQ(CInt(3.5), 4);
  EXPECT_EQ(CInt(-2.5), -2);
  EXPECT_EQ(CInt(32767.4), 32767);
  EXPECT_EQ(CInt(-32768.5), -32768);
  EXPECT_EQ(CInt(Value(" 12.5 ")), 12);
  EXPECT_EQ(CInt(Value()), 0);
  EXPECT_EQ(CLng(2147483647.4), 2147483647);
  EXPECT_EQ(CLng(-2.5), -2);
  EXPECT_EQ(CLng(Value("70000")), 70000);
  for (double bad : {32767.5, -32769.0, 1e10, std::nan("")}) {
    SCOPED_TRACE(bad);
    try {
      CInt(bad);
      ADD_FAILURE() << "no overflow";
    } catch (const VbError& e) {
      EXPECT_EQ(e.number(), 6);
    }
  }
  EXPECT_THROW(CLng(2147483647.5), VbError);
  EXPECT_THROW(CInt(Value("x")), VbError);
}

// CSng gives exactly 0.1f, which as a double is not 0.1. The smallest normal double underflows to
// 0, but 1e39, beyond the float range, raises an error.
TEST(CSng, RoundsToSingle) {
  EXPECT_EQ(CSng(0.1), 0.1f);
  EXPECT_NE(static_cast<double>(CSng(0.1)), 0.1);
  EXPECT_EQ(CSng(Value("2.18")), 2.18f);
  EXPECT_EQ(CSng(std::numeric_limits<double>::min()), 0.0f);
  EXPECT_THROW(CSng(1e39), VbError);
  EXPECT_THROW(CSng(Value::null()), VbError);
}

}  // namespace
