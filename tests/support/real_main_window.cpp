#include "support/real_main_window.h"

#include <QApplication>
#include <QMenuBar>

#include "app/program_db.h"
#include "platform/screen_info.h"

namespace vm::test {

RealMainWindow::RealMainWindow(app::LayoutSize size) {
  state.app.screen = ScreenInfo::fromPixels(1920, 1080);
  app::SetDataPaths(state);
  app::OpenProgramDb(state);
  form = std::make_unique<MainForm>(state, size);
  state.app.mainForm = form.get();
  state.app.PlotAspect = form->preset.PlotAspect;
  form->Plot.setCanvas(&plot);
  form->load();
  if (state.app.Ended) return;
  window = std::make_unique<gui::FormWindow>(*form, barrier);
  const QSize extent = window->controlsExtent();
  window->resize(extent.width() + 4, extent.height() + window->menuBar()->sizeHint().height() + 4);
  window->show();
  window->activateWindow();
  QApplication::processEvents();
}

RealMainWindow::~RealMainWindow() {
  window.reset();
  state.app.mainForm = nullptr;
}

}  // namespace vm::test
