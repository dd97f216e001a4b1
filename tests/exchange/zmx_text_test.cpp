// Decoding, line splitting and number reading of lens files.
#include <gtest/gtest.h>

#include "exchange/zmx_lines.h"
#include "exchange/zmx_number.h"
#include "exchange/zmx_text.h"

namespace vm::test {
namespace {

using namespace std::string_literals;
using exchange::DecodeZmxText;
using exchange::ParseNumber;

// Each case gives raw file bytes and the UTF-8 text they must decode to. A byte-order mark picks
// the encoding, and without one "S\0U\0R\0F\0" is still read as UTF-16LE. Overlong UTF-8 falls
// back to Latin-1, byte for byte. A lone surrogate or an odd trailing byte becomes U+FFFD, and the
// surrogate pair in the first case joins into one code point.
TEST(ZmxText, DecodesEveryEncodingToUtf8) {
  struct Case {
    const char* what;
    std::string bytes, text;
  } cases[] = {
      {"UTF-16LE with BOM", "\xFF\xFEN\0A\0\xE9\0\x3D\xD8\x00\xDE"s, "NA\u00e9\U0001F600"},
      {"UTF-16BE with BOM", "\xFE\xFF\0N\0\xE9"s, "N\u00e9"},
      {"UTF-16LE without BOM", "S\0U\0R\0F\0"s, "SURF"},
      {"UTF-8 with BOM", "\xEF\xBB\xBFNAME \xC3\xA9"s, "NAME \u00e9"},
      {"UTF-8", "NAME \xC3\xA9"s, "NAME \u00e9"},
      {"Latin-1", "NAME \xE9t\xE9"s, "NAME \u00e9t\u00e9"},
      {"overlong UTF-8 is Latin-1", "\xC0\xAF"s, "\u00c0\u00af"},
      {"lone surrogate", "\xFF\xFE\x00\xD8N\0"s, "\uFFFDN"},
      {"odd last byte", "\xFF\xFEN\0X"s, "N\uFFFD"},
      {"empty", ""s, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DecodeZmxText(c.bytes), c.text);
  }
}

TEST(ZmxText, SplitsCrLfLfAndCr) {
  // "\r\n" is one break, not two, so "d\r\n\r\ne" gives "d", "", "e": the blank line between the
  // two CRLFs stays as an empty element.
  const auto lines = exchange::SplitLines("a\r\nb\nc\rd\r\n\r\ne");
  EXPECT_EQ(lines, (std::vector<std::string_view>{"a", "b", "c", "d", "", "e"}));
  // Utf8Left counts characters, not bytes: the three characters "été" take five bytes, and the '!'
  // is cut.
  EXPECT_EQ(exchange::Utf8Left("\u00e9t\u00e9!", 3), "\u00e9t\u00e9");
}

// A token counts only if all of it is a finite decimal number. A trailing "abc", a comma decimal,
// a hex prefix, inf or nan in any case, and 1e999 (beyond double range) all give nothing, while
// 1e308 still fits.
TEST(ZmxText, NumbersAreWholeTokensOrNothing) {
  struct Case {
    const char* token;
    std::optional<double> value;
  } cases[] = {
      {"1.25E-002", 0.0125}, {"-3", -3.0},       {"+0.5", 0.5},         {".5", 0.5},
      {"0", 0.0},            {"1e308", 1e308},   {"12abc", std::nullopt}, {"1,5", std::nullopt},
      {"", std::nullopt},    {"+", std::nullopt}, {"+-1", std::nullopt}, {"inf", std::nullopt},
      {"nan", std::nullopt}, {"1e999", std::nullopt}, {"0x10", std::nullopt},
      {"INFINITY", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    EXPECT_EQ(ParseNumber(c.token), c.value);
  }
  EXPECT_EQ(exchange::ParseInteger("12"), 12);
  EXPECT_EQ(exchange::ParseInteger("1.5"), std::nullopt);
  // A decimal is refused as an integer, and so is a value too large to hold.
  EXPECT_EQ(exchange::ParseInteger("99999999999"), std::nullopt);
}

TEST(ZmxText, LinesByKeywordWithQuotedTokens) {
  // The keyword is the first token after the leading blanks. Quotes keep "a b" as one token, and
  // "" makes an empty one. The rest is the text after the keyword with the outer blanks trimmed.
  const auto line = exchange::ParseZmxLine("  CURV 0.5 0 0 \"a b\" \"\"  ");
  EXPECT_EQ(line.keyword, "CURV");
  EXPECT_EQ(line.tokens, (std::vector<std::string>{"0.5", "0", "0", "a b", ""}));
  EXPECT_EQ(line.rest, "0.5 0 0 \"a b\" \"\"");
  // An index past the last token gives an empty string rather than failing.
  EXPECT_EQ(line.token(9), "");
  // Lines before the first SURF form the header, and the blank line is not kept. Each SURF opens a
  // new surface that collects the lines after it, indented or not.
  const auto file = exchange::ParseZmxFile("NAME x\n\nSURF 0\n  DISZ 1\nSURF 1\n");
  ASSERT_EQ(file.header.size(), 1u);
  ASSERT_EQ(file.surfaces.size(), 2u);
  EXPECT_EQ(file.surfaces[0].find("DISZ")->token(0), "1");
  EXPECT_EQ(file.surfaces[1].find("DISZ"), nullptr);
}

}  // namespace
}  // namespace vm::test
