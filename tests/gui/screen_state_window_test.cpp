// What the main window shows decides what File > Print prints and what a redraw draws, not the
// look of the window: the Cooke triplet on the trace display and on its XY plot, printed and
// redrawn again after the Plot's background colour, an axis caption, or the top Y limit typed
// by the user changed. Each page and drawing is compared item by item with the one made before.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>

#include "app/file_menu_items.h"
#include "app/object_boxes.h"
#include "app/plot_boxes.h"
#include "app/plot_menu_items.h"
#include "app/trace_menu_items.h"
#include "app/view_menu_items.h"
#include "catalogue/catalogue_state.h"
#include "display/drawing_state.h"
#include "platform/canvas.h"
#include "platform/vb.h"
#include "support/drawn_items.h"
#include "support/main_window_widgets.h"
#include "support/temp_folder.h"

namespace vm {
namespace {

const QString kTriplet = "Cooke Triplet f/4 50mm";

class ScreenStateWindow : public ::testing::Test, public test::MainWindowWidgets {
 protected:
  void SetUp() override {
    openOn(kTriplet, false);
    if (HasFatalFailure()) return;
    chooseFromMenu(traceMenu().MenuTraceAxialOblique);
  }
  // What the cases reach of the window, as narrow views.
  app::FileMenuItems fileMenu() { return *form; }
  app::ObjectBoxes objectRow() { return *form; }
  app::PlotBoxes plotBoxes() { return *form; }
  app::PlotMenuItems plotMenu() { return *form; }
  app::TraceMenuItems traceMenu() { return *form; }
  app::ViewMenuItems viewMenu() { return *form; }

  // File > Print, one copy to a PDF file: what the page holds.
  QStringList printed() {
    state.app.printer = std::make_unique<Printer>();
    dialogs.queuePrinter(ScriptedDialogs::PrinterAnswer{1, vbPRORPortrait, out.file("copy.pdf")});
    chooseFromMenu(fileMenu().MenuFilePrint);
    EXPECT_EQ(state.app.printer->documents(), QStringList{out.file("copy.pdf")});
    return test::DescribedItems(state.app.printer->drawn());
  }
  // View > Refresh: what the Plot then holds.
  QStringList refreshed() {
    chooseFromMenu(viewMenu().MenuViewRefresh);
    return test::DescribedItems(plot.drawn());
  }
  // The design wavelength's line chosen again in its list with the mouse: what the Plot then
  // holds.
  QStringList wavelengthChosenAgain() {
    auto* combo = qobject_cast<QComboBox*>(window->widgetFor(&objectRow().ComboDesignNM));
    EXPECT_NE(combo, nullptr);
    if (!combo) return {};
    combo->showPopup();
    QApplication::processEvents();
    QAbstractItemView* list = combo->view();
    const QModelIndex line = list->model()->index(combo->currentIndex(), 0);
    list->scrollTo(line);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(line).center());
    QApplication::processEvents();
    EXPECT_FALSE(list->isVisible());
    return test::DescribedItems(plot.drawn());
  }
  // XY Plot > Plot of LA' against R(1), without constant element curvature.
  void plotLAAgainstR1() {
    catalogue::SetCurrentSurface(*form, 1);
    dialogs.queueMsgBox(vbNo);
    chooseFromMenu(plotMenu().MenuPlotPlot);
    ASSERT_EQ(plotBoxes().YAxisLabel.text(), "LA'");
  }

  test::TempFolder out;
};

// The trace display shows the Plot on black; the same Plot with another background colour is
// still the trace display: its page is the trace drawn again with its rays, View > Refresh and
// the design wavelength chosen again draw the same.
TEST_F(ScreenStateWindow, TheBackgroundColourDecidesNothing) {
  dialogs.clear();
  const QStringList page = printed();
  const QStringList refresh = refreshed();
  const QStringList wavelength = wavelengthChosenAgain();
  ASSERT_FALSE(page.isEmpty());
  ASSERT_FALSE(refresh.isEmpty());
  ASSERT_FALSE(wavelength.isEmpty());

  plotBoxes().Plot.setBackColor(vbWhite);
  EXPECT_EQ(printed(), page);
  EXPECT_EQ(refreshed(), refresh);
  EXPECT_EQ(wavelengthChosenAgain(), wavelength);
  EXPECT_EQ(dialogs.messages(), QStringList{});
  EXPECT_TRUE(state.skippedSteps.empty());
}

// The XY plot's captions say what the axes are; written otherwise (as a rewording would), they
// do not make the page a spot diagram, an encircled-energy curve, a pupil plot or the lens, nor
// the design wavelength chosen again draw a pupil plot instead of the trace display.
TEST_F(ScreenStateWindow, TheAxisCaptionsDecideNothing) {
  plotLAAgainstR1();
  if (HasFatalFailure()) return;
  const QStringList page = printed();
  plotLAAgainstR1();
  const QStringList drawing = wavelengthChosenAgain();
  ASSERT_FALSE(page.isEmpty());
  ASSERT_FALSE(drawing.isEmpty());

  struct Caption {
    forms::TextBox* box;
    const char* text;
  };
  for (const Caption& c : {Caption{&plotBoxes().HiYAxisLabel, ""}, Caption{&plotBoxes().HiYAxisLabel, "Parax"},
                           Caption{&plotBoxes().HiYAxisLabel, "@ 50 mm"}, Caption{&plotBoxes().YAxisLabel, "% of E"},
                           Caption{&plotBoxes().XAxisLabel, "TAN U'"}, Caption{&plotBoxes().XAxisLabel, "L"}}) {
    SCOPED_TRACE(c.box->name().toStdString() + " " + c.text);
    plotLAAgainstR1();
    if (HasFatalFailure()) return;
    c.box->setText(c.text);
    EXPECT_EQ(printed(), page);
    plotLAAgainstR1();
    c.box->setText(c.text);
    EXPECT_EQ(wavelengthChosenAgain(), drawing);
  }
  EXPECT_TRUE(state.skippedSteps.empty());
}

// With Y AutoScale off the user types the top Y limit. A text that is no number is the limit 0,
// whatever it reads like: the page is the XY plot drawn up to 0, as for a typed 0 (a typed
// "Parax" printed a spot diagram, an emptied box the lens and its report).
TEST_F(ScreenStateWindow, ATypedTopYLimitIsALimitOnly) {
  plotLAAgainstR1();
  if (HasFatalFailure()) return;
  QTest::keyClick(window.get(), Qt::Key_Y, Qt::ControlModifier);
  QApplication::processEvents();
  ASSERT_FALSE(plotMenu().MenuPlotYScale.checked());
  auto* edit = qobject_cast<QPlainTextEdit*>(window->widgetFor(&plotBoxes().HiYAxisLabel));
  ASSERT_NE(edit, nullptr);
  const auto typeTopY = [&](const QString& text) {
    QTest::mouseClick(edit->viewport(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), edit);
    // Selected with Ctrl+Home and Ctrl+Shift+End: Ctrl+A is a menu command's key, in the box too.
    QTest::keyClick(edit, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    for (const QChar ch : text) QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(plotBoxes().HiYAxisLabel.text(), text);
  };
  typeTopY("0");
  if (HasFatalFailure()) return;
  dialogs.clear();
  const QStringList page = printed();
  ASSERT_FALSE(page.isEmpty());
  for (const char* typed : {"Parax", "@ 50 mm", ""}) {
    SCOPED_TRACE(typed);
    typeTopY(typed);
    if (HasFatalFailure()) return;
    EXPECT_EQ(printed(), page);
  }
  EXPECT_EQ(dialogs.messages(), QStringList{});
  EXPECT_TRUE(state.skippedSteps.empty());
}

// Every plot clears the Plot to black and leaves it in the black trace display, whichever
// display it was drawn from. Drawn from the trace display on white (Trace > White Background
// Color), each is the black trace display afterwards, on black, and its page is the page of the
// same plot drawn from the black trace display.
TEST_F(ScreenStateWindow, APlotFromTheWhiteTraceDisplayLeavesTheBlackTraceDisplay) {
  using display::PlotMode;
  using display::ScreenShows;
  struct Plot {
    const char* name;
    std::function<void()> draw;
    ScreenShows shows;
  };
  const Plot plots[] = {
      {"spot diagram", [&] { chooseFromMenu(traceMenu().MenuTraceSpotParaxial); }, ScreenShows::SpotDiagram},
      {"encircled energy", [&] { chooseFromMenu(traceMenu().MenuTraceSpotEncircled); }, ScreenShows::EncircledEnergy},
      {"H' - Tan U'", [&] { chooseFromMenu(plotMenu().MenuPlotHTanU); }, ScreenShows::PlotHTanU},
      {"H' - L", [&] { chooseFromMenu(plotMenu().MenuPlotHL); }, ScreenShows::PlotHL},
      {"XY plot", [&] { plotLAAgainstR1(); }, ScreenShows::XYPlot},
  };
  for (const Plot& p : plots) {
    SCOPED_TRACE(p.name);
    p.draw();
    ASSERT_EQ(state.drawing.Screen.shows(), p.shows);
    ASSERT_EQ(state.drawing.Screen.mode, PlotMode::TraceDisplay);
    const QStringList page = printed();
    ASSERT_FALSE(page.isEmpty());

    // The lens view, White Background Color on, and the trace again: the trace display on white.
    chooseFromMenu(viewMenu().MenuViewvlView);
    chooseFromMenu(traceMenu().MenuTraceWhiteBackground);
    chooseFromMenu(traceMenu().MenuTraceAxialOblique);
    ASSERT_EQ(state.drawing.Screen.mode, PlotMode::WhiteTraceDisplay);
    ASSERT_EQ(resolveColor(plot.BackColor()), vbWhite);

    p.draw();
    EXPECT_EQ(state.drawing.Screen.mode, PlotMode::TraceDisplay);
    EXPECT_EQ(resolveColor(plot.BackColor()), vbBlack);
    EXPECT_EQ(state.drawing.Screen.shows(), p.shows);
    EXPECT_EQ(printed(), page);

    // White Background Color off: the black trace display for the next plot.
    chooseFromMenu(traceMenu().MenuTraceWhiteBackground);
    chooseFromMenu(traceMenu().MenuTraceAxialOblique);
    ASSERT_EQ(state.drawing.Screen.mode, PlotMode::TraceDisplay);
  }
  EXPECT_TRUE(state.skippedSteps.empty());
}

}  // namespace
}  // namespace vm
