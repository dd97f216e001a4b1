/*
 * Turns a screen's pixel size and dots per inch into twips, either from given numbers or from the
 * primary Qt screen.
 */
#include "platform/screen_info.h"

#include <QGuiApplication>
#include <QScreen>

namespace vm {

ScreenInfo ScreenInfo::fromPixels(int width, int height, double dpiX, double dpiY) {
  ScreenInfo s;
  // An inch is 1440 twips, so 1920 pixels at 144 dpi give 10 twips per pixel and 19200 twips.
  s.twipsPerPixelX = 1440.0 / dpiX;
  s.twipsPerPixelY = 1440.0 / dpiY;
  s.widthTwips = width * s.twipsPerPixelX;
  s.heightTwips = height * s.twipsPerPixelY;
  return s;
}

ScreenInfo primaryScreenInfo() {
  // Only a GUI application has screens; otherwise the defaults apply.
  const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                              ? QGuiApplication::primaryScreen()
                              : nullptr;
  if (!screen) return ScreenInfo{};
  const double dpiX = screen->logicalDotsPerInchX() > 0 ? screen->logicalDotsPerInchX() : 96;
  const double dpiY = screen->logicalDotsPerInchY() > 0 ? screen->logicalDotsPerInchY() : 96;
  return ScreenInfo::fromPixels(screen->geometry().width(), screen->geometry().height(), dpiX, dpiY);
}

}  // namespace vm
