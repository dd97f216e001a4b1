#include "exchange/zmx_lines.h"

#include "exchange/zmx_number.h"
#include "exchange/zmx_text.h"

namespace vm::exchange {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::vector<std::string> Tokens(std::string_view s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    if (IsBlank(s[i])) {
      ++i;
    } else if (s[i] == '"') {
      const size_t close = s.find('"', i + 1);
      const size_t end = close == std::string_view::npos ? s.size() : close;
      out.emplace_back(s.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      size_t end = i;
      while (end < s.size() && !IsBlank(s[end])) ++end;
      out.emplace_back(s.substr(i, end - i));
      i = end;
    }
  }
  return out;
}

}  // namespace

ZmxLine ParseZmxLine(std::string_view line) {
  ZmxLine out;
  line = Trim(line);
  out.whole = std::string(line);
  size_t end = 0;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  out.keyword = std::string(line.substr(0, end));
  const std::string_view rest = Trim(line.substr(end));
  out.rest = std::string(rest);
  out.tokens = Tokens(rest);
  return out;
}

const ZmxLine* ZmxBlock::find(std::string_view keyword) const {
  for (const ZmxLine& l : lines)
    if (l.keyword == keyword) return &l;
  return nullptr;
}

ZmxFile ParseZmxFile(std::string_view utf8Text) {
  ZmxFile file;
  for (std::string_view raw : SplitLines(utf8Text)) {
    ZmxLine line = ParseZmxLine(raw);
    if (line.keyword.empty()) continue;
    if (line.keyword == "SURF") {
      ZmxBlock block;
      block.numberText = std::string(line.token(0));
      block.number = ParseInteger(line.token(0));
      file.surfaces.push_back(std::move(block));
    } else if (file.surfaces.empty()) {
      file.header.push_back(std::move(line));
    } else {
      file.surfaces.back().lines.push_back(std::move(line));
    }
  }
  return file;
}

}  // namespace vm::exchange
