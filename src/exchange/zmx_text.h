#pragma once
// The text of a .zmx lens file: its bytes decoded to UTF-8 and cut into lines. Lens files
// come as UTF-16LE with a byte-order mark (what the outside program writes by default),
// UTF-8 or plain ASCII, or Latin-1 from older tools; lines end in CR LF, LF or CR.
#include <string>
#include <string_view>
#include <vector>

namespace vm::exchange {

// The bytes as UTF-8. A byte-order mark decides the encoding (UTF-16LE, UTF-16BE, UTF-8) and
// is dropped; without one, a NUL second byte means UTF-16LE, valid UTF-8 stays as it is and
// anything else is read as Latin-1. Invalid UTF-16 (a lone surrogate, an odd last byte)
// becomes U+FFFD: decoding never fails.
std::string DecodeZmxText(std::string_view bytes);

// The lines of a text, without their CR LF, LF or CR.
std::vector<std::string_view> SplitLines(std::string_view text);

// The first n characters (code points) of UTF-8 text, never cutting a character in two.
std::string Utf8Left(std::string_view text, size_t n);

}  // namespace vm::exchange
