#pragma once
// VB colour values. A colour is a Long 0x00BBGGRR (RGB(r, g, b) = r + 256 g + 65536 b), or a
// system colour 0x800000nn naming entry nn of the Windows colour table; the system colours
// resolve to one fixed palette here, so screens and tests see the same values everywhere.
#include <QColor>
#include <cstdint>

namespace vm {

using OleColor = int32_t;

constexpr OleColor RGB(int r, int g, int b) {
  return static_cast<OleColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// The VB colour constants and the system colours the program names.
inline constexpr OleColor vbBlack = 0x000000;
inline constexpr OleColor vbRed = 0x0000FF;
inline constexpr OleColor vbGreen = 0x00FF00;
inline constexpr OleColor vbYellow = 0x00FFFF;
inline constexpr OleColor vbBlue = 0xFF0000;
inline constexpr OleColor vbMagenta = 0xFF00FF;
inline constexpr OleColor vbCyan = 0xFFFF00;
inline constexpr OleColor vbWhite = 0xFFFFFF;
inline constexpr OleColor vbInactiveTitleBar = static_cast<OleColor>(0x80000003u);
inline constexpr OleColor vbWindowBackground = static_cast<OleColor>(0x80000005u);
inline constexpr OleColor vbWindowText = static_cast<OleColor>(0x80000008u);
inline constexpr OleColor vbButtonFace = static_cast<OleColor>(0x8000000Fu);
inline constexpr OleColor vbButtonText = static_cast<OleColor>(0x80000012u);

// QBColor(0..15): the sixteen QuickBASIC colours (0 black, 2 green, 12 light red, 15 white...).
// An index outside 0..15 gives black.
OleColor QBColor(int index);

// A system colour (0x800000nn) becomes its fixed RGB value (vbButtonFace is RGB(240, 240, 240));
// an ordinary colour is returned with its high byte cleared.
OleColor resolveColor(OleColor colour);

QColor toQColor(OleColor colour);
OleColor fromQColor(const QColor& colour);

}  // namespace vm
