#include "support/main_window_widgets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>

#include "app/program_db.h"
#include "platform/screen_info.h"

namespace vm::test {

void MainWindowWidgets::open() {
  state.app.screen = ScreenInfo::fromPixels(1920, 1080);
  app::SetDataPaths(state);
  app::OpenProgramDb(state);
  form = std::make_unique<MainForm>(state, app::LayoutSize::Large);
  state.app.mainForm = form.get();
  state.app.PlotAspect = form->preset.PlotAspect;
  form->Plot.setCanvas(&plot);
  form->load();
  ASSERT_FALSE(state.app.Ended) << dialogs.messages().join("|").toStdString();
  window = std::make_unique<gui::FormWindow>(*form, barrier);
  const QSize extent = window->controlsExtent();
  window->resize(extent.width() + 4, extent.height() + window->menuBar()->sizeHint().height() + 4);
  window->show();
  window->activateWindow();
  QApplication::processEvents();
}

MainWindowWidgets::~MainWindowWidgets() {
  window.reset();
  state.app.mainForm = nullptr;
}

}  // namespace vm::test
