// The View menu's rows: what each item shows, the menu it sits in, its design state and the
// command its Click runs. In menu order; a menu comes before its items. Caption "-" is a
// separator.
#include "app/view_menu.h"

#include "app/main_form.h"

namespace vm::app {

namespace {

using F = MainForm;
using forms::kPlain;

// Every row here is plain, so no View item starts checked or disabled, and MenuView alone has a
// null parent. Unlike the Trace table, the Filter and Sort submenus run commands of their own, and
// only the two dividers have none. The shortcut texts are Ctrl+B, F11, F12 and Ctrl+F.
const forms::CommandRow<MainForm> kRows[] = {
    {"MenuView", "    &View       ", "", nullptr, kPlain, RunHandler<&F::MenuView_Click>},
    {"MenuViewvlView", "&vlView", "Ctrl+B", "MenuView", kPlain, RunHandler<&F::MenuViewvlView_Click>},
    {"MenuViewRefresh", "&Refresh", "", "MenuView", kPlain, RunHandler<&F::MenuViewRefresh_Click>},
    {"MenuViewMove", "&Move Rx", "", "MenuView", kPlain, RunHandler<&F::MenuViewMove_Click>},
    {"MenuViewZoomIn", "Zoom &In", "F11", "MenuView", kPlain, RunHandler<&F::MenuViewZoomIn_Click>},
    {"MenuViewZoomOut", "Zoom &Out", "F12", "MenuView", kPlain, RunHandler<&F::MenuViewZoomOut_Click>},
    {"MenuViewOptionsReset", "De&faults", "", "MenuView", kPlain, RunHandler<&F::MenuViewOptionsReset_Click>},
    {"MenuViewDiv2", "-", "", "MenuView", kPlain, nullptr},
    {"MenuViewFilter", "&Filter", "", "MenuView", kPlain, RunHandler<&F::MenuViewFilter_Click>},
    {"MenuViewFilterReset", "Enter or &Reset Filter", "Ctrl+F", "MenuViewFilter", kPlain,
     RunHandler<&F::MenuViewFilterReset_Click>},
    {"MenuViewFilterSelection", "By &Selection", "", "MenuViewFilter", kPlain,
     RunHandler<&F::MenuViewFilterSelection_Click>},
    {"MenuViewFilterExclude", "&Excluding Selection", "", "MenuViewFilter", kPlain,
     RunHandler<&F::MenuViewFilterExclude_Click>},
    {"MenuViewSort", "&Sort", "", "MenuView", kPlain, RunHandler<&F::MenuViewSort_Click>},
    {"MenuViewSortRxName", "&RxName", "", "MenuViewSort", kPlain, RunHandler<&F::MenuViewSortRxName_Click>},
    {"MenuViewSortDescrip", "Descriptio&n", "", "MenuViewSort", kPlain, RunHandler<&F::MenuViewSortDescrip_Click>},
    {"MenuViewSortMfg", "&Mfg", "", "MenuViewSort", kPlain, RunHandler<&F::MenuViewSortMfg_Click>},
    {"MenuViewSortFL", "&FL", "", "MenuViewSort", kPlain, RunHandler<&F::MenuViewSortFL_Click>},
    {"MenuViewSortDia", "&Dia", "", "MenuViewSort", kPlain, RunHandler<&F::MenuViewSortDia_Click>},
    {"MenuViewSortDivider", "-", "", "MenuViewSort", kPlain, nullptr},
    {"MenuViewSortDesc", "Descendin&g", "", "MenuViewSort", kPlain, RunHandler<&F::MenuViewSortDesc_Click>},
};

}  // namespace

// The array converts to a span of its full length, so adding a row needs no count.
std::span<const forms::CommandRow<MainForm>> ViewMenu::rows() { return kRows; }

// Only items_ is built here; the named references in view_menu.h are bound from it afterwards,
// because items_ is declared before them. No item arrays are filled, unlike the Trace menu.
ViewMenu::ViewMenu(MainForm& window) : items_(window, window, rows()) {}

// Forwards to window.viewMenu(), so callers need only the window.
ViewMenu& ViewMenuOf(MainForm& window) { return window.viewMenu(); }

}  // namespace vm::app
