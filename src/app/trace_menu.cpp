// The Trace menu's rows: what each item shows, the menu it sits in, its design state and the
// command its Click runs. In menu order; a menu comes before its items. Caption "-" is a
// separator.
#include "app/trace_menu.h"

#include "app/main_form.h"
#include "optics/engine/spectral_lines.h"

namespace vm::app {

namespace {

using F = MainForm;
using forms::kChecked;
using forms::kDisabled;
using forms::kPlain;

// Each row gives the item's name, caption, shortcut text, the menu it sits in (nullptr only for
// the top-level Trace menu), its design state and its command. A null command marks a separator or
// a submenu whose own items carry the commands, such as Number of Rays, Options and Draw Rays; the
// Blue and Red wavelength submenus get their items in the TraceMenu constructor instead. The names
// are the ones trace_menu.h looks up, so renaming a row means renaming its lookup. Checked at
// start: Paraxial Image Plane, 300 rays, Autoscale, Marginal and Oblique; Extended Objects starts
// disabled.
const forms::CommandRow<MainForm> kRows[] = {
    {"MenuTrace", "   &Trace         ", "", nullptr, kPlain, RunHandler<&F::MenuTrace_Click>},
    {"MenuTraceAxialOblique", "&Axial && Oblique", "", "MenuTrace", kPlain,
     RunHandler<&F::MenuTraceAxialOblique_Click>},
    {"MenuTraceSpot", "&Spot Diagram", "", "MenuTrace", kPlain, RunHandler<&F::MenuTraceSpot_Click>},
    {"MenuTraceSpotParaxial", "&Paraxial Image Plane", "", "MenuTraceSpot", kChecked,
     RunHandler<&F::MenuTraceSpotParaxial_Click>},
    {"MenuTraceSpotDLC", "&DLC", "", "MenuTraceSpot", kPlain, RunHandler<&F::MenuTraceSpotDLC_Click>},
    {"MenuTraceSpotMidpoint", "&Midpoint", "", "MenuTraceSpot", kPlain, RunHandler<&F::MenuTraceSpotMidpoint_Click>},
    {"MenuTraceSpotOther", "&Other", "", "MenuTraceSpot", kPlain, RunHandler<&F::MenuTraceSpotOther_Click>},
    {"MenuTraceSep3", "-", "", "MenuTraceSpot", kPlain, nullptr},
    {"MenuTraceSpotArcsec", "Arcsec Scaling", "", "MenuTraceSpot", kPlain, RunHandler<&F::MenuTraceSpotArcsec_Click>},
    {"MenuTraceSep3B", "-", "", "MenuTraceSpot", kPlain, nullptr},
    {"MenuTraceSpotEncircled", "&Encircled Energy", "", "MenuTraceSpot", kPlain,
     RunHandler<&F::MenuTraceSpotEncircled_Click>},
    {"MenuTraceSpotDouble", "&Resolution (Double Star) Test", "", "MenuTraceSpot", kPlain,
     RunHandler<&F::MenuTraceSpotDouble_Click>},
    {"MenuTraceSep15", "-", "", "MenuTraceSpot", kPlain, nullptr},
    {"MenuTraceSpotNumber", "&Number of Rays", "", "MenuTraceSpot", kPlain, nullptr},
    {"MenuTraceSpotNumber2000", "&2000", "", "MenuTraceSpotNumber", kPlain,
     RunHandler<&F::MenuTraceSpotNumber2000_Click>},
    {"MenuTraceSpotNumber1250", "&1250", "", "MenuTraceSpotNumber", kPlain,
     RunHandler<&F::MenuTraceSpotNumber1250_Click>},
    {"MenuTraceSpotNumber700", "&700", "", "MenuTraceSpotNumber", kPlain, RunHandler<&F::MenuTraceSpotNumber700_Click>},
    {"MenuTraceSpotNumber300", "&300", "", "MenuTraceSpotNumber", kChecked,
     RunHandler<&F::MenuTraceSpotNumber300_Click>},
    {"MenuTraceSpotSep5", "-", "", "MenuTraceSpot", kPlain, nullptr},
    {"MenuTraceSpotPoly", "Poly&chromatic", "", "MenuTraceSpot", kPlain, RunHandler<&F::MenuTraceSpotPoly_Click>},
    {"MenuTraceSpotsep3", "-", "", "MenuTraceSpot", kPlain, nullptr},
    {"MenuTraceSpotAiry", "Show Air&y Disk and First Maximum", "", "MenuTraceSpot", kPlain,
     RunHandler<&F::MenuTraceSpotAiry_Click>},
    {"MenuTraceSpotSep4", "-", "", "MenuTraceSpot", kPlain, nullptr},
    {"MenuTraceSpotAutoscale", "&Autoscale", "Ctrl+A", "MenuTraceSpot", kChecked,
     RunHandler<&F::MenuTraceSpotAutoscale_Click>},
    {"MenuTraceExtended", "&Extended Objects", "", "MenuTrace", kDisabled, RunHandler<&F::MenuTraceExtended_Click>},
    {"MenuTraceSep1", "-", "", "MenuTrace", kPlain, nullptr},
    {"MenuViewOptions", "&Options", "", "MenuTrace", kPlain, nullptr},
    {"MenuTraceDraw", "&Draw Rays", "", "MenuViewOptions", kPlain, nullptr},
    {"MenuTraceDrawMarginal", "&Marginal", "", "MenuTraceDraw", kChecked, RunHandler<&F::MenuTraceDrawMarginal_Click>},
    {"MenuTraceDrawZonal", "&Zonal", "", "MenuTraceDraw", kPlain, RunHandler<&F::MenuTraceDrawZonal_Click>},
    {"MenuTraceDrawChromatic", "&Chromatic", "", "MenuTraceDraw", kPlain, RunHandler<&F::MenuTraceDrawChromatic_Click>},
    {"MenuTraceDrawOblique", "&Oblique", "", "MenuTraceDraw", kChecked, RunHandler<&F::MenuTraceDrawOblique_Click>},
    {"MenuTraceDrawFan", "&Fan", "", "MenuTraceDraw", kPlain, RunHandler<&F::MenuTraceDrawFan_Click>},
    {"MenuTraceDrawMultiple", "Multiple &Uo", "", "MenuTraceDraw", kPlain, RunHandler<&F::MenuTraceDrawMultiple_Click>},
    {"MenuTraceDrawSep1", "-", "", "MenuViewOptions", kPlain, nullptr},
    {"MenuViewOptionsCadmium", "Chr Trace - Select '&Blue' Wavelength", "", "MenuViewOptions", kPlain, nullptr},
    {"MenuViewOptionsHydrogen", "Chr Trace - Select '&Red' Wavelength", "", "MenuViewOptions", kPlain, nullptr},
    {"MenuTraceSep2", "-", "", "MenuViewOptions", kPlain, nullptr},
    {"MenuTraceDrawParaxial", "Mark &Paraxial Image Plane", "", "MenuViewOptions", kPlain,
     RunHandler<&F::MenuTraceDrawParaxial_Click>},
    {"MenuTraceWhiteBackground", "&White Background Color", "", "MenuViewOptions", kPlain,
     RunHandler<&F::MenuTraceWhiteBackground_Click>},
};

}  // namespace

// The array converts to a span of its full length, so a row added to kRows is picked up with no
// count to keep in step.
std::span<const forms::CommandRow<MainForm>> TraceMenu::rows() { return kRows; }

// items_ is declared before every other member, so the menu is built from the rows before the
// named references look up their items and before the two arrays exist; each array spans indices 0
// to its item count minus one, the range the loops below walk.
TraceMenu::TraceMenu(MainForm& window)
    : items_(window, window, rows()),
      MenuViewOptionsCadmiumBlue(&window, "MenuViewOptionsCadmiumBlue", 0, engine::kBlueItemCount - 1),
      MenuViewOptionsHydrogenRed(&window, "MenuViewOptionsHydrogenRed", 0, engine::kRedItemCount - 1) {
  // The wavelength lines of Options: the blue items carry the lines from the first, the red ones
  // from engine::kRedFirstLine; each item's Click passes its index.
  for (int k = 0; k < engine::kBlueItemCount; ++k) {
    // The index is copied into each lambda by value, so every item passes its own number; the
    // window is captured by reference and must still exist when an item is clicked.
    const auto index = static_cast<int16_t>(k);
    // Blue items take captions from index 0, one for one.
    MenuViewOptionsCadmiumBlue[k].setCaption(MainForm::wavelengthCaptions().at(k));
    // Items are added in index order, so the submenu lists the lines in the same order as their
    // captions.
    MenuViewOptionsCadmium.addItem(&MenuViewOptionsCadmiumBlue[k]);
    MenuViewOptionsCadmiumBlue[k].Click.connect([&window, index] { window.MenuViewOptionsCadmiumBlue_Click(index); });
  }
  for (int k = 0; k < engine::kRedItemCount; ++k) {
    const auto index = static_cast<int16_t>(k);
    // Red captions start at engine::kRedFirstLine, but the Click still passes k, the position
    // within the red array: if kRedFirstLine were 4, red item 0 would show caption 4 and pass 0.
    MenuViewOptionsHydrogenRed[k].setCaption(MainForm::wavelengthCaptions().at(k + engine::kRedFirstLine));
    MenuViewOptionsHydrogen.addItem(&MenuViewOptionsHydrogenRed[k]);
    MenuViewOptionsHydrogenRed[k].Click.connect([&window, index] { window.MenuViewOptionsHydrogenRed_Click(index); });
  }
}

// Reaches the menu through the window's own accessor, so callers need only the window and not the
// menu's header.
TraceMenu& TraceMenuOf(MainForm& window) { return window.traceMenu(); }

}  // namespace vm::app
