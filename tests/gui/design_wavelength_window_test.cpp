// The design wavelength is one fact in the real window, offscreen: a wavelength typed into the
// design box and applied by opening the Trace menu, or a line picked on the trace display, gives
// a pupil plot whose reference and rays are of that wavelength, tolerances worked out at it, and
// a save that stores the focal length of the wavelength it stores.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <cmath>

#include "app/file_menu_items.h"
#include "app/object_boxes.h"
#include "app/plot_menu_items.h"
#include "app/read_out_boxes.h"
#include "app/trace_menu_items.h"
#include "display/drawing_state.h"
#include "optics/read_outs.h"
#include "optics/trace_state.h"
#include "platform/canvas.h"
#include "platform/db/database.h"
#include "platform/vb.h"
#include "support/drawn_items.h"
#include "support/main_window_widgets.h"
#include "support/table_dump.h"

namespace vm {
namespace {

const QString kSinglet = "LA1509 Plano-Convex";  // R 51.5 N-BK7, 3.6 thick, flat back, 25.4 across
const QString kAchromat = "AC254-100-A Achromat";

// Indices of the delivered catalogue's lines (Schott): N-BK7 at 587.6, 643.8 and 706.5 nm.
constexpr double kBk7d = 1.516800, kBk7C1 = 1.514719, kBk7r = 1.512893;

// The singlet with its object at infinity: the paraxial image distance behind the flat back,
// l1 = n R / (n - 1) after the sphere, then l' = (l1 - t) / n through the flat.
double SingletImageDistance(double n) { return (n * 51.5 / (n - 1) - 3.6) / n; }

// The singlet's LA' tolerance, lambda * 4e-6 / (n' sin^2 U'), of its marginal ray (height 12.7,
// parallel to the axis) traced exactly: refracted at the sphere, then at the flat (n' = 1).
double SingletMarginalTolerance(double n, double nm) {
  const double i = std::asin(12.7 / 51.5);
  const double u = i - std::asin(std::sin(i) / n);
  const double sinU = n * std::sin(u);
  return nm * 4e-6 / (sinU * sinU);
}

// The index at nm by a quadratic in 1/lambda^2 through the catalogue's values n at three lines.
double IndexBetweenLines(const double (&lines)[3], const double (&n)[3], double nm) {
  const double at = 1 / (nm * nm);
  double sum = 0;
  for (int i = 0; i < 3; ++i) {
    double term = n[i];
    for (int j = 0; j < 3; ++j)
      if (j != i) term *= (at - 1 / (lines[j] * lines[j])) / (1 / (lines[i] * lines[i]) - 1 / (lines[j] * lines[j]));
    sum += term;
  }
  return sum;
}

// The achromat's focal length by the paraxial y-nu trace of a ray parallel to the axis
// (R 62.75 / -45.71 / -128.23, 4 and 2.5 thick, N-BK7 and SF5).
double AchromatFocalLength(double nBk7, double nSf5) {
  struct Step {
    double n, n2, r, thickness;
  } const steps[] = {{1, nBk7, 62.75, 4}, {nBk7, nSf5, -45.71, 2.5}, {nSf5, 1, -128.23, 0}};
  double y = 1, nu = 0;
  for (const Step& s : steps) {
    nu -= y * (s.n2 - s.n) / s.r;
    y += s.thickness * nu / s.n2;
  }
  return -1 / nu;
}
// At nm between the lines 486.1, 546.1 and 587.6 (green) or 656.3, 706.5 and 852.1 (red), with
// the catalogue's N-BK7 and SF5 there.
double AchromatFocalLengthAt(double nm) {
  if (nm < 600)
    return AchromatFocalLength(IndexBetweenLines({486.1, 546.1, 587.6}, {1.522376, 1.518722, 1.516800}, nm),
                               IndexBetweenLines({486.1, 546.1, 587.6}, {1.687495, 1.677639, 1.672697}, nm));
  return AchromatFocalLength(IndexBetweenLines({656.3, 706.5, 852.1}, {1.514322, 1.512893, 1.509803}, nm),
                             IndexBetweenLines({656.3, 706.5, 852.1}, {1.666610, 1.663272, 1.656639}, nm));
}

class DesignWavelengthWindow : public ::testing::Test, public test::MainWindowWidgets {
 protected:
  // What the cases reach of the window, as narrow views.
  app::FileMenuItems fileMenu() { return *form; }
  app::ObjectBoxes objectRow() { return *form; }
  app::PlotMenuItems plotMenu() { return *form; }
  app::ReadOutBoxes readOuts() { return *form; }
  app::TraceMenuItems traceMenu() { return *form; }
  QLineEdit* box(forms::Control& c) { return lineEditOf(c); }
  // A click into the box, its text selected and replaced key by key.
  void typeInto(forms::Control& c, const QString& text) { typeIntoBox(c, text); }
  // The entry of the design box whose caption starts with nm, picked from its list with the mouse.
  void pickDesignNm(const QString& nm) {
    auto* combo = qobject_cast<QComboBox*>(window->widgetFor(&objectRow().ComboDesignNM));
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(test::PickFromList(combo, nm)) << nm.toStdString();
    ASSERT_TRUE(objectRow().ComboDesignNM.text().trimmed().startsWith(nm))
        << objectRow().ComboDesignNM.text().toStdString();
  }
  double shown(ReadOut r) { return Val(box(readOuts().readOutBox(r))->text()); }
  QStringList drawnPlot() { return test::DescribedItems(plot.drawn()); }
  Value stored(const QString& column, const QString& rx) {
    return state.app.ProgramDb->scalar(QStringLiteral("SELECT [%1] FROM [Rx] WHERE RxName = ?").arg(column), {rx});
  }
};

// 706.5 typed and Enter, the Trace menu opened and closed (which applies it): the read-outs and
// the pupil plot of 587.6 are taken off the screen and the XY Plot menu waits for a trace; after
// Axial & Oblique the pupil plot is drawn at 706.5, the paraxial image distance of 706.5 its
// reference, and is the plot a fresh trace gives, point by point.
class PupilPlotAfterTypedWavelength : public DesignWavelengthWindow {
 protected:
  void check(bool againstL) {
    openOn(kSinglet, false);
    ASSERT_TRUE(form);
    forms::MenuItem& plotItem = againstL ? plotMenu().MenuPlotHL : plotMenu().MenuPlotHTanU;
    if (againstL) {
      // H' - L needs an object off the axis.
      typeInto(objectRow().TextObjectAngle, "2");
      key(Qt::Key_Tab);
    }
    chooseFromMenu(traceMenu().MenuTraceAxialOblique);
    EXPECT_NEAR(shown(ReadOut::ParaxialL), SingletImageDistance(kBk7d), 0.001);
    chooseFromMenu(plotItem);
    const QStringList atD = drawnPlot();
    ASSERT_FALSE(atD.isEmpty());

    typeInto(objectRow().ComboDesignNM, "706.5");
    key(Qt::Key_Return);
    menuKeys(traceMenu().MenuTrace);
    EXPECT_EQ(box(readOuts().readOutBox(ReadOut::ParaxialL))->text(), "");
    EXPECT_EQ(box(readOuts().readOutBox(ReadOut::FocalLength))->text(), "");
    EXPECT_FALSE(state.drawing.Screen.plotOnShow());
    EXPECT_FALSE(menuEnabled(plotMenu().MenuPlot));
    chooseFromMenu(traceMenu().MenuTraceAxialOblique);
    chooseFromMenu(plotItem);
    const QStringList redrawn = drawnPlot();
    const double reference = shown(ReadOut::ParaxialL);
    // 0.002: the custom index comes from the catalogue's dispersion fit, not the r line's value.
    EXPECT_NEAR(reference, SingletImageDistance(kBk7r), 0.002);
    std::vector<float> redrawnH;
    for (int i = 1; i <= 101; ++i) redrawnH.push_back(state.trace.PlotData.get(i, optics::PlotColumn::PupilH));

    chooseFromMenu(traceMenu().MenuTraceAxialOblique);
    EXPECT_EQ(shown(ReadOut::ParaxialL), reference);
    chooseFromMenu(plotItem);
    EXPECT_EQ(redrawn, drawnPlot());
    std::vector<float> freshH;
    for (int i = 1; i <= 101; ++i) freshH.push_back(state.trace.PlotData.get(i, optics::PlotColumn::PupilH));
    EXPECT_EQ(redrawnH, freshH);
    EXPECT_NE(redrawn, atD);
    EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
  }
};

TEST_F(PupilPlotAfterTypedWavelength, HTanU) { check(false); }
TEST_F(PupilPlotAfterTypedWavelength, HL) { check(true); }

// After 706.5 typed and traced, a line picked on the trace display and traced: the tolerances
// are those of the picked line, not of the wavelength stored before.
TEST_F(DesignWavelengthWindow, TheTolerancesAreOfTheWavelengthTheRaysWereTracedAt) {
  openOn(kSinglet, false);
  chooseFromMenu(traceMenu().MenuTraceAxialOblique);
  EXPECT_NEAR(shown(ReadOut::MarginalSphericalTolerance), SingletMarginalTolerance(kBk7d, 587.6), 0.0002);
  typeInto(objectRow().ComboDesignNM, "706.5");
  key(Qt::Key_Tab);
  chooseFromMenu(traceMenu().MenuTraceAxialOblique);
  EXPECT_NEAR(stored("Design nm", kSinglet).number(), 706.5, 1e-4);
  struct Case {
    const char* line;
    double n, nm;
  };
  for (const Case& c : {Case{"643.8", kBk7C1, 643.8}, Case{"587.6", kBk7d, 587.6}}) {
    SCOPED_TRACE(c.line);
    pickDesignNm(c.line);
    chooseFromMenu(traceMenu().MenuTraceAxialOblique);
    const double tolerance = SingletMarginalTolerance(c.n, c.nm);
    EXPECT_NEAR(shown(ReadOut::MarginalSphericalTolerance), tolerance, 0.0002);
    EXPECT_NEAR(shown(ReadOut::ZonalSphericalTolerance), 1.5 * tolerance, 0.0003);
  }
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
}

// 550 typed and left with Tab, an angle typed, then Ctrl+S or File > Exit answered Yes: the file
// holds 550 and the focal length at 550 of the stored surfaces.
class SaveAfterTypedWavelength : public DesignWavelengthWindow {
 protected:
  void check(bool exit) {
    const double at550 = AchromatFocalLengthAt(550);
    ASSERT_GT(std::fabs(at550 - AchromatFocalLengthAt(587.6)), 0.02);  // the fault would show
    openOn(kAchromat, false);
    typeInto(objectRow().ComboDesignNM, "550");
    key(Qt::Key_Tab);
    typeInto(objectRow().TextObjectAngle, "2");
    key(Qt::Key_Tab);
    ASSERT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
    std::unique_ptr<db::Database> file;
    if (exit) {
      dialogs.queueMsgBox(vbYes);  // exit
      dialogs.queueMsgBox(vbYes);  // and save the edits
      chooseFromMenu(fileMenu().MenuFileExit);
      ASSERT_TRUE(state.app.Ended);
      file = db::Database::open(state.app.DataPath + "/Velmora_data.lgf");
    } else {
      QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
      for (int k = 0; k < 5; ++k) QApplication::processEvents();
      EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
    }
    const auto read = [&](const char* column) {
      const QString sql = QStringLiteral("SELECT [%1] FROM [Rx] WHERE RxName = ?").arg(column);
      return (file ? file->scalar(sql, {kAchromat}) : state.app.ProgramDb->scalar(sql, {kAchromat})).number();
    };
    EXPECT_NEAR(read("Design nm"), 550, 1e-4);
    EXPECT_NEAR(read("Object Angle"), 2, 1e-9);
    EXPECT_NEAR(read("Design FL"), at550, 0.002);
    EXPECT_NEAR(read("RelF"), at550, 0.002);
  }
};

TEST_F(SaveAfterTypedWavelength, ByCtrlS) { check(false); }
TEST_F(SaveAfterTypedWavelength, ByExit) { check(true); }

// On the trace display, 700 typed and left with Tab, then Trace > Axial & Oblique: the file holds
// 700 and the focal length at 700 of the stored surfaces, with no save.
TEST_F(DesignWavelengthWindow, ATypedWavelengthTracedOnTheTraceDisplayStoresItsFocalLength) {
  openOn(kAchromat, false);
  chooseFromMenu(traceMenu().MenuTraceAxialOblique);
  typeInto(objectRow().ComboDesignNM, "700");
  key(Qt::Key_Tab);
  chooseFromMenu(traceMenu().MenuTraceAxialOblique);
  EXPECT_NEAR(stored("Design nm", kAchromat).number(), 700, 1e-4);
  const double at700 = AchromatFocalLengthAt(700);
  EXPECT_NEAR(stored("Design FL", kAchromat).number(), at700, 0.002);
  EXPECT_NEAR(shown(ReadOut::FocalLength), at700, 0.002);
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
}

}  // namespace
}  // namespace vm
