// The rows of the menus the menu bar does not show: what each item shows, the menu it sits in,
// its design state and the command its Click runs. In menu order; a menu comes before its
// items. Caption "-" is a separator.
#include "app/hidden_menus.h"

#include "app/main_form.h"

namespace vm::app {

namespace {

using F = MainForm;
using forms::kHidden;
using forms::kPlain;

const forms::CommandRow<MainForm> kRows[] = {
    {"MenuPopupFilter", "Filter", "", nullptr, kHidden, nullptr},
    {"MenuPopupFilterSelection", "Filter By &Selection", "", "MenuPopupFilter", kPlain,
     RunHandler<&F::MenuPopupFilterSelection_Click>},
    {"MenuPopupFilterExclude", "Filter &Excluding Selection", "", "MenuPopupFilter", kPlain,
     RunHandler<&F::MenuPopupFilterExclude_Click>},
    {"MenuPopupFilterDelete", "&Delete All Records Containing Selection", "", "MenuPopupFilter", kPlain,
     RunHandler<&F::MenuPopupFilterDelete_Click>},
    {"MenuPopupFilterReset", "Enter or &Reset Filter", "", "MenuPopupFilter", kPlain,
     RunHandler<&F::MenuPopupFilterReset_Click>},
    {"MenuPopupFilterHyperlink", "R&x Reference", "", "MenuPopupFilter", kPlain, nullptr},
    {"MenuPopupFilterHyperlinkGoTo", "&Open", "", "MenuPopupFilterHyperlink", kPlain,
     RunHandler<&F::MenuPopupFilterHyperlinkGoTo_Click>},
    {"MenuPopupFilterHyperlinkEdit", "&Edit", "", "MenuPopupFilterHyperlink", kPlain,
     RunHandler<&F::MenuPopupFilterHyperlinkEdit_Click>},
    {"MenuPopupFilterCancel", "&Cancel", "", "MenuPopupFilter", kPlain, RunHandler<&F::MenuPopupFilterCancel_Click>},
    {"MenuImport", "                   Importing", "", nullptr, kHidden, nullptr},
};

}  // namespace

std::span<const forms::CommandRow<MainForm>> HiddenMenus::rows() { return kRows; }

HiddenMenus::HiddenMenus(MainForm& window) : items_(window, window, rows()) {}

HiddenMenus& PopupMenuOf(MainForm& window) { return window.hiddenMenus(); }

}  // namespace vm::app
