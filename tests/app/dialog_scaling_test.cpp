#include <gtest/gtest.h>

#include "app/dialog_scaling.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/menu.h"

using namespace vm;
using namespace vm::app;

namespace {

// A dialog of the 800 x 600 design basis with one control of each kind the scaling treats apart.
struct Dialog : forms::Form {
  forms::TextBox text{this, "TextMedium"};
  forms::ComboBox combo{this, "ComboDesign"};
  forms::Line line{this, "Line1"};
  forms::Timer timer{this, "Timer1"};
  forms::Label label{this, "Label1"};
  explicit Dialog(const QString& name = "frmDefaults") : forms::Form(name) {
    move(1000, 500, 6000, 4500);
    text.move(100, 200, 1200, 300);
    text.setFontSize(8);
    combo.move(300, 600, 2000, 315);
    combo.setFontSize(10);
    line.setEnds(10, 20, 30, 40);
    label.move(50, 900, 1500, 255);
    label.setFontSize(12);
  }
};

ScreenTwips screenOf(double wPx, double hPx, double tpp = 15) { return {wPx * tpp, hPx * tpp, tpp, tpp}; }

}  // namespace

TEST(DialogScaling, OpenStepChoosesTheTargetByScreenWidthAlone) {
  struct Case { double w, h; float fx, fy; };
  const Case cases[] = {
      {800, 600, 1.0f, 640.0f / 600.0f},
      {1000, 1200, 1.0f, 640.0f / 600.0f},
      {1001, 600, 1.28f, 1.28f},
      {1920, 1080, 1.28f, 1.28f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("%1 x %2").arg(c.w).arg(c.h).toStdString());
    Dialog d;
    DialogScaling scaling;
    StartDialogScaling(scaling, d, screenOf(c.w, c.h));
    // The window grows with its controls on the first scaling.
    EXPECT_FLOAT_EQ(d.width(), 6000 * c.fx);
    EXPECT_FLOAT_EQ(d.height(), 4500 * c.fy);
    EXPECT_FLOAT_EQ(d.left(), 1000 * c.fx);
    EXPECT_FLOAT_EQ(d.text.left(), 100 * c.fx);
    EXPECT_FLOAT_EQ(d.text.top(), 200 * c.fy);
    EXPECT_FLOAT_EQ(d.text.width(), 1200 * c.fx);
    EXPECT_FLOAT_EQ(d.text.height(), 300 * c.fy);
    // Fonts grow by the mean of the two factors; a combo box keeps its height.
    EXPECT_FLOAT_EQ(d.text.font().size, 8 * (c.fx + c.fy) / 2);
    EXPECT_FLOAT_EQ(d.combo.width(), 2000 * c.fx);
    EXPECT_FLOAT_EQ(d.combo.top(), 600 * c.fy);
    EXPECT_FLOAT_EQ(d.combo.height(), 315);
    EXPECT_FLOAT_EQ(d.combo.font().size, 10 * (c.fx + c.fy) / 2);
    EXPECT_FLOAT_EQ(d.line.x2(), 30);
    const DialogResizeState& st = scaling.of(d);
    EXPECT_EQ(st.InitialScaling, -1);
    EXPECT_EQ(st.ResizeArmed, 0);
    EXPECT_EQ(st.LastFormWidth, static_cast<int32_t>(std::lround(d.width())));
    EXPECT_EQ(st.LastFormHeight, static_cast<int32_t>(std::lround(d.height())));
  }
}

TEST(DialogScaling, FirstResizeOnlyArmsLaterOnesScaleByTheRatio) {
  Dialog d;
  DialogScaling scaling;
  StartDialogScaling(scaling, d, screenOf(800, 600));  // window 6000 x 4800
  ASSERT_FLOAT_EQ(d.height(), 4800);
  d.move(d.left(), d.top(), 6000, 4800);
  RescaleDialog(scaling, d);  // shown: arms only
  EXPECT_FLOAT_EQ(d.text.width(), 1200);
  EXPECT_EQ(scaling.of(d).ResizeArmed, -1);
  // The user makes the window 1.5 times wider and half as high again.
  d.move(d.left(), d.top(), 9000, 7200);
  RescaleDialog(scaling, d);
  EXPECT_FLOAT_EQ(d.text.width(), 1800);
  EXPECT_FLOAT_EQ(d.text.height(), 300 * (640.0f / 600.0f) * 1.5f);
  EXPECT_FLOAT_EQ(d.label.font().size, 12 * (1 + 640.0f / 600.0f) / 2 * 1.5f);
  EXPECT_FLOAT_EQ(d.width(), 9000);  // the window itself is the user's, not scaled again
  EXPECT_EQ(scaling.of(d).InitialScaling, 0);
  EXPECT_EQ(scaling.of(d).LastFormWidth, 9000);
  EXPECT_EQ(scaling.of(d).LastFormHeight, 7200);
}

TEST(DialogScaling, DialogWithoutOpenStepNeverUsesAnotherWindowsSize) {
  DialogScaling scaling;
  Dialog defaults("frmDefaults");
  StartDialogScaling(scaling, defaults, screenOf(1280, 1024));
  RescaleDialog(scaling, defaults);  // armed, with its own recorded size
  Dialog about("frmAbout");
  about.move(0, 0, 5000, 4000);
  RescaleDialog(scaling, about);  // the about box is shown: nothing scales
  EXPECT_FLOAT_EQ(about.text.width(), 1200);
  about.move(0, 0, 10000, 4000);
  RescaleDialog(scaling, about);  // scaled by its own previous size: twice as wide
  EXPECT_FLOAT_EQ(about.text.width(), 2400);
  EXPECT_FLOAT_EQ(about.text.height(), 300);
}
