// A click on another control while a box holds a value it refuses, in the real window offscreen
// with real modal boxes: the box keeps the focus and the click does nothing where it was aimed
// (the list stays on the prescription shown, the surface table stays folded), one message.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/main_grids.h"
#include "app/object_boxes.h"
#include "catalogue/catalogue_state.h"
#include "support/main_window_widgets.h"
#include "support/table_dump.h"

namespace vm {
namespace {

const QString kLens = QStringLiteral("LA1509 Plano-Convex");
const QString kOther = QStringLiteral("Cooke Triplet f/4 50mm");
const QString kAngleRefused = QStringLiteral("Magnitude of object angle must be less than 90 degrees.");

class RefusedClickWindow : public ::testing::Test, protected test::MainWindowWidgets {
 protected:
  void SetUp() override {
    openOn(kLens, false);
    dialogs.showBoxes(true);
  }
  // What the cases reach of the window, as narrow views.
  app::MainGrids grids() { return *form; }
  app::ObjectBoxes objectRow() { return *form; }
  // 95 typed into the angle box, which refuses it as the focus leaves.
  void typeRefusedAngle() {
    auto* angle = qobject_cast<QLineEdit*>(window->widgetFor(&objectRow().TextObjectAngle));
    ASSERT_NE(angle, nullptr);
    QTest::mouseClick(angle, Qt::LeftButton);
    QApplication::processEvents();
    QTest::keyClick(angle, Qt::Key_End);
    QTest::keyClick(angle, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClicks(angle, "95");
    QApplication::processEvents();
    ASSERT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
  }
  void settle() {
    for (int k = 0; k < 5; ++k) QApplication::processEvents();
  }
  void expectRefusedOnce() {
    EXPECT_EQ(dialogs.messages(), QStringList{kAngleRefused});
    EXPECT_EQ(dialogs.mostBoxesAtOnce(), 1);
    EXPECT_EQ(qobject_cast<QLineEdit*>(window->widgetFor(&objectRow().TextObjectAngle))->text(), "0");
    EXPECT_TRUE(objectRow().TextObjectAngle.hasFocus());
    EXPECT_EQ(QApplication::focusWidget(), window->widgetFor(&objectRow().TextObjectAngle));
  }
};

TEST_F(RefusedClickWindow, AClickOnAnotherPrescriptionDoesNotChooseIt) {
  typeRefusedAngle();
  if (HasFatalFailure()) return;
  const int row = listRowOf(kOther);
  ASSERT_GE(row, 0);
  test::ClickCell(list, row, 1);
  settle();
  expectRefusedOnce();
  EXPECT_EQ(state.catalogue.CurRxName, kLens);
  EXPECT_EQ(list->currentIndex().row(), listRowOf(kLens));
  EXPECT_EQ(grids().GridListing.row(), listRowOf(kLens));
}

TEST_F(RefusedClickWindow, AClickOnTheExpandButtonDoesNotUnfoldTheSurfaceTable) {
  typeRefusedAngle();
  if (HasFatalFailure()) return;
  auto* expand = qobject_cast<QPushButton*>(window->widgetFor(&grids().CommandExpand));
  ASSERT_NE(expand, nullptr);
  ASSERT_EQ(grids().CommandExpand.caption(), "+");
  QTest::mouseClick(expand, Qt::LeftButton);
  settle();
  expectRefusedOnce();
  EXPECT_EQ(grids().CommandExpand.caption(), "+");
}

}  // namespace
}  // namespace vm
