#pragma once
// A lens file cut into keyword lines, and the lines grouped into the header and one block per
// "SURF n" line. A line is trimmed; its keyword is its first word, compared exactly (the
// format writes keywords in capitals); its tokens are the words after the keyword, a
// double-quoted text being one token without its quotes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vm::exchange {

struct ZmxLine {
  std::string keyword;
  std::vector<std::string> tokens;
  std::string rest;  // the text after the keyword, trimmed
  std::string whole; // the whole trimmed line
  std::string_view token(size_t i) const {
    return i < tokens.size() ? std::string_view(tokens[i]) : std::string_view();
  }
};

ZmxLine ParseZmxLine(std::string_view line);

struct ZmxBlock {
  std::optional<int> number;  // of "SURF n"; empty when n is no whole number
  std::string numberText;
  std::vector<ZmxLine> lines;
  // The first line with this keyword, or nullptr.
  const ZmxLine* find(std::string_view keyword) const;
};

struct ZmxFile {
  std::vector<ZmxLine> header;     // the lines before the first "SURF"
  std::vector<ZmxBlock> surfaces;  // in file order
};

// Blank lines are dropped.
ZmxFile ParseZmxFile(std::string_view utf8Text);

}  // namespace vm::exchange
