/*
 * Turns a FormSize setting and the screen's size in pixels into one of four main-window layouts.
 * An exact "Small" must fit or the program ends. An exact Medium, Medium Wide or Large is used
 * when it fits, and otherwise gives a message, a reset to Auto and the automatic choice. Any other
 * value goes straight to the automatic choice.
 */
#include "app/layout_choice.h"

namespace vm::app {

namespace {

// Rows are in the enum's order, since layoutInfo indexes this table by the enum's value.
const LayoutInfo kLayouts[] = {
    {LayoutSize::Small, "Small", "StartFormSmall", "S", 1.451f, 784, 527},
    {LayoutSize::Medium, "Medium", "StartFormMedium", "M", 1.42f, 1010, 680},
    {LayoutSize::MediumWide, "Medium Wide", "StartFormMediumW", "MW", 1.77f, 1259, 680},
    {LayoutSize::Large, "Large", "StartFormLarge", "L", 1.764f, 1432, 812},
};

// Strictly greater: a screen exactly 784 pixels wide does not fit Small.
bool fits(const LayoutInfo& info, ScreenPixels s) {
  return s.width > info.minWidthPx && s.height > info.minHeightPx;
}

}  // namespace

const LayoutInfo& layoutInfo(LayoutSize size) { return kLayouts[static_cast<int>(size)]; }

ScreenPixels screenPixels(double widthTwips, double heightTwips, double twipsPerPixelX,
                          double twipsPerPixelY) {
  ScreenPixels s;
  // Each axis is divided separately, e.g. 19200 twips at 15 twips per pixel gives 1280 pixels.
  s.width = static_cast<float>(widthTwips) / static_cast<float>(twipsPerPixelX);
  s.height = static_cast<float>(heightTwips) / static_cast<float>(twipsPerPixelY);
  return s;
}

LayoutSize autoLayout(ScreenPixels s) {
  // The automatic thresholds are not those of an explicit choice: Large is taken from 1430
  // pixels wide, while asking for it needs more than 1432.
  if (s.height < 758) return LayoutSize::Small;
  // E.g. 1280 x 800: the height is between 758 and 890, and the width is at least 1260, so Medium
  // Wide.
  if (s.height < 890) return s.width < 1260 ? LayoutSize::Medium : LayoutSize::MediumWide;
  return s.width < 1430 ? LayoutSize::MediumWide : LayoutSize::Large;
}

LayoutChoice ChooseLayout(const QString& formSize, ScreenPixels screen) {
  LayoutChoice choice;
  // Small has no smaller layout to fall back on, so a screen it does not fit ends the program.
  if (formSize == QLatin1String("Small")) {
    if (fits(layoutInfo(LayoutSize::Small), screen)) {
      choice.size = LayoutSize::Small;
    } else {
      choice.message = QStringLiteral(
          "Velmora requires a monitor resolution setting of 800 x 600 or higher. Program will close. . .");
      choice.endProgram = true;
    }
    return choice;
  }
  for (LayoutSize explicitSize : {LayoutSize::Medium, LayoutSize::MediumWide, LayoutSize::Large}) {
    const LayoutInfo& info = layoutInfo(explicitSize);
    if (formSize != QLatin1String(info.formSize)) continue;
    if (fits(info, screen)) {
      choice.size = explicitSize;
    } else {
      choice.message = QStringLiteral(
          "The Main Form size you have selected cannot be supported by your monitor resolution setting."
          "Click 'OK' for automatic form size selection.");
      choice.resetToAuto = true;
      // E.g. Large asked for on 1366 x 768: 1366 is not above 1432, so the automatic choice gives
      // Medium Wide.
      choice.size = autoLayout(screen);
    }
    return choice;
  }
  // "Auto", an empty field and any unknown or differently cased value end here.
  choice.size = autoLayout(screen);
  return choice;
}

}  // namespace vm::app
