#pragma once
// The choice of the main-window layout from [Program Defaults].[FormSize] and the screen size.
// Pure: the screen is passed in, so every edge of the table is testable without a display.
#include <QString>
#include <optional>

namespace vm::app {

enum class LayoutSize { Small, Medium, MediumWide, Large };

// What the start logic needs of a preset: its FormSize value, window name, the code shown on
// the start-up window, the drawing's aspect factor and the screen an explicit choice needs
// (strictly more pixels than these).
struct LayoutInfo {
  LayoutSize size;
  const char* formSize;
  const char* windowName;
  const char* code;
  float plotAspect;
  float minWidthPx;
  float minHeightPx;
};

const LayoutInfo& layoutInfo(LayoutSize size);

// The screen in pixels: its size in twips divided by the twips per pixel, each axis on its
// own, in single precision.
struct ScreenPixels {
  float width = 0;
  float height = 0;
};
ScreenPixels screenPixels(double widthTwips, double heightTwips, double twipsPerPixelX,
                          double twipsPerPixelY);

struct LayoutChoice {
  std::optional<LayoutSize> size;  // none only when the program must end
  QString message;                 // the one message to show first, or empty
  bool resetToAuto = false;        // FormSize must be written back as "Auto"
  bool endProgram = false;
};

// The automatic choice by screen size.
LayoutSize autoLayout(ScreenPixels screen);

// The whole choice. FormSize values are compared exactly, letter case included. A value that
// is none of the five (an empty field among them) is taken as "Auto": the program needs a
// preset, and the automatic one always fits.
LayoutChoice ChooseLayout(const QString& formSize, ScreenPixels screen);

}  // namespace vm::app
