// The program: builds the application and runs the start procedure Main, which shows the
// start-up window and then the main window; the program lives in the main window's handlers
// until File > Exit (or closing the window) ends it.
#include <QApplication>
#include <QCursor>
#include <memory>
#include <vector>

#include "app/app_state.h"
#include "app/frm_splash.h"
#include "app/program_control.h"
#include "app/shell_open.h"
#include "app/stale_things.h"
#include "gui/form_window.h"
#include "gui/qt_dialogs.h"
#include "gui/qt_form_host.h"
#include "platform/screen_info.h"

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  qapp.setApplicationName("Velmora");
  // The program ends by its own End (File > Exit), never because a window went away.
  qapp.setQuitOnLastWindowClosed(false);

  vm::gui::QtDialogs dialogs;
  vm::AppState state(dialogs);
  state.app.screen = vm::primaryScreenInfo();
  // Every call of the gui into the form models: an error that leaves one is shown, and the
  // program goes on.
  vm::gui::ErrorBarrier barrier(dialogs);
  // After each user event: what is shown or armed and no longer matches its inputs is blanked
  // or ended.
  barrier.setAfterOutermost([&] { vm::app::EndWhatIsStaleAfterEvent(state); });
  vm::gui::QtFormHost formHost(barrier);  // shows the dialogs the handlers open
  state.shell.formHost = &formHost;

  // Declared after the state, so the windows go before the form models they show.
  std::vector<std::unique_ptr<vm::gui::FormWindow>> windows;
  state.app.makeView = [&](vm::forms::Form& form) {
    windows.push_back(std::make_unique<vm::gui::FormWindow>(form, barrier));
    dialogs.setParent(windows.back().get());
  };
  state.app.onMousePointer = [](int16_t pointer) {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    if (pointer == vm::app::vbHourglass) QApplication::setOverrideCursor(Qt::WaitCursor);
  };
  state.app.onEnd = [] { QCoreApplication::exit(0); };

  barrier.run([&] { vm::app::Main(state); });
  if (state.app.Ended || !state.app.mainForm) return 0;
  return qapp.exec();
}
