// The rows of the main window's menus together, in menu-bar order: each menu makes its own items
// from its table (app/file_menu.cpp, ...).
#include "app/edit_menu.h"
#include "app/file_menu.h"
#include "app/help_menu.h"
#include "app/main_form.h"
#include "app/plot_menu.h"
#include "app/hidden_menus.h"
#include "app/trace_menu.h"
#include "app/view_menu.h"

namespace vm::app {

std::vector<forms::CommandRow<MainForm>> MainForm::menuRows() {
  std::vector<forms::CommandRow<MainForm>> rows;
  for (const auto menu : {FileMenu::rows(), EditMenu::rows(), ViewMenu::rows(), TraceMenu::rows(),
                          PlotMenu::rows(), HelpMenu::rows(), HiddenMenus::rows()})
    rows.insert(rows.end(), menu.begin(), menu.end());
  return rows;
}

}  // namespace vm::app
