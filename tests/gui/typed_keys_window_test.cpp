// The window tests' typed keys, and the texts they type into a box, where no widget has the
// keyboard focus (on a real X server the focus comes back from a closed modal box only a moment
// later): the test that typed the key fails, naming the key, and the test program goes on
// instead of ending on Qt's own assertion.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "app/object_boxes.h"
#include "support/main_window_widgets.h"

namespace vm {
namespace {

// EXPECT_NONFATAL_FAILURE's statement reaches no local variable: the window it types into is here.
test::MainWindowWidgets* typing = nullptr;

TEST(TypedKeysWindow, AKeyThatFindsNoFocusFailsTheTestNamingTheKey) {
  test::MainWindowWidgets w;
  w.open();
  w.window->hide();
  if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
  ASSERT_EQ(QApplication::focusWidget(), nullptr);
  typing = &w;
  EXPECT_NONFATAL_FAILURE(typing->key(Qt::Key_Tab), "No widget has the keyboard focus for the key Tab");
  EXPECT_NONFATAL_FAILURE(typing->key(QChar('7')), "No widget has the keyboard focus for the key 7");
  typing = nullptr;
}

// A box's text typed where no widget takes the focus (the window hidden): the test fails at the
// first key, naming it, and types no more.
TEST(TypedKeysWindow, TextTypedIntoABoxThatGetsNoFocusFailsTheTestNamingTheFirstKey) {
  test::MainWindowWidgets w;
  w.open();
  w.window->hide();
  if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
  ASSERT_EQ(QApplication::focusWidget(), nullptr);
  typing = &w;
  EXPECT_NONFATAL_FAILURE(typing->typeIntoBox(app::ObjectBoxes(*typing->form).TextObjectAngle, "7"),
                          "No widget has the keyboard focus for the key End");
  typing = nullptr;
  EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

}  // namespace
}  // namespace vm
