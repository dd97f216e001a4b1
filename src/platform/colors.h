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

// The program's palette: every colour it names, each defined once here. First the sixteen
// QuickBASIC colours in the order of their QBColor index, then the few others it draws with.
inline constexpr OleColor kBlack = RGB(0, 0, 0);              // QBColor(0)
inline constexpr OleColor kDarkBlue = RGB(0, 0, 128);         // QBColor(1)
inline constexpr OleColor kGreen = RGB(0, 128, 0);            // QBColor(2)
inline constexpr OleColor kDarkCyan = RGB(0, 128, 128);       // QBColor(3)
inline constexpr OleColor kDarkRed = RGB(128, 0, 0);          // QBColor(4)
inline constexpr OleColor kPurple = RGB(128, 0, 128);         // QBColor(5)
inline constexpr OleColor kOlive = RGB(128, 128, 0);          // QBColor(6)
inline constexpr OleColor kLightGrey = RGB(192, 192, 192);    // QBColor(7)
inline constexpr OleColor kGrey = RGB(128, 128, 128);         // QBColor(8)
inline constexpr OleColor kBlue = RGB(0, 0, 255);             // QBColor(9)
inline constexpr OleColor kLightGreen = RGB(0, 255, 0);       // QBColor(10)
inline constexpr OleColor kLightCyan = RGB(0, 255, 255);      // QBColor(11)
inline constexpr OleColor kLightRed = RGB(255, 0, 0);         // QBColor(12)
inline constexpr OleColor kLightMagenta = RGB(255, 0, 255);   // QBColor(13)
inline constexpr OleColor kYellow = RGB(255, 255, 0);         // QBColor(14)
inline constexpr OleColor kWhite = RGB(255, 255, 255);        // QBColor(15)
inline constexpr OleColor kTeal = RGB(0, 172, 144);           // the lens surfaces' outlines
inline constexpr OleColor kDarkOrange = RGB(192, 64, 0);      // the irises' outlines
inline constexpr OleColor kDarkYellow = RGB(192, 192, 0);     // the axis boxes' texts

// The VB colour constants (the same colours under VB's names) and the system colours the
// program names.
inline constexpr OleColor vbBlack = kBlack;
inline constexpr OleColor vbRed = kLightRed;
inline constexpr OleColor vbGreen = kLightGreen;
inline constexpr OleColor vbYellow = kYellow;
inline constexpr OleColor vbBlue = kBlue;
inline constexpr OleColor vbMagenta = kLightMagenta;
inline constexpr OleColor vbCyan = kLightCyan;
inline constexpr OleColor vbWhite = kWhite;
inline constexpr OleColor vbInactiveTitleBar = static_cast<OleColor>(0x80000003u);
inline constexpr OleColor vbWindowBackground = static_cast<OleColor>(0x80000005u);
inline constexpr OleColor vbWindowText = static_cast<OleColor>(0x80000008u);
inline constexpr OleColor vbButtonFace = static_cast<OleColor>(0x8000000Fu);
inline constexpr OleColor vbButtonText = static_cast<OleColor>(0x80000012u);

// QBColor(0..15): the sixteen QuickBASIC colours above, by index (0 black, 2 green, 12 light
// red, 15 white...). An index outside 0..15 gives black.
OleColor QBColor(int index);

// A system colour (0x800000nn) becomes its fixed RGB value (vbButtonFace is RGB(240, 240, 240));
// an ordinary colour is returned with its high byte cleared.
OleColor resolveColor(OleColor colour);

QColor toQColor(OleColor colour);
OleColor fromQColor(const QColor& colour);

}  // namespace vm
