// The Help menu and View > Defaults of the main window.
#include "app/form_host.h"
#include "app/frm_about.h"
#include "app/frm_defaults.h"
#include "app/help_commands.h"
#include "app/main_form.h"
#include "app/shell_open.h"

namespace vm::app {

namespace {
// Joins the help folder and the page name with a '/' and passes that path to ShellOpen.
void openHelpPage(AppState& st, const QString& page) {
  ShellOpen(st, app::HelpFolderPath(st) + u'/' + page);
}
}  // namespace

// FrmAbout is a local, so it is destroyed when ShowAboutBox returns; ShowModal receives the main
// window along with the dialog.
void ShowAboutBox(MainForm& window) {
  app::FrmAbout about(window.state);
  app::ShowModal(window.state, about, &window);
}

void OpenPrimer(MainForm& window) { openHelpPage(window.state, QStringLiteral("pri.htm")); }
void OpenTutorial(MainForm& window) { openHelpPage(window.state, QStringLiteral("tut.htm")); }
void OpenDocumentation(MainForm& window) { openHelpPage(window.state, QStringLiteral("doc.htm")); }

void MainForm::MenuViewOptionsReset_Click() { app::ShowDefaultsDialog(state, *this); }

}  // namespace vm::app
