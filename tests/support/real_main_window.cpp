/*
 * Starts the program's main window for a test in the order the program needs: screen and data
 * paths, the program database, the form with its plot canvas, then the load. Only after that is
 * the Qt window built around the form, sized to its controls, shown and activated.
 */
#include "support/real_main_window.h"

#include <QApplication>
#include <QMenuBar>
#include <QTableView>

#include "app/program_db.h"
#include "platform/screen_info.h"

namespace vm::test {

void RealMainWindowTest::StartMainWindow() {
  state.app.screen = ScreenInfo::fromPixels(1920, 1080);
  app::SetDataPaths(state);
  app::OpenProgramDb(state);
  form = std::make_unique<MainForm>(state, app::LayoutSize::Large);
  // Set before load(); TearDown clears it once the window is destroyed.
  state.app.mainForm = form.get();
  state.app.PlotAspect = form->preset.PlotAspect;
  plot.setBackColor(form->Plot.backColor());  // white, as the start gives the program's drawing
  form->Plot.setCanvas(&plot);
  form->load();
  // A failed assert returns only from this method, hence the ASSERT_NO_FATAL_FAILURE shown in the
  // header; the failure text lists the dialogs' messages.
  ASSERT_FALSE(state.app.Ended) << dialogs.messages().join("|").toStdString();
  window = std::make_unique<gui::FormWindow>(*form, barrier);
  const QSize extent = window->controlsExtent();
  // Sized to the controls plus the menu bar's height, with 4 pixels to spare each way.
  window->resize(extent.width() + 4, extent.height() + window->menuBar()->sizeHint().height() + 4);
  window->show();
  window->activateWindow();
  QApplication::processEvents();
}

void RealMainWindowTest::TearDown() {
  window.reset();
  state.app.mainForm = nullptr;
}

int RealMainWindowTest::rowOf(const QString& name) const {
  // The first row whose first cell equals the name wins.
  for (int r = 0; r < form->GridListing.rowCount(); ++r)
    if (form->GridListing.cellValue(r, 0).toString() == name) return r;
  return -1;
}

QTableView* RealMainWindowTest::listView() const {
  return qobject_cast<QTableView*>(window->widgetFor(&form->GridListing));
}

}  // namespace vm::test
