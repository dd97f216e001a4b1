/*
 * Checks that ScreenInfo turns pixel sizes into twips at 1440 twips per inch of the given dots per
 * inch, that a default ScreenInfo reports 1024 by 768 pixels, and that primaryScreenInfo matches
 * the primary screen Qt reports.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "platform/screen_info.h"

using namespace vm;

namespace {

TEST(ScreenInfo, TwipsFollowTheDotsPerInch) {
  struct Row { int w, h; double dpi; double twipsPerPixel; };
  // Each row's twips per pixel is 1440 divided by its dots per inch: 1440 / 96 = 15, so 1024
  // pixels span 15360 twips.
  const Row rows[] = {{1024, 768, 96, 15}, {1920, 1080, 120, 12}, {800, 600, 144, 10}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.dpi);
    const ScreenInfo s = ScreenInfo::fromPixels(r.w, r.h, r.dpi, r.dpi);
    EXPECT_DOUBLE_EQ(s.twipsPerPixelX, r.twipsPerPixel);
    EXPECT_DOUBLE_EQ(s.twipsPerPixelY, r.twipsPerPixel);
    EXPECT_DOUBLE_EQ(s.widthTwips, r.w * r.twipsPerPixel);
    EXPECT_DOUBLE_EQ(s.heightTwips, r.h * r.twipsPerPixel);
    EXPECT_DOUBLE_EQ(s.widthPixels(), r.w);
    EXPECT_DOUBLE_EQ(s.heightPixels(), r.h);
  }
  const ScreenInfo d;
  EXPECT_DOUBLE_EQ(d.widthPixels(), 1024);
  EXPECT_DOUBLE_EQ(d.heightPixels(), 768);
}

TEST(ScreenInfo, PrimaryScreenComesFromQt) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const ScreenInfo s = primaryScreenInfo();
  EXPECT_DOUBLE_EQ(s.widthPixels(), screen->geometry().width());
  EXPECT_DOUBLE_EQ(s.heightPixels(), screen->geometry().height());
  EXPECT_DOUBLE_EQ(s.twipsPerPixelX, 1440.0 / screen->logicalDotsPerInchX());
}

}  // namespace
