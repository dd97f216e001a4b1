// The XY Plot menu's rows: what each item shows, the menu it sits in, its design state and the
// command its Click runs. In menu order; a menu comes before its items. Caption "-" is a
// separator.
#include "app/plot_menu.h"

#include "app/main_form.h"

namespace vm::app {

namespace {

using F = MainForm;
using forms::kChecked;
using forms::kDisabled;
using forms::kPlain;

// Each row gives the item's name, its caption, its shortcut, the name of the menu it sits in (null
// for the top XY Plot menu), its starting state and the handler its Click runs. A null handler
// gives the item no command of its own, as for the Y-axis and X-axis headings and the separators.
// Only MenuPlot starts disabled. Six rows start checked: LA' and Coma/Distortion under Y-axis, Rc
// under X-axis, AutoScale in both axis menus, and 1% under Range. Break and Break2 are distinct
// names because items are looked up by name.
const forms::CommandRow<MainForm> kRows[] = {
    {"MenuPlot", "&XY Plot", "", nullptr, kDisabled, RunHandler<&F::MenuPlot_Click>},
    {"MenuPlotY", "&Y-axis", "", "MenuPlot", kPlain, nullptr},
    {"MenuPlotYLAPrime", "&LA', LZA', OSC && Chr'", "", "MenuPlotY", kChecked, nullptr},
    {"MenuPlotYDst", "&Coma, Distortion, Field Curvature", "", "MenuPlotY", kChecked,
     RunHandler<&F::MenuPlotYDst_Click>},
    {"MenuPlotYL", "L', L&z'", "", "MenuPlotY", kPlain, RunHandler<&F::MenuPlotYL_Click>},
    {"PlotYSeparator", "-", "", "MenuPlotY", kPlain, nullptr},
    {"MenuPlotYScale", "&AutoScale", "Ctrl+Y", "MenuPlotY", kChecked, RunHandler<&F::MenuPlotYScale_Click>},
    {"MenuPlotX", "&X-axis", "", "MenuPlot", kPlain, nullptr},
    {"MenuPlotXR", "&Rc ( )", "", "MenuPlotX", kChecked, RunHandler<&F::MenuPlotXR_Click>},
    {"MenuPlotXEcc", "&Ecc ( )", "", "MenuPlotX", kPlain, RunHandler<&F::MenuPlotXEcc_Click>},
    {"MenuPlotXB", "&B ( )", "", "MenuPlotX", kPlain, RunHandler<&F::MenuPlotXB_Click>},
    {"MenuPlotXC", "&C ( )", "", "MenuPlotX", kPlain, RunHandler<&F::MenuPlotXC_Click>},
    {"MenuPlotXD", "&D ( )", "", "MenuPlotX", kPlain, RunHandler<&F::MenuPlotXD_Click>},
    {"MenuPlotXThick", "&Thick or Dist ( )", "", "MenuPlotX", kPlain, RunHandler<&F::MenuPlotXThick_Click>},
    {"MenuPlotXIndex", "&Index", "", "MenuPlotX", kPlain, RunHandler<&F::MenuPlotXIndex_Click>},
    {"MenuPlotXObject", "&Obj Distance", "", "MenuPlotX", kPlain, RunHandler<&F::MenuPlotXObject_Click>},
    {"MenuPlotXZone", "&Zone", "", "MenuPlotX", kPlain, RunHandler<&F::MenuPlotXZone_Click>},
    {"MenuPlotXSeparator", "-", "", "MenuPlotX", kPlain, nullptr},
    {"MenuPlotXScale", "&AutoScale", "Ctrl+X", "MenuPlotX", kChecked, RunHandler<&F::MenuPlotXScale_Click>},
    {"MenuPlotRange", "&Range +/-", "", "MenuPlot", kPlain, RunHandler<&F::MenuPlotRange_Click>},
    {"MenuPlotRange1", "&1%", "", "MenuPlotRange", kChecked, RunHandler<&F::MenuPlotRange1_Click>},
    {"MenuPlotRange2", "&2%", "", "MenuPlotRange", kPlain, RunHandler<&F::MenuPlotRange2_Click>},
    {"MenuPlotRange5", "&5%", "", "MenuPlotRange", kPlain, RunHandler<&F::MenuPlotRange5_Click>},
    {"MenuPlotRange10", "1&0%", "", "MenuPlotRange", kPlain, RunHandler<&F::MenuPlotRange10_Click>},
    {"MenuPlotRange25", "&Twenty-five %", "", "MenuPlotRange", kPlain, RunHandler<&F::MenuPlotRange25_Click>},
    {"MenuPlotRange50", "&Fifty %", "", "MenuPlotRange", kPlain, RunHandler<&F::MenuPlotRange50_Click>},
    {"MenuPlotRangeSep", "-", "", "MenuPlotRange", kPlain, nullptr},
    {"MenuPlotRangeMinMax", "&Min-to-Max", "", "MenuPlotRange", kPlain, RunHandler<&F::MenuPlotRangeMinMax_Click>},
    {"MenuPlotPlot", "&Plot", "", "MenuPlot", kPlain, RunHandler<&F::MenuPlotPlot_Click>},
    {"MenuPlotNextY", "&Next Y", "F8", "MenuPlot", kPlain, RunHandler<&F::MenuPlotNextY_Click>},
    {"MenuPlotResetX", "Reset X-&Val", "", "MenuPlot", kPlain, RunHandler<&F::MenuPlotResetX_Click>},
    {"Break", "-", "", "MenuPlot", kPlain, nullptr},
    {"MenuPlotShowTol", "&Show Tol Lines", "", "MenuPlot", kPlain, RunHandler<&F::MenuPlotShowTol_Click>},
    {"Break2", "-", "", "MenuPlot", kPlain, nullptr},
    {"MenuPlotHTanU", "H' - Tan&U'", "", "MenuPlot", kPlain, RunHandler<&F::MenuPlotHTanU_Click>},
    {"MenuPlotHL", "H' - &L", "", "MenuPlot", kPlain, RunHandler<&F::MenuPlotHL_Click>},
};

}  // namespace

// The span views the static table, so it stays valid for the whole run, and callers walk the rows
// without copying them.
std::span<const forms::CommandRow<MainForm>> PlotMenu::rows() { return kRows; }

// Building items_ from rows() makes every item here in the initializer list. The named item
// references in plot_menu.h are initialized afterwards, in declaration order, each looking its
// name up in items_.
PlotMenu::PlotMenu(MainForm& window) : items_(window, window, rows()) {}

// Forwards to the window's own plotMenu() and returns a reference, so callers work on the window's
// menu rather than on a copy.
PlotMenu& PlotMenuOf(MainForm& window) { return window.plotMenu(); }

}  // namespace vm::app
