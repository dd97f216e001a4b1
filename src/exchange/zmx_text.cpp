/*
 * Turns a lens file's bytes into UTF-8 text and offers two helpers on that text. DecodeZmxText
 * chooses a decoder from the first bytes, and every decoder builds its output through AppendUtf8,
 * so the result is UTF-8 whichever branch runs. SplitLines returns views into the text it is
 * given, so that text must outlive the lines, while Utf8Left returns a copy.
 */
#include "exchange/zmx_text.h"

#include <cstdint>

namespace vm::exchange {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Encodes one code point in one to four bytes, chosen by its range: U+00E9 becomes 0xC3 0xA9.
// Callers pass at most U+10FFFF (a joined surrogate pair tops out there, a Latin-1 byte at
// U+00FF).
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// b holds no byte-order mark; littleEndian says which byte of each pair is the low one. The
// reservation assumes mostly ASCII text, one output byte per unit.
std::string DecodeUtf16(std::string_view b, bool littleEndian) {
  std::string out;
  out.reserve(b.size() / 2);
  auto unit = [&](size_t i) -> char32_t {
    const auto lo = static_cast<uint8_t>(b[littleEndian ? i : i + 1]);
    const auto hi = static_cast<uint8_t>(b[littleEndian ? i + 1 : i]);
    return static_cast<char32_t>(hi << 8 | lo);
  };
  const size_t units = b.size() / 2;
  for (size_t k = 0; k < units; ++k) {
    const char32_t u = unit(2 * k);
    // The bound check keeps a high surrogate in the last unit from reading a partner past the end.
    // For example, D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
    if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units) {
      const char32_t next = unit(2 * (k + 1));
      if (next >= 0xDC00 && next <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (next - 0xDC00));
        ++k;
        continue;
      }
    }
    // A surrogate of either kind that was not joined into a pair is written as U+FFFD.
    AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? kReplacement : u);
  }
  // An odd trailing byte is dropped, and one U+FFFD stands in for it.
  if (b.size() % 2 != 0) AppendUtf8(out, kReplacement);
  return out;
}

// Well-formed UTF-8 (RFC 3629: no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<uint8_t>(s[i]);
    size_t len;
    char32_t min;
    char32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2, min = 0x80, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3, min = 0x800, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4, min = 0x10000, cp = c & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the input fails the whole check, so the caller reads every
    // byte as Latin-1.
    if (i + len > s.size()) return false;
    for (size_t k = 1; k < len; ++k) {
      const auto cc = static_cast<uint8_t>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // This rejects overlong forms: C0 80 decodes to 0, which is below its minimum of 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

// Each byte becomes the code point of the same value; bytes from 0x80 up take two output bytes,
// and the reservation allows for one byte in eight.
std::string FromLatin1(std::string_view s) {
  std::string out;
  out.reserve(s.size() + s.size() / 8);
  for (char c : s) AppendUtf8(out, static_cast<uint8_t>(c));
  return out;
}

// substr clamps to s, so input shorter than the prefix compares unequal instead of throwing.
bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::string DecodeZmxText(std::string_view bytes) {
  // The byte-order marks are checked before any guessing, and the UTF-16 marks are cut off before
  // decoding.
  if (StartsWith(bytes, "\xFF\xFE")) return DecodeUtf16(bytes.substr(2), true);
  if (StartsWith(bytes, "\xFE\xFF")) return DecodeUtf16(bytes.substr(2), false);
  // A UTF-8 mark is dropped but the rest is still validated, and through the else the NUL
  // heuristic is skipped for it.
  if (StartsWith(bytes, "\xEF\xBB\xBF")) bytes.remove_prefix(3);
  else if (bytes.size() >= 2 && bytes[0] != '\0' && bytes[1] == '\0')
    return DecodeUtf16(bytes, true);
  if (IsUtf8(bytes)) return std::string(bytes);
  return FromLatin1(bytes);
}

// CR LF counts as a single break. Text that ends in a break yields no empty last line, while
// "a\n\nb" yields "a", "", "b".
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Counts lead bytes and skips the continuation bytes after each one. With "éa" and n = 1, i moves
// past 0xC3 and then 0xA9, returning "é". An n at or above the length gives the whole text, and n
// = 0 gives an empty string.
std::string Utf8Left(std::string_view text, size_t n) {
  size_t i = 0;
  for (size_t count = 0; i < text.size() && count < n; ++count) {
    ++i;
    while (i < text.size() && (static_cast<uint8_t>(text[i]) & 0xC0) == 0x80) ++i;
  }
  return std::string(text.substr(0, i));
}

}  // namespace vm::exchange
