// A value picked on the XY plot with the mouse in the real window, offscreen: the question shows
// the value the X-Val box shows, and the same value goes into the working copy or the Obj Dist
// box; one pick shows each of the trace's messages once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <cmath>

#include "app/object_boxes.h"
#include "app/plot_boxes.h"
#include "app/plot_menu_items.h"
#include "app/trace_menu_items.h"
#include "app/program_db.h"
#include "catalogue/catalogue_state.h"
#include "platform/vb.h"
#include "support/main_window_widgets.h"
#include "support/table_dump.h"
#include "support/temp_folder.h"

namespace vm {
namespace {

const QString kRestore = "The original system focal length may have changed. Would you like to restore it?";

class ValuePickWindow : public ::testing::Test, public test::MainWindowWidgets {
 protected:
  void SetUp() override { open(); }
  // What the cases reach of the window, as narrow views.
  app::ObjectBoxes objectRow() { return *form; }
  app::PlotBoxes plotBoxes() { return *form; }
  app::PlotMenuItems plotMenu() { return *form; }
  app::TraceMenuItems traceMenu() { return *form; }
  double stored(int surf, const QString& field) {
    return state.app.ProgramDb->scalar("SELECT [" + field + "] FROM [Rx Detail Temp] WHERE Surf = ?", {surf}).toDouble();
  }
  // The lens chosen and traced, surface s current, the X item and range ticked, Plot with the
  // given answers.
  void plotSweep(const QString& lens, const QString& s, forms::MenuItem& x, forms::MenuItem& range,
            std::initializer_list<int16_t> answers, const QString& rangeAnswer = {}) {
    chooseInList(lens);
    if (::testing::Test::HasFatalFailure()) return;
    chooseFromMenu(traceMenu().MenuTraceAxialOblique);
    qobject_cast<QLineEdit*>(window->widgetFor(&objectRow().TextSurf))->setFocus();
    catalogue::SetCurrentSurface(*form, s.toInt());
    chooseFromMenu(x);
    chooseFromMenu(range);
    dialogs.clear();
    for (int16_t a : answers) dialogs.queueMsgBox(a);
    if (!rangeAnswer.isEmpty()) dialogs.queueInputBox(rangeAnswer);
    chooseFromMenu(plotMenu().MenuPlotPlot);
    dialogs.clear();
  }
  // The pointer moved onto the plot at the column nearest plot value x, then released there.
  void pickAt(double x) {
    int px = 0;
    for (int c = 0; c < plot.image().width(); ++c)
      if (std::fabs(plot.fromDeviceX(c) - x) < std::fabs(plot.fromDeviceX(px) - x)) px = c;
    QWidget* picture = window->widgetFor(&plotBoxes().Plot);
    const QPoint at(px, picture->height() / 2);
    QTest::mouseMove(picture, at);
    QApplication::processEvents();
    QTest::mouseClick(picture, Qt::LeftButton, {}, at);
    QApplication::processEvents();
  }
};

// The value asked about is the X-Val box's, and the value written is the one asked about: a
// radius into the working copy, an object distance into the Obj Dist box.
TEST_F(ValuePickWindow, ThePickedValueIsTheOneTheXValBoxShows) {
  // A radius of the Cooke triplet (10 %, 21.342 to 26.084), at about 23.1.
  plotSweep("Cooke Triplet f/4 50mm", "1", plotMenu().MenuPlotXR, plotMenu().MenuPlotRange10, {vbNo});
  if (HasFatalFailure()) return;
  ASSERT_EQ(plotBoxes().XAxisLabel.text(), "Radius R(1)");
  dialogs.queueMsgBox(vbYes);  // reset R(1)
  dialogs.queueMsgBox(vbNo);   // no restore of the focal length
  pickAt(23.1);
  const QString shown = objectRow().TextThisX.text();
  ASSERT_EQ(shown.size(), 6) << shown.toStdString();  // "23.xxx": three decimals
  ASSERT_GE(dialogs.messages().size(), 1);
  EXPECT_EQ(dialogs.messages()[0], "Reset Radius R(1) = " + shown + " ?");
  EXPECT_EQ(stored(1, "R_of_C"), Val(shown));
}

TEST_F(ValuePickWindow, APickedObjectDistanceIsWrittenAsTheXValBoxShowsIt) {
  // The object distance of the AC254 doublet, Min-to-Max -500 to -300, at about -399.68.
  plotSweep("AC254-100-A Achromat", "1", plotMenu().MenuPlotXObject, plotMenu().MenuPlotRangeMinMax, {vbNo},
            "-500, -300");
  if (HasFatalFailure()) return;
  ASSERT_EQ(plotBoxes().XAxisLabel.text(), "Object Distance");
  dialogs.queueMsgBox(vbYes);  // reset the object distance
  pickAt(-399.68);
  const QString distance = objectRow().TextThisX.text();
  ASSERT_TRUE(distance.startsWith("-399.")) << distance.toStdString();
  ASSERT_EQ(distance.size(), 8) << distance.toStdString();
  ASSERT_GE(dialogs.messages().size(), 1) << distance.toStdString();
  EXPECT_EQ(dialogs.messages()[0], "Reset Object Distance for this Rx to " + distance + " ?");
  EXPECT_EQ(objectRow().TextObjectDistance.text(), distance);
  EXPECT_EQ(qobject_cast<QLineEdit*>(window->widgetFor(&objectRow().TextObjectDistance))->text(), distance);
  EXPECT_TRUE(window->grab().toImage().save(test::outputDir() + "/value_pick_object_distance.png"));
}

// A radius picked where the stop vignettes the marginal ray at the full pupil (R(1) 25.5 of the
// Cooke triplet; an independent trace of the stored rows finds the full-height ray outside the
// Iris, 0.5 x 9.52, and passing at 98 %): the pick traces the new prescription and shows hint 6
// once, then the restore question; answered No, nothing is traced again and no message repeats.
TEST_F(ValuePickWindow, OnePickShowsTheReducedHeightHintOnce) {
  plotSweep("Cooke Triplet f/4 50mm", "1", plotMenu().MenuPlotXR, plotMenu().MenuPlotRange10, {vbNo});
  if (HasFatalFailure()) return;
  dialogs.queueMsgBox(vbYes);  // reset R(1)
  dialogs.queueMsgBox(vbOK);   // hint 6
  dialogs.queueMsgBox(vbNo);   // no restore of the focal length
  pickAt(25.5);
  const QString hint = "Marginal ray cannot traverse Surface # 3. Initial ray height will be reduced.";
  EXPECT_EQ(dialogs.messages(),
            (QStringList{"Reset Radius R(1) = " + objectRow().TextThisX.text() + " ?", hint, kRestore}));
  const auto calls = dialogs.calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[1].title, "Velmora Hint #6");
}

}  // namespace
}  // namespace vm
