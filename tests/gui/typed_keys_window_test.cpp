// The window tests' typed keys where no widget has the keyboard focus (on a real X server the
// focus comes back from a closed modal box only a moment later): the test that typed the key
// fails, naming the key, and the test program goes on instead of ending on Qt's own assertion.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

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

}  // namespace
}  // namespace vm
