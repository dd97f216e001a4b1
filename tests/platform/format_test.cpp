/*
 * Checks Format and FormatDate against tables of value, pattern and expected text. Numbers go
 * through one parameterized test fed by two tables, named formats and custom digit patterns, so a
 * new case is one more row, and a failure prints the value and the pattern. Separate tests cover
 * float input, Value input, where text that is no number passes through and Null gives empty, and
 * date and time patterns.
 */
#include <gtest/gtest.h>

#include "platform/format.h"

using namespace vm;

namespace {

// One row of a table: the value, the pattern, and the exact text expected.
struct NumberCase {
  double v;
  const char* pattern;
  const char* expected;
};

class FormatNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(FormatNumber, WritesWhatVbWrites) {
  const NumberCase& c = GetParam();
  EXPECT_EQ(Format(c.v, c.pattern), c.expected) << c.v << " in \"" << c.pattern << "\"";
}

// Fixed and Standard give two decimals and Standard adds grouping; Percent multiplies by 100 and
// appends %; Scientific keeps two decimals with a signed two-digit exponent. Names match whatever
// their letter case, as fixed shows, and an empty pattern gives a general form such as 1E+20.
const NumberCase kNamed[] = {
    {7.0 / 3, "Fixed", "2.33"},
    {-0.005, "Fixed", "-0.01"},
    {1234.5, "fixed", "1234.50"},
    {1234.5, "Standard", "1,234.50"},
    {0.5, "Standard", "0.50"},
    {0.1234, "Percent", "12.34%"},
    {-0.5, "Percent", "-50.00%"},
    {12345.678, "Scientific", "1.23E+04"},
    {0.00012345, "Scientific", "1.23E-04"},
    {1234567.891, "General Number", "1234567.891"},
    {0.5, "General Number", "0.5"},
    {1e20, "", "1E+20"},
};
INSTANTIATE_TEST_SUITE_P(Named, FormatNumber, ::testing::ValuesIn(kNamed));

// A 0 always shows its digit and a # only a needed one. So 0.5 in ###.### loses its leading zero,
// 100 keeps a bare point, and a 0 after # among the decimals pads up to itself, as 0.7 in 0.##0
// gives 0.700. A value that rounds to zero keeps its minus sign, and 9.995 carries into a new
// digit: 10.00.
const NumberCase kCustom[] = {
    // Rounding: halves away from zero, judged on the decimal digits.
    {2.5, "0", "3"},
    {0.5, "0", "1"},
    {-2.5, "0", "-3"},
    {1.005, "0.00", "1.01"},
    {2.675, "0.00", "2.68"},
    {9.995, "0.00", "10.00"},
    {999.9996, "#,##0.000", "1,000.000"},
    // Digits, points and grouping.
    {-0.0001, "0.0000", "-0.0001"},
    {-0.00001, "0.0000", "-0.0000"},
    {1234.5, "#,##0.000", "1,234.500"},
    {1234567.0, "#,##0.000", "1,234,567.000"},
    {-1234.5, "#,##0.000", "-1,234.500"},
    {0.5, "#,##0.000", "0.500"},
    {0.5, "###.###", ".5"},
    {100, "###.###", "100."},
    {-12.25, "###.###", "-12.25"},
    {1234.5678, "###.###", "1234.568"},
    {0.5, "#,###.##", ".5"},
    {30, "#,###.##", "30."},
    {12345.678, "#,###.##", "12,345.68"},
    {2.1834, "0.##", "2.18"},
    {3, "0.##", "3."},
    {0, "0.##", "0."},
    {12, "0.######", "12."},
    {0.000001, "0.######", "0.000001"},
    {0.0000004, "0.######", "0."},
    {0.707, "0.##0", "0.707"},
    {0.7, "0.##0", "0.700"},
    {98.1234567, "0.#####0", "98.123457"},
    {0.5, "0.#####0", "0.500000"},
    {-1.5, "0.###0", "-1.5000"},
    {100, "0.###", "100."},
    {100.25, "0.###", "100.25"},
    {0.25, "0.00", "0.25"},
    {-0.004, "0.00", "-0.00"},
    {12.345, "#0.0", "12.3"},
    {0.05, "#0.0", "0.1"},
    {3.14159, "#####0.000", "3.142"},
    {-0.5, "#0.00000000", "-0.50000000"},
    {1.5, "#######0.00", "1.50"},
    {587.6, "#####0.0", "587.6"},
    {1.6056515, "#0.00000", "1.60565"},
    {12.5, "####0.000", "12.500"},
    {7, "00", "07"},
    {123, "0", "123"},
    {0, "#", ""},
    // Scientific.
    {12345.678, "0.000000E+00", "1.234568E+04"},
    {-12345.678, "0.000000E+00", "-1.234568E+04"},
    {0, "0.000000E+00", "0.000000E+00"},
    {1.5e-7, "0.000000E+00", "1.500000E-07"},
    {-2.25e-12, "0.000000E+00", "-2.250000E-12"},
    {9.9999999, "0.000000E+00", "1.000000E+01"},
    {1e123, "0.000000E+00", "1.000000E+123"},
    {12345.678, "0.00E-00", "1.23E04"},
    {0.00012345, "0.00e+0", "1.23e-4"},
    // Literals and percent.
    {0.25, "0.0%", "25.0%"},
    {5, "\"x = \"0.0", "x = 5.0"},
    {5, "0.0\\m", "5.0m"},
    {-5, "(0)", "-(5)"},
};
INSTANTIATE_TEST_SUITE_P(Custom, FormatNumber, ::testing::ValuesIn(kCustom));

TEST(FormatSingle, JudgesHalvesOnSevenDigits) {
  // 2.675f is 2.67499995..., which VB holds as 2.675 and so rounds up.
  EXPECT_EQ(Format(2.675f, "0.00"), "2.68");
  // The double 2.675 rounds to the same text as the float.
  EXPECT_EQ(Format(2.675, "0.00"), "2.68");
  // The float 0.1 is taken at its seven digits, so padding to twelve decimals adds zeros rather
  // than binary noise.
  EXPECT_EQ(Format(0.1f, "0.000000000000"), "0.100000000000");
  EXPECT_EQ(Format(0.1f, "General Number"), "0.1");
  // The diffraction limit of a 55.5 mm pupil at 587.6 nm, in single precision.
  EXPECT_EQ(Format(static_cast<float>(587.6 * 0.206264 / 55.5), "0.##"), "2.18");
  // An integer argument is padded to the two decimals of the pattern.
  EXPECT_EQ(Format(3, "0.00"), "3.00");
}

TEST(FormatValue, TextThatIsNoNumberStaysAsItIs) {
  EXPECT_EQ(Format(Value("INF"), "0.###"), "INF");
  EXPECT_EQ(Format(Value("-INF"), "0.00"), "-INF");
  // Text with spaces around a number is read as that number and formatted.
  EXPECT_EQ(Format(Value(" 2.5 "), "0.00"), "2.50");
  EXPECT_EQ(Format(Value(100.0), "0.###"), "100.");
  // An empty Value and a Null both give empty text.
  EXPECT_EQ(Format(Value(), "0.00"), "");
  EXPECT_EQ(Format(Value::null(), "0.00"), "");
}

TEST(FormatDate, PatternsOfTheProgram) {
  const QDate d(2026, 12, 3);
  struct Row { const char* pattern; const char* expected; };
  const Row rows[] = {
      {"d-mmm-yyyy", "3-Dec-2026"},
      {"mmm-dd-yyyy", "Dec-03-2026"},
      {"dd-mmm-yy", "03-Dec-26"},
      {"Short Date", "12/3/2026"},
      {"Medium Date", "03-Dec-26"},
      {"Long Date", "Thursday, December 3, 2026"},
      {"ddd d/m/y", "Thu 3/12/337"},
      {"MMM-DD-YYYY", "Dec-03-2026"},
      {"\"day\" d", "day 3"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.pattern);
    // mmm gives the short month name, dd pads the day, yy keeps two year digits and a lone d does
    // not pad. In d/m/y the y is the day of the year, 337 here. The named formats use month, day,
    // year order, and pattern letters match in either case.
    EXPECT_EQ(FormatDate(d, r.pattern), r.expected);
  }
  const QDateTime t(QDate(2027, 1, 9), QTime(7, 5, 4));
  EXPECT_EQ(FormatDate(t, "hh:mm:ss"), "07:05:04");
  // mm right after an hour means minutes and elsewhere means month, as mm/dd gives 01/09; nn is
  // minutes. Short Time pads the hour to two digits.
  EXPECT_EQ(FormatDate(t, "h:nn mm/dd"), "7:05 01/09");
  EXPECT_EQ(FormatDate(t, "Short Time"), "07:05");
}

}  // namespace
