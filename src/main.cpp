#include <QApplication>

#include "app/app_state.h"
#include "app/main_form.h"
#include "gui/form_window.h"
#include "gui/qt_dialogs.h"
#include "gui/qt_form_host.h"
#include "platform/canvas.h"

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  qapp.setApplicationName("Velmora");

  // Until the start procedure runs here: the main window in its Large layout, without data.
  vm::AppState state;
  vm::gui::QtDialogs dialogs;
  state.dialogs = &dialogs;
  vm::gui::QtFormHost formHost;
  state.shell.formHost = &formHost;
  vm::MainForm form(state, vm::app::LayoutSize::Large);
  vm::Canvas plot;
  if (!form.Plot.canvas()) form.Plot.setCanvas(&plot);
  form.Plot.canvas()->setBackColor(form.Plot.backColor());
  vm::gui::FormWindow window(form);
  dialogs.setParent(&window);
  window.showFilling();  // the Large layout is always maximised
  return qapp.exec();
}
