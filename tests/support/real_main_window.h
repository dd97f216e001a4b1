#pragma once
// The base of a test of the real main window, offscreen: a fresh data folder opened as the
// program opens it, scripted dialogs, the Large layout loaded on a 1920 x 1080 screen with its
// drawing on a canvas of its own, shown in its Qt window (gui::FormWindow) and active.
//
//   class MyWindowTest : public test::RealMainWindowTest {
//     void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartMainWindow()); ... }
//   };
#include <gtest/gtest.h>

#include <memory>

#include "app/app_state.h"
#include "app/main_form.h"
#include "gui/error_barrier.h"
#include "gui/form_window.h"
#include "platform/canvas.h"
#include "platform/scripted_dialogs.h"
#include "support/data_folder.h"

class QTableView;

namespace vm::test {

class RealMainWindowTest : public ::testing::Test {
 protected:
  // Loads and shows the window; fails the test when the load ended the program.
  void StartMainWindow();
  void TearDown() override;
  // The list's row of a prescription, -1 when it has none.
  int rowOf(const QString& name) const;
  QTableView* listView() const;

  DataFolder folder;
  ScriptedDialogs dialogs;
  AppState state{dialogs};
  gui::ErrorBarrier barrier{dialogs};
  Canvas plot;
  std::unique_ptr<MainForm> form;
  std::unique_ptr<gui::FormWindow> window;
};

}  // namespace vm::test
