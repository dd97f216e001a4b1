// The Help menu and View > Defaults of the main window.
#include "app/form_host.h"
#include "app/frm_about.h"
#include "app/frm_defaults.h"
#include "app/main_form.h"
#include "app/shell_open.h"

namespace vm::app {

namespace {
void openHelpPage(AppState& st, const QString& page) {
  ShellOpen(st, app::HelpFolderPath(st) + u'/' + page);
}
}  // namespace

void MainForm::MenuHelpAbout_Click() {
  app::FrmAbout about(state);
  app::ShowModal(state, about, this);
}

void MainForm::MenuHelpPrimer_Click() { openHelpPage(state, QStringLiteral("pri.htm")); }
void MainForm::MenuHelpTutorial_Click() { openHelpPage(state, QStringLiteral("tut.htm")); }
void MainForm::MenuHelpDocumentation_Click() { openHelpPage(state, QStringLiteral("doc.htm")); }

void MainForm::MenuViewOptionsReset_Click() { app::ShowDefaultsDialog(state, *this); }

}  // namespace vm::app
