#pragma once
// The main window loaded as the program starts it, on a fresh data folder, and shown as a real
// window (offscreen in the tests), with scripted dialogs and the gui's error barrier:
//
//   test::RealMainWindow w;                 // Large layout on a 1920 x 1080 screen
//   ASSERT_TRUE(w.loaded());
//   QTest::mouseClick(w.window->widgetFor(&w.form->CommandExpand), Qt::LeftButton);
#include <memory>

#include "app/app_state.h"
#include "app/layout_preset.h"
#include "app/main_form.h"
#include "gui/error_barrier.h"
#include "gui/form_window.h"
#include "platform/canvas.h"
#include "platform/scripted_dialogs.h"
#include "support/data_folder.h"

namespace vm::test {

class RealMainWindow {
 public:
  explicit RealMainWindow(app::LayoutSize size = app::LayoutSize::Large);
  ~RealMainWindow();
  RealMainWindow(const RealMainWindow&) = delete;
  RealMainWindow& operator=(const RealMainWindow&) = delete;

  // False when the load ended the program (its messages are in dialogs).
  bool loaded() const { return window != nullptr; }

  DataFolder folder;
  ScriptedDialogs dialogs;
  AppState state{dialogs};
  gui::ErrorBarrier barrier{dialogs};
  Canvas plot;
  std::unique_ptr<MainForm> form;
  std::unique_ptr<gui::FormWindow> window;
};

}  // namespace vm::test
