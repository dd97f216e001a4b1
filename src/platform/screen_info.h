#pragma once
// The screen as the program measures it: its size in twips and the twips per pixel on each
// axis. A plain value, so that callers are handed one (the real screen, or any size a test
// wants) and layout choices are testable without a display.

namespace vm {

struct ScreenInfo {
  double widthTwips = 1024 * 15.0;
  double heightTwips = 768 * 15.0;
  double twipsPerPixelX = 15;  // 1440 twips to the inch: 15 at 96 dots per inch
  double twipsPerPixelY = 15;

  double widthPixels() const { return widthTwips / twipsPerPixelX; }
  double heightPixels() const { return heightTwips / twipsPerPixelY; }

  // A screen of so many pixels at so many (logical) dots per inch.
  static ScreenInfo fromPixels(int width, int height, double dpiX = 96, double dpiY = 96);
};

// The primary screen of the running QGuiApplication: its geometry in device-independent
// pixels and its logical dots per inch. Without a screen, the 1024 x 768 default above.
ScreenInfo primaryScreenInfo();

}  // namespace vm
