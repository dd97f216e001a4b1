// The read-outs of the trace display in the real window, offscreen, after the object or the design
// wavelength is changed by typing: they never show the numbers of the object or wavelength traced
// before. They are blank until the next Trace > Axial & Oblique, which shows those of the new
// one; the image distances expected are computed here by a paraxial trace.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "app/main_grids.h"
#include "app/object_boxes.h"
#include "app/plot_boxes.h"
#include "app/plot_menu_items.h"
#include "app/read_out_boxes.h"
#include "app/trace_menu_items.h"
#include "app/view_menu_items.h"
#include "display/drawing_state.h"
#include "optics/read_outs.h"
#include "platform/canvas.h"
#include "platform/vb.h"
#include "support/main_window_widgets.h"
#include "support/table_dump.h"

namespace vm {
namespace {

const QString kLens = "AC254-100-A Achromat";

// Thorlabs AC254-100-A (R 62.75 / -45.71 / -128.23, 4 and 2.5 thick, N-BK7 and SF5) with its
// object at `object` (negative: in front; -infinity for a far object): the paraxial image distance
// behind the last surface by n'/l' - n/l = (n' - n)/R surface by surface, with Schott's indices.
double ParaxialImageDistance(double nBk7, double nSf5, double object) {
  struct Step {
    double n, n2, r, thickness;
  } const steps[] = {{1, nBk7, 62.75, 4}, {nBk7, nSf5, -45.71, 2.5}, {nSf5, 1, -128.23, 0}};
  double l = object, image = 0;
  for (const Step& s : steps) {
    image = s.n2 / ((s.n2 - s.n) / s.r + s.n / l);
    l = image - s.thickness;
  }
  return image;
}
constexpr double kFar = -std::numeric_limits<double>::infinity();
constexpr double kBk7D = 1.51680, kSf5D = 1.67270;    // 587.6 nm (d)
constexpr double kBk7C = 1.514322, kSf5C = 1.666610;  // 656.3 nm (C)

class StaleReadOutsWindow : public ::testing::Test {
 public:  // the cases' steps reach the window through the fixture
  std::unique_ptr<test::MainWindowWidgets> w;

  // What the cases reach of the window, as narrow views.
  app::ObjectBoxes objectRow() { return *w->form; }
  app::ReadOutBoxes readOuts() { return *w->form; }
  app::TraceMenuItems traceMenu() { return *w->form; }
  app::ViewMenuItems viewMenu() { return *w->form; }
  app::PlotMenuItems plotMenu() { return *w->form; }
  app::PlotBoxes plotBoxes() { return *w->form; }
  app::MainGrids grids() { return *w->form; }
  // A click into the box, its text replaced key by key, and the key that ends the typing.
  void typeInto(QLineEdit* box, const QString& text, Qt::Key end) {
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box, Qt::LeftButton);
    w->key(Qt::Key_End);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ShiftModifier);
    w->keys(text);
    w->key(end);
  }
  QLineEdit* lineOf(forms::Control& c) { return qobject_cast<QLineEdit*>(w->window->widgetFor(&c)); }
  QLineEdit* designBox() {
    auto* combo = qobject_cast<QComboBox*>(w->window->widgetFor(&objectRow().ComboDesignNM));
    return combo ? combo->lineEdit() : nullptr;
  }
  QString shown(ReadOut r) { return lineOf(readOuts().readOutBox(r))->text(); }
  // Each read-out as the window shows it: its text and its colour.
  QStringList shownWithColours() {
    QStringList out;
    for (int k = 0; k < optics::kReadOutCount; ++k) {
      const auto r = static_cast<ReadOut>(k);
      out << shown(r) + " on " + QString::number(readOuts().readOutBox(r).backColor());
    }
    return out;
  }
  // Every read-out box that shows a text, by its read-out number.
  QStringList shownReadOuts() {
    QStringList out;
    for (int k = 0; k < optics::kReadOutCount; ++k)
      if (!shown(static_cast<ReadOut>(k)).isEmpty()) out << QString::number(k) + ": " + shown(static_cast<ReadOut>(k));
    return out;
  }
};

TEST_F(StaleReadOutsWindow, AChangedObjectOrWavelengthBlanksTheReadOutsUntilItIsTraced) {
  using T = StaleReadOutsWindow;
  struct Case {
    const char* what;
    std::function<void(T&)> change;
    double imageDistance;  // Paraxial l' of the next trace
  };
  const Case cases[] = {
      {"Obj Dist typed, Enter",
       [](T& t) { t.typeInto(t.lineOf(t.objectRow().TextObjectDistance), "-500", Qt::Key_Return); },
       ParaxialImageDistance(kBk7D, kSf5D, -500)},
      {"Obj Dist typed, Enter, View > Refresh",
       [](T& t) {
         t.typeInto(t.lineOf(t.objectRow().TextObjectDistance), "-500", Qt::Key_Return);
         t.w->chooseFromMenu(t.viewMenu().MenuViewRefresh);
       },
       ParaxialImageDistance(kBk7D, kSf5D, -500)},
      {"Obj Dist typed, Tab",
       [](T& t) { t.typeInto(t.lineOf(t.objectRow().TextObjectDistance), "-300", Qt::Key_Tab); },
       ParaxialImageDistance(kBk7D, kSf5D, -300)},
      {"656.3 typed, View > Refresh",
       [](T& t) {
         t.typeInto(t.designBox(), "656.3", Qt::Key_Return);
         t.w->chooseFromMenu(t.viewMenu().MenuViewRefresh);
       },
       ParaxialImageDistance(kBk7C, kSf5C, kFar)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.reset();
    w = std::make_unique<test::MainWindowWidgets>();
    w->openOn(kLens, false);
    if (HasFatalFailure()) return;
    w->chooseFromMenu(traceMenu().MenuTraceAxialOblique);
    ASSERT_NEAR(Val(shown(ReadOut::ParaxialL)), ParaxialImageDistance(kBk7D, kSf5D, kFar), 0.002);

    c.change(*this);
    if (HasFatalFailure()) return;
    EXPECT_EQ(shownReadOuts(), QStringList{});

    w->chooseFromMenu(traceMenu().MenuTraceAxialOblique);
    EXPECT_NEAR(Val(shown(ReadOut::ParaxialL)), c.imageDistance, 0.002);
    EXPECT_TRUE(w->dialogs.calls().empty()) << w->dialogs.messages().join("|").toStdString();
  }
}

// A setting changed after a trace (the zone, the red or blue line, the design wavelength, a
// radius), with the read-outs and a plot on show: each read-out then shown, text and colour, is
// the one a fresh trace gives, or blank and neutral; the plot is taken off the screen.
TEST_F(StaleReadOutsWindow, WhatIsShownAfterASettingChangesIsOfTheFreshTraceOrBlank) {
  using T = StaleReadOutsWindow;
  struct Case {
    const char* what;
    bool plot;  // H' - TanU' shown when the setting changes
    std::function<void(T&)> change;
  };
  const QString neutral = QString::number(vbButtonFace);
  const Case cases[] = {
      {"zone 0.5 typed, Tab", false, [](T& t) { t.typeInto(t.lineOf(t.objectRow().TextZone), "0.5", Qt::Key_Tab); }},
      {"706.5 chosen as the red line", false,
       [](T& t) { t.w->chooseFromMenu(t.traceMenu().MenuViewOptionsHydrogenRed[8]); }},
      {"435.8 chosen as the blue line", false,
       [](T& t) { t.w->chooseFromMenu(t.traceMenu().MenuViewOptionsCadmiumBlue[3]); }},
      {"486.1 typed, Tab, over H' - TanU'", true,
       [](T& t) { t.typeInto(t.designBox(), "486.1", Qt::Key_Tab); }},
      {"a radius typed over H' - TanU'", true,
       [](T& t) {
         test::ClickCell(t.w->grid, 0, 6);  // surface 1's Rc
         t.w->keys("70");
         t.w->key(Qt::Key_Tab);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.reset();
    w = std::make_unique<test::MainWindowWidgets>();
    w->openOn(kLens, false);
    if (HasFatalFailure()) return;
    typeInto(designBox(), "656.3", Qt::Key_Return);
    w->chooseFromMenu(traceMenu().MenuTraceAxialOblique);
    if (c.plot) {
      w->chooseFromMenu(plotMenu().MenuPlotHTanU);
      ASSERT_TRUE(w->window->widgetFor(&plotBoxes().HiYAxisLabel)->isVisible());
    }
    const QStringList before = shownWithColours();
    ASSERT_NEAR(Val(shown(ReadOut::ParaxialL)), ParaxialImageDistance(kBk7C, kSf5C, kFar), 0.002);
    w->dialogs.clear();

    c.change(*this);
    if (HasFatalFailure()) return;
    const QStringList after = shownWithColours();
    if (c.plot) {
      EXPECT_FALSE(w->window->widgetFor(&plotBoxes().HiYAxisLabel)->isVisible());
      EXPECT_FALSE(w->window->widgetFor(&plotBoxes().YAxisLabel)->isVisible());
    }

    w->chooseFromMenu(traceMenu().MenuTraceAxialOblique);
    const QStringList fresh = shownWithColours();
    EXPECT_NE(fresh, before);  // the change is one the read-outs show
    for (int k = 0; k < optics::kReadOutCount; ++k) {
      if (after[k] != " on " + neutral) {
        EXPECT_EQ(after[k], fresh[k]) << "read-out " << k;
      }
    }
    EXPECT_TRUE(w->dialogs.calls().empty()) << w->dialogs.messages().join("|").toStdString();
  }
}

// The rays Trace > Axial & Oblique drew over the lens are shown results too: a setting changed
// after the trace takes them off with the read-outs, and the trace display shows the lens as
// View > Refresh draws it there, without rays.
TEST_F(StaleReadOutsWindow, TheRaysDrawnGoWithTheReadOutsWhenASettingChanges) {
  using T = StaleReadOutsWindow;
  struct Case {
    const char* what;
    QString lens;
    bool grid;  // the surface grid shown before the trace
    std::function<void(T&)> change;
  };
  const Case cases[] = {
      {"zone 0.5 typed, Tab", "Double Gauss f/3 100mm", false,
       [](T& t) { t.typeInto(t.lineOf(t.objectRow().TextZone), "0.5", Qt::Key_Tab); }},
      {"a medium typed, Enter", kLens, true,
       [](T& t) {
         test::ClickCell(t.w->grid, 1, 3);  // surface 2's Medium
         t.w->keys("f2");
         t.w->key(Qt::Key_Return);
       }},
  };
  // The lines of the rays at 587.6 nm (orange) on the Plot.
  const auto rays = [](T& t) {
    int orange = 0;
    for (const DrawnItem& it : t.plotBoxes().Plot.canvas()->drawn())
      if (it.kind == DrawnItem::Kind::Line && it.colour == RGB(255, 127, 2)) ++orange;
    return orange;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.reset();
    w = std::make_unique<test::MainWindowWidgets>();
    w->openOn(c.lens, false);
    if (HasFatalFailure()) return;
    if (c.grid) w->expandSurfaceGrid();
    w->chooseFromMenu(traceMenu().MenuTraceAxialOblique);
    ASSERT_FALSE(shown(ReadOut::ParaxialL).isEmpty());
    ASSERT_GT(rays(*this), 0);
    const size_t drawnBefore = plotBoxes().Plot.canvas()->drawn().size();

    c.change(*this);
    if (HasFatalFailure()) return;
    EXPECT_EQ(shownReadOuts(), QStringList{});
    // The lens is still drawn, on the trace display, without the rays.
    EXPECT_TRUE(w->state.drawing.Screen.blackTraceDisplay());
    EXPECT_EQ(rays(*this), 0);
    EXPECT_GT(plotBoxes().Plot.canvas()->drawn().size(), 0u);
    EXPECT_LT(plotBoxes().Plot.canvas()->drawn().size(), drawnBefore);
    EXPECT_TRUE(w->dialogs.calls().empty()) << w->dialogs.messages().join("|").toStdString();
  }
}

}  // namespace
}  // namespace vm
