// The XY plot in the real window, offscreen: the Cooke triplet chosen in the list, traced with
// Trace > Axial & Oblique, then XY Plot > Plot of LA' against the radius of surface 1, with a
// picture for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <cmath>
#include <vector>

#include "app/object_boxes.h"
#include "app/plot_boxes.h"
#include "app/plot_menu_items.h"
#include "app/read_out_boxes.h"
#include "app/trace_menu_items.h"
#include "catalogue/catalogue_state.h"
#include "optics/trace_state.h"
#include "platform/vb.h"
#include "support/drawn_items.h"
#include "support/main_window_widgets.h"
#include "support/table_dump.h"
#include "support/temp_folder.h"

namespace vm {
namespace {

class XYPlotWindow : public ::testing::Test, public test::MainWindowWidgets {
 protected:
  void SetUp() override { open(); }
  // What the cases reach of the window, as narrow views.
  app::TraceMenuItems traceMenu() const { return *form; }
  app::PlotMenuItems plotMenu() const { return *form; }
  app::ObjectBoxes objectRow() const { return *form; }
  app::ReadOutBoxes readOuts() const { return *form; }
  app::PlotBoxes plotBoxes() const { return *form; }
};

TEST_F(XYPlotWindow, LAPrimeAgainstTheFirstRadiusOfTheCookeTriplet) {
  gui::FormWindow& window = *this->window;
  chooseInList("Cooke Triplet f/4 50mm");
  if (HasFatalFailure()) return;

  EXPECT_FALSE(window.menuFor(&plotMenu().MenuPlot)->menuAction()->isEnabled());
  chooseFromMenu(traceMenu().MenuTraceAxialOblique);
  ASSERT_TRUE(window.menuFor(&plotMenu().MenuPlot)->menuAction()->isEnabled());

  // Surface 1 current; R and 1 % are ticked at start. Glass lies behind surface 1, so the
  // element-curvature question comes: No.
  qobject_cast<QLineEdit*>(window.widgetFor(&objectRow().TextSurf))->setFocus();
  catalogue::SetCurrentSurface(*form, 1);
  emit window.menuFor(&plotMenu().MenuPlot)->aboutToShow();
  EXPECT_EQ(window.actionFor(&plotMenu().MenuPlotXR)->text(), "R(1)");
  EXPECT_TRUE(window.actionFor(&plotMenu().MenuPlotXR)->isChecked());
  dialogs.clear();
  dialogs.queueMsgBox(vbNo);
  window.actionFor(&plotMenu().MenuPlotPlot)->trigger();
  QApplication::processEvents();
  EXPECT_EQ(dialogs.messages(), QStringList{"Maintain constant element curvature for this plot?"});

  EXPECT_EQ(plotBoxes().XAxisLabel.text(), "Radius R(1)");
  EXPECT_EQ(plotBoxes().YAxisLabel.text(), "LA'");
  EXPECT_TRUE(window.widgetFor(&plotBoxes().HiYAxisLabel)->isVisible());
  EXPECT_TRUE(window.widgetFor(&plotBoxes().LoXAxisLabel)->isVisible());
  // The curve is on the black plot in bright red.
  const QImage picture = plot.image();
  int red = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) red += picture.pixel(x, y) == qRgb(255, 0, 0);
  EXPECT_GT(red, 200);
  EXPECT_TRUE(window.actionFor(&plotMenu().MenuPlotNextY)->isEnabled());
  // The read-outs of the design keep their tolerance colours under the plot.
  const OleColor la = readOuts().TextD(6).backColor();
  EXPECT_NE(la, vbButtonFace);
  emit window.menuFor(&plotMenu().MenuPlot)->aboutToShow();
  window.actionFor(&plotMenu().MenuPlotShowTol)->trigger();
  dialogs.queueMsgBox(vbNo);
  window.actionFor(&plotMenu().MenuPlotPlot)->trigger();
  QApplication::processEvents();
  EXPECT_EQ(readOuts().TextD(6).backColor(), la);
  EXPECT_TRUE(window.grab().toImage().save(test::outputDir() + "/xy_plot_cooke_la_r1.png"));
  EXPECT_TRUE(state.skippedSteps.empty());
}

// A limit typed into the Y axis of the plot and left with Tab, as a user steps from box to box:
// Tab leaves the box with the text as typed and the next drawing uses it; it never stands in the
// box as an invisible character that turns the limit into 0 and brings a refusal naming it.
TEST_F(XYPlotWindow, ATypedAxisLimitLeftWithTabKeepsItsText) {
  gui::FormWindow& window = *this->window;
  chooseInList("Cooke Triplet f/4 50mm");
  if (HasFatalFailure()) return;
  chooseFromMenu(traceMenu().MenuTraceAxialOblique);
  catalogue::SetCurrentSurface(*form, 1);
  dialogs.queueMsgBox(vbNo);
  chooseFromMenu(plotMenu().MenuPlotPlot);
  ASSERT_EQ(plotBoxes().YAxisLabel.text(), "LA'");
  // Y AutoScale off with its key, so the limit boxes take typing.
  QTest::keyClick(&window, Qt::Key_Y, Qt::ControlModifier);
  QApplication::processEvents();
  ASSERT_FALSE(plotMenu().MenuPlotYScale.checked());
  dialogs.clear();

  struct Step {
    forms::TextBox* box;
    const char* typed;
  };
  for (const Step& step : {Step{&plotBoxes().HiYAxisLabel, "-0.12"}, Step{&plotBoxes().LoYAxisLabel, "-0.16"}}) {
    SCOPED_TRACE(step.typed);
    auto* edit = qobject_cast<QPlainTextEdit*>(window.widgetFor(step.box));
    ASSERT_NE(edit, nullptr);
    QTest::mouseClick(edit->viewport(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), edit);
    // Selected with Ctrl+Home and Ctrl+Shift+End: Ctrl+A is a menu command's key, in the box too.
    QTest::keyClick(edit, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    for (const char* c = step.typed; *c; ++c) QTest::keyClick(QApplication::focusWidget(), *c);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(step.box->text(), step.typed);
    EXPECT_NE(QApplication::focusWidget(), edit);
  }
  EXPECT_EQ(dialogs.messages(), QStringList{});

  dialogs.queueMsgBox(vbNo);
  chooseFromMenu(plotMenu().MenuPlotPlot);
  EXPECT_EQ(dialogs.messages(), QStringList{"Maintain constant element curvature for this plot?"});
  // The drawing took the typed limits and writes them back in its own short form.
  EXPECT_EQ(plotBoxes().HiYAxisLabel.text(), "-.12");
  EXPECT_EQ(plotBoxes().LoYAxisLabel.text(), "-.16");
}

// A sweep point whose marginal ray the stop vignettes at the full pupil lowers its start height
// as a plain trace of the same value does, so the curve runs over the whole range: R(1) of the
// Cooke triplet +/-10 %, 21.342 to 26.084. Past R(1) of about 24.65 the full-height ray misses
// the Iris (diameter 9.52); a trace at those radii passes at 99 % or 98 % of the height.
// Expected LA' from an independent meridional trace of the stored rows (vector Snell's law,
// the height lowered in steps of 1 % of Dia(1) until the ray passes every aperture,
// /tmp/optics/sweep_points.py in the work notes): point 76 (R 24.899) passes at 99 %, LA'
// 0.131083; point 90 (R 25.563) at 98 %, 0.294690; point 101 (R 26.084) at 98 %, 0.442654.
TEST_F(XYPlotWindow, AVignettedSweepPointLowersItsStartHeightAsATraceOfItsValueDoes) {
  chooseInList("Cooke Triplet f/4 50mm");
  if (HasFatalFailure()) return;
  chooseFromMenu(traceMenu().MenuTraceAxialOblique);
  qobject_cast<QLineEdit*>(window->widgetFor(&objectRow().TextSurf))->setFocus();
  catalogue::SetCurrentSurface(*form, 1);
  chooseFromMenu(plotMenu().MenuPlotRange10);
  dialogs.clear();
  dialogs.queueMsgBox(vbNo);  // no constant element curvature
  chooseFromMenu(plotMenu().MenuPlotPlot);
  // The sweep shows none of the trace's ray messages.
  EXPECT_EQ(dialogs.messages(), QStringList{"Maintain constant element curvature for this plot?"});
  ASSERT_EQ(plotBoxes().XAxisLabel.text(), "Radius R(1)");

  struct Point {
    int p;
    double r, la;
  };
  for (const Point& pt : {Point{76, 24.8986, 0.131083}, Point{90, 25.5626, 0.294690}, Point{101, 26.0843, 0.442654}}) {
    SCOPED_TRACE(pt.p);
    EXPECT_NEAR(state.trace.PlotData.get(pt.p, optics::PlotColumn::X), pt.r, 1e-3);
    EXPECT_NEAR(state.trace.PlotData.get(pt.p, optics::PlotColumn::MarginalSpherical), pt.la, 1e-3);
  }
  // On the screen: the red curve reaches the right end of the range.
  const QImage picture = plot.image();
  int rightmost = -1;
  for (int x = 0; x < picture.width(); ++x)
    for (int y = 0; y < picture.height(); ++y)
      if (picture.pixel(x, y) == qRgb(255, 0, 0)) rightmost = x;
  ASSERT_GE(rightmost, 0);
  EXPECT_GT(plot.fromDeviceX(rightmost), 26.0);
  EXPECT_TRUE(window->grab().toImage().save(test::outputDir() + "/xy_plot_cooke_vignetted_points.png"));
}

// The swept parameter is the ticked X item's, whatever the items' captions read: the distance
// 1 to 2 of the Cooke triplet (the first lens's thickness, 4.831) swept +/-10 % sweeps the same
// values to the same numbers after its item's caption got an accelerator ("&") or another
// wording, and the plot shows its own caption for it. (The caption once decided the sweep by its
// first letter: "&" swept nothing, "Radius..." swept R(1), "Zone..." the zone.)
TEST_F(XYPlotWindow, TheXItemsCaptionsDecideNothing) {
  chooseInList("Cooke Triplet f/4 50mm");
  if (HasFatalFailure()) return;
  chooseFromMenu(traceMenu().MenuTraceAxialOblique);
  qobject_cast<QLineEdit*>(window->widgetFor(&objectRow().TextSurf))->setFocus();
  catalogue::SetCurrentSurface(*form, 2);
  chooseFromMenu(plotMenu().MenuPlotXThick);
  chooseFromMenu(plotMenu().MenuPlotRange10);
  using optics::PlotColumn;
  const auto column = [&](PlotColumn c) {
    std::vector<float> v;
    for (int p = 1; p <= 101; ++p) v.push_back(state.trace.PlotData.get(p, c));
    return v;
  };
  // XY Plot > Plot with the Thick item's caption as the menu's opening left it, or reworded.
  const auto plotWith = [&](const QString& caption) {
    emit window->menuFor(&plotMenu().MenuPlot)->aboutToShow();
    EXPECT_EQ(window->actionFor(&plotMenu().MenuPlotXThick)->text(), "Thick or Dist(1 to 2)");
    if (!caption.isEmpty()) plotMenu().MenuPlotXThick.setCaption(caption);
    state.trace.PlotData.redim();
    dialogs.clear();
    window->actionFor(&plotMenu().MenuPlotPlot)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(dialogs.messages(), QStringList{});  // no coupling question for a lens's thickness
  };

  plotWith(QString());
  ASSERT_EQ(plotBoxes().XAxisLabel.text(), "Thick or Dist(1 to 2)");
  // X = (1 - 0.1 (51 - p) / 50) 4.831; point 51 is the design, whose LA' is the read-out, and
  // a thinner lens moves the marginal focus.
  for (int p : {1, 26, 51, 101}) {
    SCOPED_TRACE(p);
    EXPECT_NEAR(state.trace.PlotData.get(p, PlotColumn::X), (1 - 0.1 * (51 - p) / 50.0) * 4.831, 2e-6);
  }
  EXPECT_NEAR(state.trace.PlotData.get(51, PlotColumn::MarginalSpherical), Val(readOuts().TextD(6).text()), 1e-4);
  EXPECT_GT(std::fabs(state.trace.PlotData.get(1, PlotColumn::MarginalSpherical) -
                      state.trace.PlotData.get(51, PlotColumn::MarginalSpherical)),
            1e-3);
  const std::vector<float> x = column(PlotColumn::X), la = column(PlotColumn::MarginalSpherical);
  const QStringList drawing = test::DescribedItems(plot.drawn());

  for (const char* caption : {"&Thick or Dist(1 to 2)", "Radius gap(1 to 2)", "Zone 1 to 2"}) {
    SCOPED_TRACE(caption);
    plotWith(caption);
    EXPECT_EQ(state.trace.PlotXParam, engine::Sweep::T);
    EXPECT_EQ(column(PlotColumn::X), x);
    EXPECT_EQ(column(PlotColumn::MarginalSpherical), la);
    EXPECT_EQ(plotBoxes().XAxisLabel.text(), "Thick or Dist(1 to 2)");
    EXPECT_EQ(plotBoxes().YAxisLabel.text(), "LA'");
    EXPECT_EQ(test::DescribedItems(plot.drawn()), drawing);
  }
  EXPECT_TRUE(state.skippedSteps.empty());
}

}  // namespace
}  // namespace vm
