#include "platform/forms/colors.h"

#include <array>

namespace vm::forms {

namespace {
// GetSysColor values of the Windows 7 standard scheme, indices 0 to 24.
constexpr std::array<Color, 25> kSystemColors = {
    rgb(200, 200, 200),  // 0 scroll bars
    rgb(0, 0, 0),        // 1 desktop
    rgb(153, 180, 209),  // 2 active title bar
    rgb(191, 205, 219),  // 3 inactive title bar
    rgb(240, 240, 240),  // 4 menu bar
    rgb(255, 255, 255),  // 5 window background
    rgb(100, 100, 100),  // 6 window frame
    rgb(0, 0, 0),        // 7 menu text
    rgb(0, 0, 0),        // 8 window text
    rgb(0, 0, 0),        // 9 title bar text
    rgb(180, 180, 180),  // 10 active border
    rgb(244, 247, 252),  // 11 inactive border
    rgb(171, 171, 171),  // 12 application workspace
    rgb(51, 153, 255),   // 13 highlight
    rgb(255, 255, 255),  // 14 highlight text
    rgb(240, 240, 240),  // 15 button face
    rgb(160, 160, 160),  // 16 button shadow
    rgb(109, 109, 109),  // 17 grey text
    rgb(0, 0, 0),        // 18 button text
    rgb(67, 78, 84),     // 19 inactive caption text
    rgb(255, 255, 255),  // 20 3D highlight
    rgb(105, 105, 105),  // 21 3D dark shadow
    rgb(227, 227, 227),  // 22 3D light
    rgb(0, 0, 0),        // 23 tool tip text
    rgb(255, 255, 225),  // 24 tool tip background
};
}  // namespace

Color resolveColor(Color c) {
  if (!isSystemColor(c)) return c & 0x00FFFFFFu;
  const unsigned idx = c & 0xFFu;
  return idx < kSystemColors.size() ? kSystemColors[idx] : vbBlack;
}

QColor toQColor(Color c) {
  const Color v = resolveColor(c);
  return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                static_cast<int>((v >> 16) & 0xFF));
}

Color fromQColor(const QColor& q) { return rgb(q.red(), q.green(), q.blue()); }

}  // namespace vm::forms
