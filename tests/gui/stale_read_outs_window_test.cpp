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

#include "app/object_boxes.h"
#include "app/read_out_boxes.h"
#include "app/trace_menu_items.h"
#include "app/view_menu_items.h"
#include "optics/read_outs.h"
#include "platform/vb.h"
#include "support/main_window_widgets.h"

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

}  // namespace
}  // namespace vm
