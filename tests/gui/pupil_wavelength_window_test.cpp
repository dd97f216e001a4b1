// A design wavelength chosen in the real window, offscreen, while a pupil plot or the trace
// display is shown: the pupil plot drawn again is the plot a fresh trace at the new wavelength
// gives, read-outs included, and the printed report names the wavelength its numbers were
// traced at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "app/file_menu_items.h"
#include "app/object_boxes.h"
#include "app/plot_menu_items.h"
#include "app/read_out_boxes.h"
#include "app/trace_menu_items.h"
#include "app/program_db.h"
#include "optics/read_outs.h"
#include "optics/trace_state.h"
#include "platform/canvas.h"
#include "platform/vb.h"
#include "support/drawn_items.h"
#include "support/main_window_widgets.h"
#include "support/qt_print.h"
#include "support/table_dump.h"
#include "support/temp_folder.h"

namespace vm {
namespace {

const QString kLens = "AC254-100-A Achromat";

// Thorlabs AC254-100-A (R 62.75 / -45.71 / -128.23, 4 and 2.5 thick, N-BK7 and SF5) with its
// object 500 in front: the paraxial image distance behind the last surface by n'/l' - n/l =
// (n' - n)/R surface by surface, with Schott's catalogue indices.
double ParaxialImageDistance(double nBk7, double nSf5) {
  struct Step {
    double n, n2, r, thickness;
  } const steps[] = {{1, nBk7, 62.75, 4}, {nBk7, nSf5, -45.71, 2.5}, {nSf5, 1, -128.23, 0}};
  double l = -500, image = 0;
  for (const Step& s : steps) {
    image = s.n2 / ((s.n2 - s.n) / s.r + s.n / l);
    l = image - s.thickness;
  }
  return image;
}
const double kImageD = ParaxialImageDistance(1.51680, 1.67270);  // 587.6 nm (d)
const double kImageC = ParaxialImageDistance(1.51432, 1.66661);  // 656.3 nm (C)

// The same lens's focal length at 486.1 nm (F), by a paraxial y-nu trace of a ray from infinity:
// nu' = nu - y (n' - n)/R at each surface, y' = y + t nu'/n' between them, f = -y1/nu'.
double FocalLength(double nBk7, double nSf5) {
  const double r[] = {62.75, -45.71, -128.23}, t[] = {4, 2.5}, n[] = {1, nBk7, nSf5, 1};
  double y = 1, nu = 0;
  for (int k = 0; k < 3; ++k) {
    nu -= y * (n[k + 1] - n[k]) / r[k];
    if (k < 2) y += t[k] * nu / n[k + 1];
  }
  return -1 / nu;
}
const double kFocalLengthF = FocalLength(1.52238, 1.68749);  // about 100.023

class PupilWavelengthWindow : public ::testing::Test, public test::MainWindowWidgets {
 protected:
  void SetUp() override {
    openOn(kLens, false);
    if (HasFatalFailure()) return;
    typeInto(objectRow().TextObjectDistance, "-500");
    typeInto(objectRow().TextObjectHeight, "5");
    ASSERT_EQ(objectRow().TextObjectDistance.text(), "-500");
    ASSERT_EQ(objectRow().TextObjectHeight.text(), "5");
    dialogs.clear();
  }
  // What the cases reach of the window, as narrow views.
  app::ObjectBoxes objectRow() { return *form; }
  app::ReadOutBoxes readOuts() { return *form; }
  app::FileMenuItems fileMenu() { return *form; }
  app::TraceMenuItems traceMenu() { return *form; }
  app::PlotMenuItems plotMenu() { return *form; }
  // A click into the box, its text replaced key by key, and Tab.
  void typeInto(forms::Control& c, const QString& text) {
    typeIntoBox(c, text);
    key(Qt::Key_Tab);
  }
  // The entry of the design-wavelength box whose caption starts with `nm`, picked from its list
  // with the mouse.
  void pickDesignNm(const QString& nm) {
    auto* combo = qobject_cast<QComboBox*>(window->widgetFor(&objectRow().ComboDesignNM));
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(test::PickFromList(combo, nm)) << nm.toStdString();
    ASSERT_TRUE(objectRow().ComboDesignNM.text().trimmed().startsWith(nm))
        << objectRow().ComboDesignNM.text().toStdString();
  }
  // The shown paraxial image distance.
  double shownImageDistance() {
    return Val(qobject_cast<QLineEdit*>(window->widgetFor(&readOuts().readOutBox(ReadOut::ParaxialL)))->text());
  }
  QStringList drawnPlot() { return test::DescribedItems(plot.drawn()); }
};

TEST_F(PupilWavelengthWindow, APupilPlotRedrawnAtANewWavelengthIsTheFreshPlotAtIt) {
  for (forms::MenuItem* plotItem : {&plotMenu().MenuPlotHTanU, &plotMenu().MenuPlotHL}) {
    SCOPED_TRACE(plotItem->name().toStdString());
    pickDesignNm("587.6");
    chooseFromMenu(traceMenu().MenuTraceAxialOblique);
    EXPECT_NEAR(shownImageDistance(), kImageD, 0.005);
    chooseFromMenu(*plotItem);
    const QStringList atD = drawnPlot();
    ASSERT_FALSE(atD.isEmpty());

    pickDesignNm("656.3");
    const QStringList redrawn = drawnPlot();
    const double redrawnImage = shownImageDistance();
    EXPECT_NEAR(redrawnImage, kImageC, 0.005);

    chooseFromMenu(traceMenu().MenuTraceAxialOblique);
    EXPECT_EQ(shownImageDistance(), redrawnImage);
    chooseFromMenu(*plotItem);
    EXPECT_EQ(redrawn, drawnPlot());
    EXPECT_NE(redrawn, atD);
    EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
  }
}

// On the trace display a wavelength picked from the list is traced but not stored: the page's
// header names the traced one, and the data file keeps the stored one.
TEST_F(PupilWavelengthWindow, ThePrintedHeaderNamesTheWavelengthTracedAt) {
  chooseFromMenu(traceMenu().MenuTraceAxialOblique);
  pickDesignNm("486.1");
  test::TempFolder out;
  state.app.printer = std::make_unique<Printer>();
  dialogs.clear();
  dialogs.queuePrinter(ScriptedDialogs::PrinterAnswer{1, vbPRORPortrait, out.file("ac254.pdf")});
  chooseFromMenu(fileMenu().MenuFilePrint);
  ASSERT_EQ(state.app.printer->documents(), QStringList{out.file("ac254.pdf")});
  QStringList header;
  for (const DrawnItem& it : state.app.printer->drawn())
    if (it.kind == DrawnItem::Kind::Text && it.text.contains("Design nm:")) header << it.text.trimmed();
  ASSERT_EQ(header.size(), 1) << header.join('|').toStdString();
  EXPECT_TRUE(header[0].startsWith("Design nm: 486.1 ")) << header[0].toStdString();
  // The focal length beside it is the one at 486.1 too, not the stored one at 587.6 (100.070).
  QStringList fl;
  for (const DrawnItem& it : state.app.printer->drawn())
    if (it.kind == DrawnItem::Kind::Text && it.text.trimmed().startsWith("FL (mm): ")) fl << it.text.trimmed();
  ASSERT_EQ(fl.size(), 1) << fl.join('|').toStdString();
  EXPECT_NEAR(Val(fl[0].mid(9)), kFocalLengthF, 0.005) << fl[0].toStdString();
  EXPECT_EQ(state.app.ProgramDb->scalar("SELECT [Design nm] FROM [Rx] WHERE RxName = ?", {kLens}).toDouble(), 587.6);
}

}  // namespace
}  // namespace vm
