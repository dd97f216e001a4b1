#include "platform/colors.h"

#include <array>

namespace vm {

namespace {

// The QuickBASIC palette as VB's QBColor returns it.
constexpr std::array<OleColor, 16> kQbColors = {
    kBlack, kDarkBlue, kGreen,      kDarkCyan,  kDarkRed,  kPurple,       kOlive,  kLightGrey,
    kGrey,  kBlue,     kLightGreen, kLightCyan, kLightRed, kLightMagenta, kYellow, kWhite};

// A fixed stand-in for the Windows system colour table (GetSysColor indexes 0..24), close to
// the usual light desktop theme. Fixed rather than taken from the Qt style, so that a picture
// and a test see the same value on every machine.
constexpr std::array<OleColor, 25> kSystemColors = {
    RGB(200, 200, 200),  // 0 scroll bars
    RGB(0, 0, 0),        // 1 desktop
    RGB(153, 180, 209),  // 2 active title bar
    RGB(191, 205, 219),  // 3 inactive title bar
    RGB(240, 240, 240),  // 4 menu bar
    RGB(255, 255, 255),  // 5 window background
    RGB(100, 100, 100),  // 6 window frame
    RGB(0, 0, 0),        // 7 menu text
    RGB(0, 0, 0),        // 8 window text
    RGB(0, 0, 0),        // 9 title bar text
    RGB(180, 180, 180),  // 10 active border
    RGB(244, 247, 252),  // 11 inactive border
    RGB(171, 171, 171),  // 12 application workspace
    RGB(0, 120, 215),    // 13 highlight
    RGB(255, 255, 255),  // 14 highlight text
    RGB(240, 240, 240),  // 15 button face
    RGB(160, 160, 160),  // 16 button shadow
    RGB(109, 109, 109),  // 17 grey text
    RGB(0, 0, 0),        // 18 button text
    RGB(0, 0, 0),        // 19 inactive title bar text
    RGB(255, 255, 255),  // 20 button highlight
    RGB(105, 105, 105),  // 21 3D dark shadow
    RGB(227, 227, 227),  // 22 3D light
    RGB(0, 0, 0),        // 23 tooltip text
    RGB(255, 255, 225),  // 24 tooltip background
};

}  // namespace

OleColor QBColor(int index) {
  if (index < 0 || index >= static_cast<int>(kQbColors.size())) return vbBlack;
  return kQbColors[static_cast<size_t>(index)];
}

OleColor resolveColor(OleColor colour) {
  const auto u = static_cast<uint32_t>(colour);
  if ((u & 0xFF000000u) == 0x80000000u) {
    const uint32_t index = u & 0xFFu;
    return index < kSystemColors.size() ? kSystemColors[index] : vbBlack;
  }
  return static_cast<OleColor>(u & 0x00FFFFFFu);
}

QColor toQColor(OleColor colour) {
  const auto c = static_cast<uint32_t>(resolveColor(colour));
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

OleColor fromQColor(const QColor& colour) {
  return RGB(colour.red(), colour.green(), colour.blue());
}

}  // namespace vm
