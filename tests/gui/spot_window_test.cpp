// Trace > Spot Diagram in the real main window, offscreen: library designs chosen by a click in
// the list, the menu driven by its keys, and pictures of the plots for a person.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QTest>

#include "app/app_state.h"
#include "app/object_boxes.h"
#include "app/plot_boxes.h"
#include "app/program_db.h"
#include "app/trace_menu_items.h"
#include "gui/form_window.h"
#include "imaging/imaging_state.h"
#include "imaging/spot_hits.h"
#include "platform/canvas.h"
#include "platform/screen_info.h"
#include "platform/scripted_dialogs.h"
#include "support/data_folder.h"
#include "support/main_window_widgets.h"
#include "support/table_dump.h"
#include "support/temp_folder.h"

namespace vm {
namespace {

// The main window in a layout, with the Spot Diagram menu driven by its keys.
class SpotWindowIn : public test::MainWindowWidgets {
 public:
  explicit SpotWindowIn(app::LayoutSize size) { open(size); }

  // What the cases reach of the window, as narrow views.
  app::ObjectBoxes objectRow() { return *form; }
  app::PlotBoxes plotBoxes() { return *form; }
  app::TraceMenuItems traceMenu() { return *form; }

  // A click on the prescription's name in the list loads and draws it.
  void Choose(const QString& name) {
    chooseInList(name, 0);
    if (::testing::Test::HasFatalFailure()) return;
    // Trace > Axial & Oblique, which makes the Spot Diagram submenu available.
    TraceKeys("A");
    ASSERT_TRUE(traceMenu().MenuTraceSpot.enabled());
  }

  // Alt+T, then the accelerator keys of the Spot Diagram submenu's items down to the command.
  void Keys(const QString& path) { TraceKeys("S" + path); }
  void TraceKeys(const QString& path) {
    window->activateWindow();
    // The first opening switches to the trace display; the menu opens all the same.
    QTest::keyClick(window.get(), Qt::Key_T, Qt::AltModifier);
    QTest::qWait(50);
    for (QChar k : path) {
      QWidget* popup = QApplication::activePopupWidget();
      ASSERT_NE(popup, nullptr) << "no menu open before " << QString(k).toStdString();
      QTest::keyClick(popup, k.toLower().toLatin1());
      QApplication::processEvents();
    }
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
  }

  void Save(const char* file) {
    EXPECT_TRUE(plot.image().save(test::outputDir() + "/" + file + "-plot.png"));
    EXPECT_TRUE(window->grab().toImage().save(test::outputDir() + "/" + file + ".png"));
  }
};

class SpotWindow : public ::testing::Test, protected SpotWindowIn {
 protected:
  SpotWindow() : SpotWindowIn(app::LayoutSize::Large) {}
};

TEST_F(SpotWindow, CookeTripletPolychromaticSpot) {
  Choose("Cooke Triplet f/4 50mm");
  Keys("N2");  // Number of Rays > 2000
  EXPECT_TRUE(traceMenu().MenuTraceSpotNumber2000.checked());
  Keys("C");  // Polychromatic
  EXPECT_TRUE(traceMenu().MenuTraceSpotPoly.checked());
  Keys("Y");  // Show Airy Disk and First Maximum
  Keys("P");  // Paraxial Image Plane
  EXPECT_EQ(state.imaging.SpotFocus, "Parax");
  EXPECT_EQ(plotBoxes().HiYAxisLabel.text(), "Parax");
  // The design pass was the last: 1961 rays in the pupil, the field's edge vignetted.
  EXPECT_EQ(state.imaging.spotHits.IncidentRays, 1961);
  EXPECT_GT(state.imaging.spotHits.SpotCount, 1000);
  EXPECT_LT(state.imaging.spotHits.SpotCount, 1961);
  EXPECT_TRUE(traceMenu().MenuTraceExtended.enabled());  // a field of 20 degrees
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
  EXPECT_TRUE(state.skippedSteps.empty());
  Save("spot_cooke_triplet_polychromatic");
}

TEST_F(SpotWindow, NewtonianEncircledEnergy) {
  Choose("Newtonian 150mm f/8");
  Keys("N2");
  Keys("P");
  Keys("E");  // Encircled Energy
  EXPECT_EQ(plotBoxes().YAxisLabel.text(), "% of E");
  EXPECT_EQ(state.imaging.spotHits.planes(), 3);
  EXPECT_EQ(state.imaging.spotHits.IncidentRays, 1961);
  EXPECT_TRUE(plotBoxes().LegendDLC.visible());
  // The flat (45.25 across, at 45 degrees: 32 mm seen along the beam) cuts the edge of the
  // beam 0.5 degrees off the axis; on the axis every ray gets through.
  EXPECT_LT(state.imaging.spotHits.SpotCount, 1961);
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
  EXPECT_TRUE(state.skippedSteps.empty());
  Save("spot_newtonian_encircled_energy");
  // The object moved onto the axis is traced before its diagram: the read-outs give its planes.
  objectRow().TextObjectAngle.setText("0");
  EXPECT_FALSE(traceMenu().MenuTraceSpot.enabled());
  TraceKeys("A");
  Keys("E");
  EXPECT_EQ(state.imaging.spotHits.SpotCount, 1961);
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
}

// Whether a box inside the drawing shows all of its text on one line, measured with the font
// metrics of its widget: a text field (the X title) keeps its text margins and two pixels at
// each side clear; a multi-line box (the Y and X ends) its document margins, and wraps a text
// wider than that onto a line below, out of sight in a box one line high.
::testing::AssertionResult ShowsWholeText(QWidget* w, const QString& text) {
  const QFontMetricsF fm(w->font());
  double room = 0;
  QString shown;
  if (auto* le = qobject_cast<QLineEdit*>(w)) {
    shown = le->text();
    room = le->contentsRect().marginsRemoved(le->textMargins()).width() - 2 * 2;
  } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
    shown = pe->toPlainText();
    room = pe->viewport()->width() - 2 * pe->document()->documentMargin();
  } else {
    return ::testing::AssertionFailure() << "not a text box";
  }
  if (shown != text) return ::testing::AssertionFailure() << "shows \"" << shown.toStdString() << "\"";
  if (!w->isVisible()) return ::testing::AssertionFailure() << "hidden";
  if (fm.horizontalAdvance(text) > room)
    return ::testing::AssertionFailure() << "\"" << text.toStdString() << "\" needs " << fm.horizontalAdvance(text)
                                         << " pixels, the box has " << room;
  return ::testing::AssertionSuccess();
}

// A spot diagram at a typed image plane is labelled with the distance and its unit, and the
// encircled-energy curve that follows carries its whole X caption: neither is cut at the edge
// of its box.
TEST_F(SpotWindow, LabelsOfATypedPlaneAndTheEncircledEnergyAreShownWhole) {
  Choose("Cooke Triplet f/4 50mm");
  dialogs.queueInputBox("49.5");
  Keys("O");  // Other: the image plane typed
  EXPECT_EQ(state.imaging.SpotFocus, "49.5");
  EXPECT_TRUE(ShowsWholeText(window->widgetFor(&plotBoxes().HiYAxisLabel), "@ 49.5 mm"));
  Save("spot_cooke_triplet_at_49_5");

  Keys("E");  // Encircled Energy at the same plane
  EXPECT_EQ(plotBoxes().YAxisLabel.text(), "% of E");
  EXPECT_TRUE(ShowsWholeText(window->widgetFor(&plotBoxes().XAxisLabel), "Encircled Radius (mm)"));
  EXPECT_TRUE(ShowsWholeText(window->widgetFor(&plotBoxes().LegendParaxial), "@ 49.5"));
  // The X title stays centred under the plot.
  const QWidget* title = window->widgetFor(&plotBoxes().XAxisLabel);
  const QWidget* plotView = window->widgetFor(&plotBoxes().Plot);
  EXPECT_NEAR(title->geometry().center().x(), plotView->width() / 2, 2);
  EXPECT_TRUE(state.skippedSteps.empty());
  Save("spot_cooke_triplet_encircled_at_49_5");
}

// What the drawing holds under a box that stands on it: the points of the plot's picture under
// the box that are not the black background (a curve, the frame, a mark), as "x,y" texts.
QStringList DrawnUnder(const QImage& picture, const QWidget* box) {
  QStringList drawn;
  const QRect r = box->geometry().intersected(picture.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if ((picture.pixel(x, y) & 0xFFFFFF) != 0 && drawn.size() < 5) drawn << QStringLiteral("%1,%2").arg(x).arg(y);
  return drawn;
}

// The legends of the encircled-energy plot cover nothing of it: not the frame's corner, not
// the curves' ends along the top, not the Airy marks; on a sharp image (the Newtonian's, up at
// once) and a spread one (the triplet at a plane off focus, climbing slowly), in each layout.
TEST(EncircledEnergyLegends, StandWhereTheyCoverNothingOfThePlot) {
  const struct {
    const char* layout;
    app::LayoutSize size;
  } layouts[] = {{"S", app::LayoutSize::Small}, {"M", app::LayoutSize::Medium},
                 {"MW", app::LayoutSize::MediumWide}, {"L", app::LayoutSize::Large}};
  const struct {
    const char* rx;
    bool airy;          // Show Airy Disk and First Maximum checked first
    const char* plane;  // the Spot Diagram's plane item before Encircled Energy
    const char* typed;  // the plane typed for Other, or none
  } plots[] = {{"Newtonian 150mm f/8", true, "P", nullptr}, {"Cooke Triplet f/4 50mm", true, "O", "49.5"},
               {"Cooke Triplet f/4 50mm", false, "M", nullptr}};
  for (const auto& l : layouts)
    for (const auto& p : plots) {
      SCOPED_TRACE(std::string(l.layout) + " " + p.rx + " " + p.plane);
      SpotWindowIn w(l.size);
      if (::testing::Test::HasFatalFailure()) return;
      w.Choose(p.rx);
      if (::testing::Test::HasFatalFailure()) return;
      if (p.airy) w.Keys("Y");
      if (p.typed) w.dialogs.queueInputBox(p.typed);
      w.Keys(p.plane);
      w.Keys("E");
      ASSERT_EQ(w.plotBoxes().YAxisLabel.text(), "% of E");
      int shown = 0;
      for (forms::TextBox* legend :
           {&w.plotBoxes().LegendParaxial, &w.plotBoxes().LegendDLC, &w.plotBoxes().LegendMidPoint}) {
        QWidget* box = w.window->widgetFor(legend);
        if (!box->isVisible()) continue;
        ++shown;
        SCOPED_TRACE(legend->text().toStdString());
        EXPECT_EQ(DrawnUnder(w.plot.image(), box), QStringList());
        EXPECT_TRUE(ShowsWholeText(box, legend->text()));
      }
      EXPECT_EQ(shown, p.typed ? 1 : 3);
      w.Save((std::string("encircled_legends_") + l.layout + "_" + p.plane).c_str());
    }
}

}  // namespace
}  // namespace vm
