// The Help menu's rows: what each item shows, the menu it sits in, its design state and the
// command its Click runs. In menu order; a menu comes before its items. Caption "-" is a
// separator.
#include "app/help_menu.h"

#include "app/help_commands.h"
#include "app/main_form.h"

namespace vm::app {

namespace {

using forms::kPlain;

const forms::CommandRow<MainForm> kRows[] = {
    {"MenuHelp", "        &Help", "", nullptr, kPlain, nullptr},
    {"MenuHelpAbout", "&About Velmora", "", "MenuHelp", kPlain, ShowAboutBox},
    {"MenuHelpPrimer", "&Primer", "", "MenuHelp", kPlain, OpenPrimer},
    {"MenuHelpTutorial", "&Tutorial", "", "MenuHelp", kPlain, OpenTutorial},
    {"MenuHelpDocumentation", "&Documentation", "Shift+F1", "MenuHelp", kPlain, OpenDocumentation},
};

}  // namespace

std::span<const forms::CommandRow<MainForm>> HelpMenu::rows() { return kRows; }

HelpMenu::HelpMenu(MainForm& window) : items_(window, window, rows()) {}

HelpMenu& HelpMenuOf(MainForm& window) { return window.helpMenu(); }

}  // namespace vm::app
