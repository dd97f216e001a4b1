#include <gtest/gtest.h>

#include "app/layout_choice.h"

using namespace vm::app;

namespace {

const char* const kReset =
    "The Main Form size you have selected cannot be supported by your monitor resolution setting."
    "Click 'OK' for automatic form size selection.";
const char* const kTooSmall =
    "Velmora requires a monitor resolution setting of 800 x 600 or higher. Program will close. . .";

struct Case {
  const char* formSize;
  float width, height;
  const char* code;  // "" when the program ends
  const char* message;
  bool reset;
};

const Case kCases[] = {
    // The automatic choice at common screen sizes.
    {"Auto", 800, 600, "S", "", false},
    {"Auto", 1024, 768, "M", "", false},
    {"Auto", 1280, 800, "MW", "", false},
    {"Auto", 1366, 768, "MW", "", false},
    {"Auto", 1280, 1024, "MW", "", false},
    {"Auto", 1440, 900, "L", "", false},
    // Its edges: 758 high is no longer Small, 890 high and 1430 wide is Large.
    {"Auto", 1024, 757, "S", "", false},
    {"Auto", 1024, 758, "M", "", false},
    {"Auto", 1259, 889, "M", "", false},
    {"Auto", 1260, 889, "MW", "", false},
    {"Auto", 1429, 890, "MW", "", false},
    {"Auto", 1430, 890, "L", "", false},
    // Explicit choices that fit: strictly more than the preset needs.
    {"Small", 785, 528, "S", "", false},
    {"Medium", 1011, 681, "M", "", false},
    {"Medium Wide", 1260, 681, "MW", "", false},
    {"Large", 1433, 813, "L", "", false},
    // Explicit choices that do not fit: the message, FormSize back to "Auto", the automatic choice.
    {"Large", 1430, 900, "L", kReset, true},
    {"Large", 1432, 1000, "L", kReset, true},
    {"Large", 1600, 812, "MW", kReset, true},
    {"Medium", 800, 600, "S", kReset, true},
    {"Medium", 1010, 700, "S", kReset, true},
    {"Medium Wide", 1259, 900, "MW", kReset, true},
    {"Medium Wide", 1280, 680, "S", kReset, true},
    // "Small" on a screen that cannot hold it ends the program; FormSize is left alone.
    {"Small", 640, 480, "", kTooSmall, false},
    {"Small", 784, 600, "", kTooSmall, false},
    {"Small", 800, 527, "", kTooSmall, false},
    // Values compared exactly: anything else is the automatic choice, without a message.
    {"medium", 1440, 900, "L", "", false},
    {"", 800, 600, "S", "", false},
    {"Huge", 1280, 1024, "MW", "", false},
};

}  // namespace

TEST(LayoutChoice, TableOfScreensAndFormSizes) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(QString("FormSize '%1' on %2 x %3").arg(c.formSize).arg(c.width).arg(c.height).toStdString());
    LayoutChoice got = ChooseLayout(c.formSize, {c.width, c.height});
    if (QString(c.code).isEmpty()) {
      EXPECT_FALSE(got.size.has_value());
      EXPECT_TRUE(got.endProgram);
    } else {
      ASSERT_TRUE(got.size.has_value());
      EXPECT_EQ(QString(layoutInfo(*got.size).code), c.code);
      EXPECT_FALSE(got.endProgram);
    }
    EXPECT_EQ(got.message, QString::fromUtf8(c.message));
    EXPECT_EQ(got.resetToAuto, c.reset);
  }
}

TEST(LayoutChoice, PresetTable) {
  struct Row { LayoutSize size; const char* formSize; const char* window; const char* code; float aspect; };
  const Row rows[] = {
      {LayoutSize::Small, "Small", "StartFormSmall", "S", 1.451f},
      {LayoutSize::Medium, "Medium", "StartFormMedium", "M", 1.42f},
      {LayoutSize::MediumWide, "Medium Wide", "StartFormMediumW", "MW", 1.77f},
      {LayoutSize::Large, "Large", "StartFormLarge", "L", 1.764f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.formSize);
    const LayoutInfo& info = layoutInfo(r.size);
    EXPECT_EQ(info.size, r.size);
    EXPECT_STREQ(info.formSize, r.formSize);
    EXPECT_STREQ(info.windowName, r.window);
    EXPECT_STREQ(info.code, r.code);
    EXPECT_EQ(info.plotAspect, r.aspect);
  }
}

TEST(LayoutChoice, ScreenPixelsDivideEachAxisByItsOwnTwipsPerPixel) {
  ScreenPixels s = screenPixels(1024 * 15, 768 * 15, 15, 15);
  EXPECT_EQ(s.width, 1024.0f);
  EXPECT_EQ(s.height, 768.0f);
  s = screenPixels(1440 * 12, 900 * 10, 12, 10);
  EXPECT_EQ(s.width, 1440.0f);
  EXPECT_EQ(s.height, 900.0f);
  // 757.5 pixels high is below 758: still Small under "Auto".
  s = screenPixels(1024 * 15, 757.5 * 15, 15, 15);
  EXPECT_EQ(ChooseLayout("Auto", s).size, LayoutSize::Small);
}
