// The H' pupil plot, Next Y and a pick on the XY plot in the real window, offscreen: the Cooke
// triplet traced, LA' plotted against R(1), the mouse released on the plot at a radius, the
// focal length restored; pictures for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <cmath>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>

#include "app/object_boxes.h"
#include "app/plot_boxes.h"
#include "app/plot_menu_items.h"
#include "app/program_db.h"
#include "app/read_out_boxes.h"
#include "app/trace_menu_items.h"
#include "catalogue/catalogue_state.h"
#include "platform/vb.h"
#include "support/main_window_widgets.h"
#include "support/table_dump.h"
#include "support/temp_folder.h"

namespace vm {
namespace {

class PupilPickWindow : public ::testing::Test, public test::MainWindowWidgets {
 protected:
  // What the case reaches of the window, as narrow views.
  app::ObjectBoxes objectRow() { return *form; }
  app::PlotBoxes plotBoxes() { return *form; }
  app::PlotMenuItems plotMenu() { return *form; }
  app::ReadOutBoxes readOuts() { return *form; }
  app::TraceMenuItems traceMenu() { return *form; }
  void SetUp() override { open(); }
  double stored(int surf, const QString& field) {
    return state.app.ProgramDb->scalar("SELECT [" + field + "] FROM [Rx Detail Temp] WHERE Surf = ?", {surf}).toDouble();
  }
  int redPixels() const {
    const QImage picture = plot.image();
    int red = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) red += picture.pixel(x, y) == qRgb(255, 0, 0);
    return red;
  }
};

TEST_F(PupilPickWindow, TheCookeTripletsRayFanNextYAndARadiusPickedWithTheMouse) {
  gui::FormWindow& window = *this->window;
  chooseInList("Cooke Triplet f/4 50mm");
  if (HasFatalFailure()) return;
  chooseFromMenu(traceMenu().MenuTraceAxialOblique);
  const QString f0 = readOuts().TextD(5).text();

  // XY Plot > H' - Tan U': the ray fan.
  emit window.menuFor(&plotMenu().MenuPlot)->aboutToShow();
  ASSERT_TRUE(window.actionFor(&plotMenu().MenuPlotHTanU)->isEnabled());
  window.actionFor(&plotMenu().MenuPlotHTanU)->trigger();
  QApplication::processEvents();
  EXPECT_EQ(plotBoxes().XAxisLabel.text(), "TAN U'");
  EXPECT_EQ(plotBoxes().YAxisLabel.text(), "H'");
  EXPECT_GT(redPixels(), 200);
  EXPECT_TRUE(window.grab().toImage().save(test::outputDir() + "/hplot_cooke_htanu.png"));
  // A click on the ray fan sets nothing.
  QWidget* picture = window.widgetFor(&plotBoxes().Plot);
  QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().center());
  EXPECT_TRUE(dialogs.messages().isEmpty());

  // LA' against R(1), then Next Y to LZA' with F8's item.
  qobject_cast<QLineEdit*>(window.widgetFor(&objectRow().TextSurf))->setFocus();
  catalogue::SetCurrentSurface(*form, 1);
  dialogs.queueMsgBox(vbNo);  // no constant element curvature
  chooseFromMenu(plotMenu().MenuPlotPlot);
  ASSERT_EQ(plotBoxes().XAxisLabel.text(), "Radius R(1)");
  window.actionFor(&plotMenu().MenuPlotNextY)->trigger();
  QApplication::processEvents();
  EXPECT_EQ(plotBoxes().YAxisLabel.text(), "LZA'");
  EXPECT_TRUE(window.grab().toImage().save(test::outputDir() + "/hplot_cooke_lza_r1.png"));

  // The pointer released at the column nearest R = 23 inside the frame.
  int px = 0;
  for (int x = 0; x < plot.image().width(); ++x)
    if (std::fabs(plot.fromDeviceX(x) - 23) < std::fabs(plot.fromDeviceX(px) - 23)) px = x;
  const double picked = plot.fromDeviceX(px);
  ASSERT_NEAR(picked, 23, 0.1);
  dialogs.clear();
  dialogs.queueMsgBox(vbYes);  // reset R(1)
  dialogs.queueMsgBox(vbYes);  // restore the focal length
  QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(px, picture->height() / 2));
  QApplication::processEvents();
  ASSERT_GE(dialogs.messages().size(), 2);
  EXPECT_TRUE(dialogs.messages()[0].startsWith("Reset Radius R(1) = 2")) << dialogs.messages()[0].toStdString();
  EXPECT_EQ(dialogs.messages()[1], "The original system focal length may have changed. Would you like to restore it?");
  // The radius as asked, scaled back with the rest to the former focal length.
  const double asked = Val(dialogs.messages()[0].mid(QStringLiteral("Reset Radius R(1) = ").size()));
  EXPECT_NEAR(asked, picked, 1e-4);
  // k comes from the two read-outs as shown, to their digits.
  EXPECT_NEAR(Val(readOuts().TextD(5).text()), Val(f0), 0.01);
  const double k = stored(1, "R_of_C") / asked;
  EXPECT_NEAR(k, 1, 0.05);
  EXPECT_NE(k, 1);
  EXPECT_TRUE(window.grab().toImage().save(test::outputDir() + "/hplot_cooke_after_pick.png"));
}

}  // namespace
}  // namespace vm
